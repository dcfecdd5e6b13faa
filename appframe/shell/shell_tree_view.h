#pragma once
// The folder tree of the folder dialog: the file system's folders, hidden ones included,
// under one top node, "/", which stands for the desktop. The tree reads a folder's children
// when it is opened and does not follow later changes on its own.
#include "appframe/controls/control_props.h"

#include <QPersistentModelIndex>
#include <QTreeView>
#include <functional>

class QFileSystemModel;

namespace XLoom {

class TXShellTreeView : public QTreeView, public TXControlProps {
public:
    explicit TXShellTreeView(QWidget* parent = nullptr);

    QFileSystemModel* FileSystemModel() const { return model_; }

    // The folder of the selected node; empty while none is selected.
    QString SelectedPath() const;
    // Selects the node of the existing folder Path, opening its parents, and scrolls it into
    // view; False when there is no such folder.
    bool SetPath(const QString& path);
    // Opens the tree at the existing folder Path without selecting it: its parents opened and
    // its node scrolled to the top.
    void ShowPath(const QString& path);

    // After the selected node changed, with the folder of the new node.
    std::function<void(QObject* sender, const QString& path)> OnPathChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The folders above a node are read in the background, each moving the node down when it
    // arrives; until the user takes over, the node is brought into view again each time.
    void reveal(const QModelIndex& index, ScrollHint hint);
    void folderLoaded();
    QModelIndex indexOfFolder(const QString& path) const;
    void expandTo(const QModelIndex& index);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    QFileSystemModel* model_ = nullptr;
    QPersistentModelIndex revealed_;
    ScrollHint revealHint_ = EnsureVisible;
};

} // namespace XLoom

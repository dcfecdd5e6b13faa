#pragma once
// The installer's list and tree views. The list sorts by column clicks as the program's
// does, except that a click on another column than the sorted one starts at ascending, and
// a column whose sort item has no compare handler sorts by the objects the items carry. The
// drop list takes local files dropped on it. The tree view can show a check box at every
// item.
#include "appframe/lists/list_view.h"
#include "host/method.h"

#include <QStringList>
#include <QTreeWidget>

namespace XInstall {

using XLoom::TXListCompareProc;
using XLoom::TXListItem;
using XLoom::TXSortParam;

class TXCustomListView : public XLoom::TXCustomListView {
public:
    // Made with a parent only, the parent frees the view; the control maker gives an owner.
    explicit TXCustomListView(QWidget* parent = nullptr)
        : XLoom::TXCustomListView(nullptr, parent) {}
    TXCustomListView(host::Component* owner, QWidget* parent)
        : XLoom::TXCustomListView(owner, parent) {}

    // Appends the sort item of the next column; without Compare the column sorts by the
    // items' data (the order of the objects they carry).
    void AddSortItem(TXListCompareProc compare = nullptr);
    // With ColumnSort on, a click on a column that has a sort item steps its direction none,
    // ascending, descending, none, or starts at ascending when another column was sorted;
    // then OnColumnClick.
    void ColumnClick(int column) override;
};

class TXCustomDropListView : public TXCustomListView {
public:
    explicit TXCustomDropListView(QWidget* parent = nullptr);
    TXCustomDropListView(host::Component* owner, QWidget* parent)
        : TXCustomListView(owner, parent) {}

    // While set, local files dropped on the list reach OnDropFiles.
    bool AcceptFiles() const { return acceptDrops(); }
    void SetAcceptFiles(bool value) { setAcceptDrops(value); }
    // The list (Sender) and the dropped files, in the order they were dropped.
    host::Method<void(QObject* sender, const QStringList& files)> OnDropFiles;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TXCustomTreeView : public QTreeWidget, public XLoom::TXControlProps {
public:
    explicit TXCustomTreeView(QWidget* parent = nullptr);

    // Every item, those added later too, shows a check box.
    bool CheckBoxes() const { return checkBoxes_; }
    void SetCheckBoxes(bool value);

private:
    void giveCheckBoxes(QTreeWidgetItem* item);

    bool checkBoxes_ = false;
};

} // namespace XInstall

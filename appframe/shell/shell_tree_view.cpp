/*
 * Shows the folders of a file system model and keeps a chosen one in view while the model fills.
 * SetPath and ShowPath resolve a path to an index, expand its parents and remember it as the
 * revealed node; the model's signals then scroll to that node again when rows arrive or move. A
 * mouse press, wheel turn or key press forgets the node, so the view stops pulling back to it.
 */
#include "appframe/shell/shell_tree_view.h"

#include "core/errors/exception_report.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

namespace XLoom {

TXShellTreeView::TXShellTreeView(QWidget* parent) : QTreeView(parent), TXControlProps(this) {
    model_ = new QFileSystemModel(this);
    model_->setOptions(QFileSystemModel::DontWatchForChanges);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    model_->setRootPath(QStringLiteral("/"));
    setModel(model_);
    // Has to follow setModel, because the header takes its columns from the model; only column 0,
    // the name, stays.
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAutoScroll(true);
    // The view's root index is left unset, so "/" is itself a row; without this the tree would
    // start as that one closed row.
    expand(model_->index(QStringLiteral("/")));
    // Rows arrive, and are sorted, some time after a folder was read.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { folderLoaded(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { folderLoaded(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { folderLoaded(); });
}

QString TXShellTreeView::SelectedPath() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

QModelIndex TXShellTreeView::indexOfFolder(const QString& path) const {
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QModelIndex();
    // Brought to the model's spelling for the comparison below: "/usr/../home/" becomes "/home".
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QModelIndex index = model_->index(clean);
    return index.isValid() && model_->filePath(index) == clean ? index : QModelIndex();
}

void TXShellTreeView::expandTo(const QModelIndex& index) {
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
}

bool TXShellTreeView::SetPath(const QString& path) {
    const QModelIndex index = indexOfFolder(path);
    if (!index.isValid())
        return false;
    expandTo(index);
    // Runs currentChanged, so OnPathChanged is called before the scrolling and before SetPath
    // returns, unless the node was already current.
    setCurrentIndex(index);
    reveal(index, PositionAtCenter);
    return true;
}

void TXShellTreeView::ShowPath(const QString& path) {
    const QModelIndex index = indexOfFolder(path);
    if (!index.isValid())
        return;
    expandTo(index);
    expand(index);
    reveal(index, PositionAtTop);
}

void TXShellTreeView::reveal(const QModelIndex& index, ScrollHint hint) {
    // A persistent index follows its row through insertions and sorting, and turns invalid when
    // the row is removed, which ends the scrolling in folderLoaded.
    revealed_ = index;
    revealHint_ = hint;
    scrollTo(index, hint);
}

void TXShellTreeView::folderLoaded() {
    if (revealed_.isValid())
        scrollTo(revealed_, revealHint_);
}

void TXShellTreeView::mousePressEvent(QMouseEvent* event) {
    revealed_ = QPersistentModelIndex();
    QTreeView::mousePressEvent(event);
}

void TXShellTreeView::wheelEvent(QWheelEvent* event) {
    revealed_ = QPersistentModelIndex();
    QTreeView::wheelEvent(event);
}

void TXShellTreeView::keyPressEvent(QKeyEvent* event) {
    revealed_ = QPersistentModelIndex();
    QTreeView::keyPressEvent(event);
}

void TXShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (!current.isValid() || !OnPathChanged)
        return;
    try {
        // A handler's exception is reported here, as it must not pass through Qt's signal and
        // event code.
        OnPathChanged(this, model_->filePath(current));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

} // namespace XLoom

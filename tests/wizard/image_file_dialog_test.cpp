// The dialog that opens an image file: at its first showing its details list shows the size,
// type and date of every file whole, under whole column headers (the picture goes to
// build/screens/image_file_open_dialog.png); a full path typed to an existing file in another
// folder enables Open, which takes that file.
#include "recovery/view/view_hooks.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>

using namespace XQV;

namespace {

// A folder of image files as a user keeps them: a card image of 64 MiB (sparse), a small one
// and a folder beside them.
struct ImageFolder {
    ImageFolder() {
        QFile card(dir.filePath(QStringLiteral("card.bin")));
        EXPECT_TRUE(card.open(QIODevice::WriteOnly) && card.resize(qint64(64) << 20));
        EXPECT_TRUE(testing_support::WriteWholeFile(dir.filePath(QStringLiteral("usb stick.bin")),
                                                    QByteArray(3000, 'x')));
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("older images")));
    }
    QTemporaryDir dir;
};

QTreeView* DetailsOf(QFileDialog* dialog) {
    return dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
}

// The details list shows every file of Folder with its size filled in.
bool Listed(QFileDialog* dialog, int files) {
    QTreeView* details = DetailsOf(dialog);
    if (!details || !details->isVisible())
        return false;
    const QModelIndex root = details->rootIndex();
    int sized = 0;
    for (int row = 0; row < details->model()->rowCount(root); ++row)
        sized += !details->model()->index(row, 1, root).data().toString().isEmpty();
    return sized >= files;
}

// Runs the open dialog for Request, calling Step on it every few milliseconds until it ends.
bool RunDialog(TXQVFileDialogRequest& request, const std::function<void(QFileDialog*)>& step) {
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            step(dialog);
        else if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    ticks.start(20);
    return DefaultViewHooks().FileDialog(request);
}

class ImageFileDialog : public ui_testing::UiTest {};

TEST_F(ImageFileDialog, ShowsItsColumnsWholeAtTheFirstShowingPicture) {
    ImageFolder folder;
    TXQVFileDialogRequest request{false, folder.dir.filePath(QStringLiteral("card.bin")),
                                  QStringLiteral("bin"),
                                  QStringLiteral("Card image files (*.bin)|*.bin")};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool seen = false;
    RunDialog(request, [&](QFileDialog* dialog) {
        if (!Listed(dialog, 2) && std::chrono::steady_clock::now() < until)
            return;
        seen = true;
        QTreeView* details = DetailsOf(dialog);
        ASSERT_NE(details, nullptr);
        QApplication::processEvents();
        for (int column = 1; column < details->header()->count(); ++column) {
            SCOPED_TRACE(column);
            // The widest of the shown rows' texts (a view's own measure).
            const int needed = static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column);
            EXPECT_GE(details->columnWidth(column), needed);
        }
        EXPECT_TRUE(testing_support::LayoutIsClean(details->parentWidget()));
        ui_testing::SaveScreen(ui_testing::RenderWidget(dialog),
                               QStringLiteral("image_file_open_dialog"));
        dialog->reject();
    });
    EXPECT_TRUE(seen);
}

// A full path typed while another folder is shown: Open is enabled at once and takes it.
TEST_F(ImageFileDialog, ATypedPathToAnExistingFileEnablesOpen) {
    ImageFolder folder;
    const QString card = folder.dir.filePath(QStringLiteral("card.bin"));
    struct Row {
        const char* name;
        QString typed;
        bool enabled;
    };
    const Row rows[] = {
        {"FullPath", card, true},
        {"MissingFile", folder.dir.filePath(QStringLiteral("none.bin")), false},
        {"Nothing", QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TXQVFileDialogRequest request{false, QString(), QStringLiteral("bin"),
                                      QStringLiteral("Card image files (*.bin)|*.bin")};
        int step = 0;
        bool enabled = !row.enabled;
        const bool chosen = RunDialog(request, [&](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(edit && box);
            QPushButton* open = box->button(QDialogButtonBox::Open);
            switch (step++) {
            case 0:
                dialog->setDirectory(folder.dir.filePath(QStringLiteral("older images")));
                break;
            case 1:
                edit->setFocus();
                edit->clear();
                QTest::keyClicks(edit, row.typed);
                break;
            case 5:
                enabled = open->isEnabled();
                if (enabled)
                    open->click();
                else
                    dialog->reject();
                break;
            default:
                break;
            }
        });
        EXPECT_EQ(enabled, row.enabled);
        EXPECT_EQ(chosen, row.enabled);
        if (chosen) {
            EXPECT_EQ(request.FileName, card);
        }
    }
}

} // namespace

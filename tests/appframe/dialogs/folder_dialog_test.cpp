// The folder dialog over a temporary folder tree: a confirmed choice comes back with a
// trailing "/", a cancel leaves Folder as it was, a folder that does not exist leaves the path
// empty, New folder makes "New folder" and then "New folder1", and a parent that cannot take
// a new folder is reported to the user. Pictures of the dialog in both skins go to
// build/screens/.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/dialogs/folder_dialog.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/button_texts.h"
#include "appframe/shell/shell_tree_view.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <unistd.h>

using namespace XLoom;

namespace {

// Serves both as the text the fake language hands out and as the folder name the tests expect on
// disk.
const QString kNewFolder = QStringLiteral("New folder");

// Each test gets its own temporary tree with Photos/2024, Videos and .hidden, a fake language with
// fixed texts, and a message box hook that records what would have been shown. The tests can
// therefore compare exact paths and exact messages.
class FolderDialog : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        language_.Set(kTextOK, "OK");
        language_.Set(kTextCancel, "Cancel");
        language_.Set(kTextNewFolderButton, "New folder");
        language_.Set(kTextNewFolderName, kNewFolder);
        language_.Set(kTextCannotCreateFolder,
                      "The folder %s could not be created. Please choose another folder.");
        ASSERT_TRUE(root_.isValid());
        for (const char* sub : {"Photos", "Photos/2024", "Videos", ".hidden"})
            ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(sub)));
        savedHook_ = MessageBoxHook;
        // Answers 1 at once and shows nothing, so a warning raised by a button click cannot hold
        // the test in a second modal loop. The text and the icon are kept in step, one entry per
        // message in both lists.
        MessageBoxHook = [this](const QString& text, const QString&, const TXMessageIcon& icon, int,
                                TXCommandFrameClass) {
            messages_ << text;
            icons_ << icon.Id;
            return 1;
        };
    }
    void TearDown() override {
        // The hook captures this fixture and writes into its lists, so the former one comes back
        // before the fixture goes.
        MessageBoxHook = savedHook_;
        testing_support::PumpUntil([] { return false; }, 20);
        AppUiTest::TearDown();
    }

    // Keeps a trailing "/" of the name, which the tests use to tell a stored folder from a shown
    // one: Path("Photos/") ends in "/", Path("Photos") does not.
    QString Path(const QString& name) const { return root_.path() + u'/' + name; }

    // Executes Dialog and runs Step once its form is in the modal loop.
    int ExecuteWith(TXFolderDialog* dialog, std::function<void(TXFolderFrm*)> step) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, dialog, step] {
            // Execute blocks until the form is ended, so the step has to come from a timer that
            // was started beforehand. Ticks before the loop runs do nothing.
            if (!dialog->IsModal())
                return;
            // The timer stops before the step, since the step may turn the event loop again and
            // must run only once. It is freed with deleteLater because this code runs inside its
            // own signal.
            timer->stop();
            timer->deleteLater();
            step(dialog->TypedForm());
        });
        timer->start();
        return dialog->Execute();
    }

    ui_testing::FakeLanguage language_;
    QTemporaryDir root_;
    QStringList messages_;
    QList<int> icons_;
    TXMessageBoxRoutine savedHook_;
};

// The stored folder carries a trailing "/" and the form shows it without one. Here "Photos/2024/"
// is shown as "Photos/2024", and the typed "Videos" comes back as "Videos/".
TEST_F(FolderDialog, OpensAtTheFolderAndConfirmsWithATrailingSeparator) {
    host::Owned<TXFolderDialog> dialog(host::Construct<TXFolderDialog>());
    dialog->Options()->SetCaption("Restore to");
    dialog->Options()->SetInstruction("Choose a folder on another disk");
    dialog->Data()->SetFolder(Path("Photos/2024/"));
    QString shown, caption, instruction;
    const int result = ExecuteWith(dialog.get(), [&](TXFolderFrm* form) {
        shown = form->FolderEdit()->text();
        caption = form->windowTitle();
        instruction = form->InstructionLabel()->Caption();
        EXPECT_EQ(form->FolderTreeView()->SelectedPath(), Path("Photos/2024"));
        // The path is typed rather than chosen in the tree, so this also covers the edit field as
        // a source of the result.
        form->FolderEdit()->setText(Path("Videos"));
        form->OKBtn()->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, Path("Photos/2024"));
    EXPECT_EQ(caption, "Restore to");
    EXPECT_EQ(instruction, "Choose a folder on another disk");
    EXPECT_EQ(dialog->Data()->Folder(), Path("Videos/"));
}

// The tree is moved to another folder before the cancel. Had the choice been written back, Folder
// would read ".hidden/" instead of "Photos/". Using .hidden also shows that the tree can reach
// hidden folders.
TEST_F(FolderDialog, ChoosingANodeShowsItsPathAndCancelKeepsFolder) {
    host::Owned<TXFolderDialog> dialog(host::Construct<TXFolderDialog>());
    dialog->Data()->SetFolder(Path("Photos/"));
    QString shown;
    const int result = ExecuteWith(dialog.get(), [&](TXFolderFrm* form) {
        ASSERT_TRUE(form->FolderTreeView()->SetPath(Path(".hidden")));
        shown = form->FolderEdit()->text();
        form->CancelBtn()->click();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(shown, Path(".hidden"));
    EXPECT_EQ(dialog->Data()->Folder(), Path("Photos/"));
}

TEST_F(FolderDialog, AFolderThatDoesNotExistLeavesThePathEmpty) {
    host::Owned<TXFolderDialog> dialog(host::Construct<TXFolderDialog>());
    dialog->Data()->SetFolder(Path("Gone/"));
    // The start values are the opposite of what is expected, so the test fails if the step never
    // ran.
    bool okEnabled = true, newFolderEnabled = true;
    QString shown = "unset";
    const int result = ExecuteWith(dialog.get(), [&](TXFolderFrm* form) {
        shown = form->FolderEdit()->text();
        okEnabled = form->OKBtn()->isEnabled();
        newFolderEnabled = form->NewFolderBtn()->isEnabled();
        // Even a form ended with 1 hands back no folder while the path is empty.
        form->done(1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, "");
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(newFolderEnabled);
    EXPECT_EQ(dialog->Data()->Folder(), "");
}

// Works on the form alone, with no dialog and no modal loop: buttons are clicked directly and the
// effects are read from the form, the disk and the recorded messages.
class FolderForm : public FolderDialog {
protected:
    void SetUp() override {
        FolderDialog::SetUp();
        form_.reset(host::Construct<TXFolderFrm>());
    }
    void TearDown() override {
        // The form goes first, while the message hook and the fake language of the base fixture
        // are still in place.
        form_.reset();
        FolderDialog::TearDown();
    }
    host::Owned<TXFolderFrm> form_;
};

TEST_F(FolderForm, NewFolderTwiceUnderOneParentCountsOn) {
    for (const QString& expected : {kNewFolder, kNewFolder + "1"}) {
        // The parent is chosen again each round because making a folder moves the selection to it.
        // Without this the second folder would be asked for inside "Photos/New folder". With it
        // the rounds make "Photos/New folder" and then "Photos/New folder1".
        ASSERT_TRUE(form_->FolderTreeView()->SetPath(Path("Photos")));
        form_->NewFolderBtn()->click();
        const QString made = Path("Photos/" + expected);
        EXPECT_TRUE(QFileInfo(made).isDir()) << made.toStdString();
        EXPECT_EQ(form_->FolderEdit()->text(), made);
        EXPECT_EQ(form_->FolderTreeView()->SelectedPath(), made);
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// The program keeps new folders off the medium it recovers from: asked first, the refusal
// is told and nothing is made.
TEST_F(FolderForm, ARefusedParentGetsNoNewFolder) {
    host::Owned<TXFolderDialogOptions> options(host::Construct<TXFolderDialogOptions>());
    // The callback answers with the reason for a refusal, and an empty string lets the folder be
    // made. Photos is refused here, while Videos passes.
    options->SetNewFolderRefusal([&](const QString& parent) {
        return parent == Path("Photos") ? QStringLiteral("Not on the card.") : QString();
    });
    form_->ReadOptions(options.get());
    ASSERT_TRUE(form_->FolderTreeView()->SetPath(Path("Photos")));
    form_->NewFolderBtn()->click();
    EXPECT_EQ(messages_, QStringList{"Not on the card."});
    EXPECT_EQ(icons_, QList<int>{kIconWarning});
    EXPECT_FALSE(QFileInfo::exists(Path("Photos/" + kNewFolder)));
    ASSERT_TRUE(form_->FolderTreeView()->SetPath(Path("Videos")));
    form_->NewFolderBtn()->click();
    EXPECT_TRUE(QFileInfo(Path("Videos/" + kNewFolder)).isDir());
    // Still the one message from the refusal: a permitted parent adds none.
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(FolderForm, AParentThatCannotTakeANewFolderIsReported) {
    // A folder without write permission (the superuser writes into any), and a folder of the
    // kernel's that takes no new folders from anyone.
    QStringList locked{QStringLiteral("/proc")};
    const QString readOnly = Path("Videos");
    if (::geteuid() != 0) {
        // Read and execute remain, so the tree can still list and enter the folder; only creating
        // something in it fails.
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
        locked << readOnly;
    }
    for (const QString& parent : locked) {
        SCOPED_TRACE(parent.toStdString());
        // Cleared for each parent, so the count of one below belongs to this parent alone.
        messages_.clear();
        icons_.clear();
        ASSERT_TRUE(form_->FolderTreeView()->SetPath(parent));
        form_->NewFolderBtn()->click();
        ASSERT_EQ(messages_.size(), 1);
        // The %s of the text is filled with the full path that was tried, for example "/proc/New
        // folder", and not just with the parent.
        EXPECT_EQ(messages_[0], "The folder " + parent + "/" + kNewFolder +
                                    " could not be created. Please choose another folder.");
        EXPECT_EQ(icons_, QList<int>{kIconWarning});
        EXPECT_FALSE(QFileInfo::exists(parent + "/" + kNewFolder));
        // After the failure the path still names the parent, not the folder that was never made.
        EXPECT_EQ(form_->FolderEdit()->text(), parent);
    }
    // Write permission comes back before the temporary tree is removed.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Builds the form once per skin, checks its width and its tree, and joins the pictures into one
// image. A skin that cannot be selected ends the test.
TEST_F(FolderForm, InBothSkins) {
    QList<QImage> pictures;
    const QStringList skins{SystemStyleName(), ProjectStyleName()};
    for (const QString& skin : skins) {
        ASSERT_TRUE(SelectSkin(skin));
        host::Owned<TXFolderFrm> form(host::Construct<TXFolderFrm>());
        form->Skin()->SetSkinName(skin);
        form->SetCaption("Choose a folder on another disk for the restored files");
        form->InstructionLabel()->SetCaption(
            "Choose a folder on another disk for the restored files");
        form->show();
        // The long caption shows whole beside the icon and the three caption buttons.
        QFont bold = form->font();
        bold.setBold(true);
        // The text is measured in bold, and the fixed parts add 3 * 40 + 16 + 4 * 8 = 168 pixels
        // for the buttons, the icon and the gaps. The form must be at least that much wider than
        // its caption.
        EXPECT_GE(form->width(),
                  QFontMetrics(bold).horizontalAdvance(form->windowTitle()) + 3 * 40 + 16 + 4 * 8);
        ASSERT_TRUE(form->FolderTreeView()->SetPath(Path("Photos/2024")));
        // The tree reads its folders in the background and keeps the chosen one in view.
        TXShellTreeView* tree = form->FolderTreeView();
        QFileSystemModel* model = tree->FileSystemModel();
        EXPECT_TRUE(testing_support::PumpUntil([&] {
            // The three rows are Photos, Videos and .hidden; 2024 sits one level down and does not
            // count. The second condition waits until the chosen node lies wholly inside the
            // visible part of the tree.
            return model->rowCount(model->index(root_.path())) == 3 &&
                   tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
        }));
        QApplication::processEvents();
        // A focus mark or a text cursor would make the picture depend on which control happens to
        // have the focus. The events processed afterwards let the controls repaint without it.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QApplication::processEvents();
        pictures << ui_testing::RenderPicture(form.get());
    }
    const QString path = ui_testing::SaveScreen(
        ui_testing::SideBySide(pictures, {"\"Windows\" skin (client area)",
                                          "Project skin \"" + ProjectStyleName() + "\""}),
        "folder_dialog");
    EXPECT_FALSE(path.isEmpty());
    // Problems the styles noted while painting either skin fail the test here, with their texts in
    // the output.
    EXPECT_TRUE(StyleErrors.isEmpty()) << StyleErrors.join('\n').toStdString();
}

} // namespace

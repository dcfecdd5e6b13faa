// The view commands with the desktop faked: the file and folder dialogs, the free space and
// mount point of a folder, the source-disk test and the message box.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/dialogs/folder_form.h"
#include "appframe/forms/message_box.h"
#include "appframe/shell/shell_tree_view.h"
#include "core/app/core_app.h"
#include "host/owned.h"
#include "recovery/view/image_file_commands.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/view/view_hooks.h"
#include "recovery/view/view_texts.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <limits>

using namespace XQV;

namespace {

// One message as the box hook received it, with the icon reduced to its id so that it can be
// compared.
struct Shown {
    QString Text;
    int Icon = 0;
};

// Runs the commands with no window at all. The hooks are shared by the whole process, so they are
// saved before the test and put back after it; each message lands in Messages instead of on the
// screen.
class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        savedHooks_ = ViewHooks();
        savedBox_ = XLoom::MessageBoxHook;
        // Stands in for the user, who presses the default button: the returned 1 is the default
        // tag each message must ask for. The lambda holds this fixture's pointer, so it must not
        // stay installed after TearDown.
        XLoom::MessageBoxHook = [this](const QString& text, const QString& caption,
                                       const XLoom::TXMessageIcon& icon, int defaultTag,
                                       XLoom::TXCommandFrameClass frame) {
            EXPECT_TRUE(caption.isEmpty());
            EXPECT_EQ(defaultTag, 1);
            EXPECT_NE(frame, nullptr);
            Messages.push_back({text, icon.Id});
            return 1;
        };
        // Short texts with the placeholders the commands fill in, so that the tests can write each
        // expected message out in full.
        for (auto [id, text] : {std::pair{vtImageFiles, "Card image files"},
                                {vtRestoreFolder, "Choose a folder"},
                                {vtCannotCreateFolder, "Cannot create %s."},
                                {vtNotEnoughSpace, "Not enough space on %s."},
                                {vtChooseAnotherFolder, "Choose another folder."},
                                {vtSameDiskAsSource, "This is the source disk."},
                                {vtDiskDisconnected, "The disk is gone."},
                                {vtUntraceableFolder, "Cannot tell."},
                                {vtWorkFailed, "The work failed."},
                                {vtRestoredCount, "%d of %d in %s."}})
            Language.Set(id, QString::fromUtf8(text));
    }
    void TearDown() override {
        // Puts back the whole set at once, whichever members a test replaced.
        ViewHooks() = savedHooks_;
        XLoom::MessageBoxHook = savedBox_;
    }

    template <typename T> static host::Owned<T> Make() {
        return host::Owned<T>(host::Construct<T>());
    }

    ui_testing::FakeLanguage Language;
    std::vector<Shown> Messages;

private:
    TXQVViewHooks savedHooks_;
    XLoom::TXMessageBoxRoutine savedBox_;
};

} // namespace

// The restore folder: a folder on the source disk, or where that cannot be told, is refused
// before anything is created or measured; otherwise it must be creatable and have room for
// the checked files.
TEST_F(ViewCommands, RestoreFolderChecks) {
    using host::TargetPlace;
    // One run of the command. place and free are what the faked hooks answer; flag, message,
    // created and spaceRead are what must follow from them.
    struct Case {
        const char* name;
        const char* folder; // below the temporary folder; "file/sub" lies under a file
        const char* disk;
        TargetPlace place;
        int64_t free, required;
        bool flag;
        QString message; // empty: none; %1 stands for the folder
        bool created;
        bool spaceRead;
    };
    // The message names the mount point the space hook returned, not the folder that was asked
    // for.
    const QString gb2 =
        QStringLiteral("Not enough space on /media/backup/.\r\nChoose another folder.");
    // The refused rows have 2^40 bytes free for a need of 1, so lack of space cannot be what
    // refuses them. Free space equal to the need is enough: 4096 for 4096 passes. The row with the
    // empty disk path would be refused as OnSource if the hook were asked, so its success shows
    // that it is not.
    const Case cases[] = {
        {"SameDiskRefusedFirst", "out/photos", "/dev/sdz", TargetPlace::OnSource, int64_t(1) << 40,
         1, false, QStringLiteral("This is the source disk.\r\nChoose another folder."), false,
         false},
        {"UntraceableRefusedFirst", "out/photos", "/dev/sdz", TargetPlace::Untraceable,
         int64_t(1) << 40, 1, false, QStringLiteral("Cannot tell.\r\nChoose another folder."),
         false, false},
        {"NotEnoughSpaceNamesTheMountPoint", "out", "/dev/sdz", TargetPlace::Elsewhere,
         int64_t(1) << 30, int64_t(2) << 30, false, gb2, true, true},
        {"JustEnoughSpace", "out", "/dev/sdz", TargetPlace::Elsewhere, 4096, 4096, true, QString(),
         true, true},
        {"EmptyDiskPathIsNeverTheSource", "out", "", TargetPlace::OnSource, 4096, 1, true,
         QString(), true, true},
        {"CannotCreate", "file/sub", "/dev/sdz", TargetPlace::Elsewhere, 4096, 1, false,
         QStringLiteral("Cannot create %1."), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a directory made by one case cannot pass for the
        // work of the next.
        QTemporaryDir dir;
        // A regular file, below which no directory can be made: this is what makes "file/sub"
        // fail.
        ASSERT_TRUE(testing_support::WriteWholeFile(dir.filePath("file"), "x"));
        const QString folder = dir.filePath(QString::fromUtf8(c.folder));
        int deviceTests = 0, spaceReads = 0;
        ViewHooks().SourcePlace = [&](const QString& f, const QString& disk) {
            ++deviceTests;
            EXPECT_EQ(f, folder);
            EXPECT_EQ(disk, QString::fromUtf8(c.disk));
            return c.place;
        };
        // The folder must already exist when its space is asked for, so creating it comes before
        // measuring.
        ViewHooks().DriveSpace = [&](const QString& f) {
            ++spaceReads;
            EXPECT_TRUE(QFileInfo(f).isDir());
            return TXQVDriveSpace{QStringLiteral("/media/backup/"), c.free};
        };
        Messages.clear();
        auto command = Make<TXQVCheckDiskAndRestoreFolderCommand>();
        command->Folder = folder;
        command->DiskPath = QString::fromUtf8(c.disk);
        command->RequiredSize = c.required;
        command->Execute();
        EXPECT_EQ(command->Flag, c.flag);
        // Only the text that contains %1 is given the folder, since arg() warns about a string
        // without a place marker.
        const QString expected =
            c.message.contains(QLatin1String("%1")) ? c.message.arg(folder) : c.message;
        if (expected.isEmpty()) {
            EXPECT_TRUE(Messages.empty());
        } else {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0].Text, expected);
            EXPECT_EQ(Messages[0].Icon, XLoom::kIconWarning);
        }
        // A refused folder must not have been made, while one that only lacks space stays on the
        // disk.
        EXPECT_EQ(QFileInfo(folder).isDir(), c.created);
        EXPECT_EQ(spaceReads > 0, c.spaceRead);
        // The source is asked about exactly once, or not at all when there is no disk path.
        EXPECT_EQ(deviceTests, c.disk[0] ? 1 : 0);
    }
}

// The real file systems: a folder beside an image file is not on the source, and the space
// message names the mount point that holds the folder.
TEST_F(ViewCommands, DefaultHooksMeasureTheFoldersFileSystem) {
    // No hook is replaced in this test, so the command asks the real file system.
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    ASSERT_TRUE(testing_support::WriteWholeFile(image, QByteArray(4096, '\0')));
    auto command = Make<TXQVCheckDiskAndRestoreFolderCommand>();
    command->Folder = dir.filePath("restored/photos");
    command->DiskPath = image;
    command->RequiredSize = 1;
    command->Execute();
    EXPECT_TRUE(command->Flag);
    EXPECT_TRUE(Messages.empty());

    // No file system has this much room. The same command runs again over the folder its first run
    // made, so Flag has to go back from true to false.
    command->RequiredSize = std::numeric_limits<int64_t>::max();
    command->Execute();
    EXPECT_FALSE(command->Flag);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("Not enough space on %1.\r\nChoose another folder.")
                                    .arg(QStorageInfo(dir.path()).rootPath()));
}

TEST_F(ViewCommands, ImageFileDialogs) {
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.bin"), deleted = dir.filePath("deleted.bin");
    ASSERT_TRUE(testing_support::WriteWholeFile(kept, "x"));
    // given is the name the command starts with, offered the one its dialog must open with, and
    // confirm the user's answer; flag and result are read from the command afterwards.
    struct Case {
        const char* name;
        bool save;
        QString given;
        bool confirm;
        QString offered; // the name the dialog starts with
        bool flag;
        QString result;
    };
    const QString chosen = dir.filePath("chosen.bin");
    // Opening drops a name whose file is gone, while saving offers it, since a file to be written
    // need not exist. A cancelled command keeps the name it was given.
    const Case cases[] = {
        {"OpenForgetsADeletedFile", false, deleted, true, QString(), true, chosen},
        {"OpenOffersAnExistingFile", false, kept, true, kept, true, chosen},
        {"OpenCancelled", false, kept, false, kept, false, kept},
        {"SaveOffersAnyName", true, deleted, true, deleted, true, chosen},
        {"SaveCancelled", true, deleted, false, deleted, false, deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXQVFileDialogRequest seen;
        ViewHooks().FileDialog = [&](TXQVFileDialogRequest& request) {
            // The request is copied before the answer overwrites its name, so seen holds what the
            // dialog was offered. The chosen name is written even when the dialog is cancelled:
            // the command must then ignore it.
            seen = request;
            request.FileName = chosen;
            return c.confirm;
        };
        QString fileName;
        bool flag = false;
        if (c.save) {
            auto command = Make<TXQVSaveImageFileCommand>();
            command->FileName = c.given;
            command->Execute();
            fileName = command->FileName;
            flag = command->Flag;
        } else {
            auto command = Make<TXQVOpenImageFileCommand>();
            command->FileName = c.given;
            command->Execute();
            fileName = command->FileName;
            flag = command->Flag;
        }
        EXPECT_EQ(seen.Save, c.save);
        // Only the save request forbids replacing a file that exists.
        EXPECT_EQ(seen.NeverReplace, c.save);
        EXPECT_EQ(seen.FileName, c.offered);
        EXPECT_EQ(seen.DefaultExt, QStringLiteral("bin"));
        EXPECT_EQ(seen.Filter, QStringLiteral("Card image files (*.bin)|*.bin"));
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(fileName, c.result);
    }
    // The filter text alternates label and pattern. Only the labels are kept, so four parts give
    // two filters.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("Card image files (*.bin)|*.bin|All (*)|*")),
              (QStringList{"Card image files (*.bin)", "All (*)"}));
}

TEST_F(ViewCommands, SelectRestoreFolderAndDiskDisconnected) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        ViewHooks().FolderDialog = [&](const QString& caption, const QString& instruction,
                                       const QString& source, QString& folder) {
            EXPECT_EQ(caption, QStringLiteral("Choose a folder"));
            EXPECT_EQ(instruction, caption);
            EXPECT_EQ(source, QStringLiteral("/dev/sdc"));
            // The command holds "/old/" at this point, but the dialog is not offered it.
            EXPECT_TRUE(folder.isEmpty());
            folder = QStringLiteral("/media/backup/photos");
            return confirm;
        };
        auto command = Make<TXQVSelectRestoreFolderCommand>();
        command->Source = QStringLiteral("/dev/sdc");
        command->Folder = QStringLiteral("/old/");
        command->Execute();
        EXPECT_EQ(command->Flag, confirm);
        // Cancelling clears the folder instead of keeping "/old/", unlike the image file commands,
        // which keep their name. A confirmed folder gains a trailing slash.
        EXPECT_EQ(command->Folder, confirm ? QStringLiteral("/media/backup/photos/") : QString());
    }

    Make<TXQVDiskDisconnectedCommand>()->Execute();
    // Choosing a folder told nothing in either round above, so this is the only message.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, QStringLiteral("The disk is gone."));
    EXPECT_EQ(Messages[0].Icon, XLoom::kIconError);
}

// A failed scan or restore is told by its reason: a disk that is gone, else the failure in
// plain words with the path its record names, or the general text when it names none; a
// restore adds how many of the checked files are in the folder.
TEST_F(ViewCommands, WorkFailedSaysWhy) {
    struct Case {
        const char* name;
        XCore::TXErrorData error;
        int restored; // -1: a scan
        const char* text;
    };
    using XCore::TXErrorData;
    // A record made while restoring holds a bare file name, which the text joins to the folder:
    // "/media/out/" and "000002.jpg" become one path. The record of the missing image already has
    // its full path and is shown as it is. A disk that is gone is told without its path, even when
    // the record names one.
    const Case cases[] = {
        {"DiskGone", TXErrorData::Create(11, 0, "/dev/sdz"), -1, "The disk is gone."},
        {"NoPath", TXErrorData::Create(44, 0, QString()), -1, "The work failed."},
        {"ImageMissing", TXErrorData::Create(31, ENOENT, "/media/card.img"), -1,
         "/media/card.img: no such file or directory."},
        {"DiskFull", TXErrorData::Create(45, ENOSPC, "000002.jpg"), 1,
         "/media/out/000002.jpg cannot be written: the disk is full.\r\n1 of 3 in /media/out."},
        {"ReadOnly", TXErrorData::Create(33, EROFS, "000001.jpg"), 0,
         "/media/out/000001.jpg cannot be written: the disk is read-only.\r\n0 of 3 in "
         "/media/out."},
        {"GoneWhileRestoring", TXErrorData::Create(11, 0, "/dev/sdz"), 2,
         "The disk is gone.\r\n2 of 3 in /media/out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        auto command = Make<TXQVWorkFailedCommand>();
        command->Error = c.error;
        // The rows of a scan leave these fields untouched, and their expected text has no line
        // with a count.
        if (c.restored >= 0) {
            // The folder is given with a trailing slash, but the count line is expected to name it
            // without one.
            command->Folder = QStringLiteral("/media/out/");
            command->Restored = c.restored;
            command->Checked = 3;
        }
        command->Execute();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, QString::fromUtf8(c.text));
        EXPECT_EQ(Messages[0].Icon, XLoom::kIconError);
    }
}

namespace {

// The skins, the core application and the application object, as the program's dialogs
// need them.
class ViewDialogs : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        Language.Set(vtRestoreFolder, QStringLiteral("Choose a folder"));
    }
    void TearDown() override {
        // A closed form may be deleted only when the event loop runs again, so hidden forms count
        // here too. The wait of up to 2 seconds comes before the base class takes down what the
        // forms use.
        EXPECT_TRUE(testing_support::PumpUntil([] { return !FolderForm(false); }, 2000));
        AppUiTest::TearDown();
    }
    // Finds the folder dialog among the top-level windows, or gives null when there is none. By
    // default a form that is not shown is passed over, so that a timer does not answer it too
    // early or after it has closed.
    static XLoom::TXFolderFrm* FolderForm(bool visibleOnly = true) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<XLoom::TXFolderFrm*>(w);
                form && (!visibleOnly || form->isVisible()))
                return form;
        return nullptr;
    }
    ui_testing::FakeLanguage Language;
};

} // namespace

// The program's folder dialog, titled and instructed with the restore-folder text; the
// confirmed folder comes back with a trailing slash.
TEST_F(ViewDialogs, SelectRestoreFolderThroughTheFolderDialog) {
    QTemporaryDir dir;
    QString title, instruction;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (XLoom::TXFolderFrm* form = FolderForm()) {
            // Stopped before the form is touched, so that the answer is given only once. Title and
            // instruction are read now because the form may be gone when Execute returns.
            answer.stop();
            title = form->windowTitle();
            instruction = form->InstructionLabel()->Caption();
            form->FolderEdit()->setText(dir.path());
            QTest::mouseClick(form->OKBtn(), Qt::LeftButton);
        }
    });
    // Has to run before Execute, which does not return until the dialog is answered.
    answer.start(10);
    host::Owned<TXQVSelectRestoreFolderCommand> command(
        host::Construct<TXQVSelectRestoreFolderCommand>());
    command->Execute();
    EXPECT_TRUE(command->Flag);
    EXPECT_EQ(command->Folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(title, QStringLiteral("Choose a folder"));
    EXPECT_EQ(instruction, title);
}

// No new folder on the medium being recovered: the folder dialog asks before it makes one.
TEST_F(ViewDialogs, TheFolderDialogMakesNoFolderOnTheSource) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("card") && QDir(dir.path()).mkpath("backup"));
    // This fixture does not save the hooks itself, so the test does. The replacements refer to
    // local variables and must be gone before the test returns.
    const TXQVViewHooks saved = ViewHooks();
    const XLoom::TXMessageBoxRoutine savedBox = XLoom::MessageBoxHook;
    // Anything below "card" counts as the source and all else as another disk, so the two parents
    // get opposite answers.
    ViewHooks().SourcePlace = [&](const QString& folder, const QString& source) {
        EXPECT_EQ(source, QStringLiteral("/dev/card"));
        return folder.startsWith(dir.filePath("card")) ? host::TargetPlace::OnSource
                                                       : host::TargetPlace::Elsewhere;
    };
    QStringList told;
    XLoom::MessageBoxHook = [&](const QString& text, const QString&, const XLoom::TXMessageIcon&,
                                int, XLoom::TXCommandFrameClass) {
        told << text;
        return 1;
    };
    Language.Set(vtSameDiskAsSource, QStringLiteral("On the source."));
    Language.Set(vtChooseAnotherFolder, QStringLiteral("Choose another."));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (XLoom::TXFolderFrm* form = FolderForm()) {
            answer.stop();
            // The same button is pressed in both places: below "card" it must only tell the user,
            // below "backup" it must make a folder.
            for (const char* parent : {"card", "backup"}) {
                form->FolderTreeView()->SetPath(dir.filePath(parent));
                form->NewFolderBtn()->click();
            }
            // Cancelling does not take back the folder already made below "backup", which the last
            // check looks for.
            QTest::mouseClick(form->CancelBtn(), Qt::LeftButton);
        }
    });
    answer.start(10);
    host::Owned<TXQVSelectRestoreFolderCommand> command(
        host::Construct<TXQVSelectRestoreFolderCommand>());
    command->Source = QStringLiteral("/dev/card");
    command->Execute();
    ViewHooks() = saved;
    XLoom::MessageBoxHook = savedBox;
    EXPECT_FALSE(command->Flag);
    // Exactly one message: the folder below "backup" is made without one.
    EXPECT_EQ(told, QStringList{"On the source.\r\nChoose another."});
    EXPECT_TRUE(QDir(dir.filePath("card")).isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("backup")).isEmpty());
}

// A name typed in the file dialogs is taken as typed, double quotes included, with the
// default suffix when it has none; a missing file to open is told and the dialog stays.
TEST_F(ViewDialogs, TypedNamesAreTakenAsTyped) {
    QTemporaryDir dir;
    for (const char* name : {"d\"q.bin", "plain.bin"})
        ASSERT_TRUE(testing_support::WriteWholeFile(dir.filePath(name), "card"));
    // typed goes into the name field, and chosen is the name that must come back, relative to the
    // temporary folder.
    struct Case {
        const char* name;
        bool save;
        const char* typed;
        const char* chosen; // empty: none (the missing file is told, then the dialog closed)
    };
    // The name without a suffix finds the existing file because \"bin\" is added: d\"q becomes
    // d\"q.bin. Only the missing file leaves the dialog open, and the timer then has to close it.
    const Case cases[] = {
        {"QuoteInTheName", false, "d\"q.bin", "d\"q.bin"},
        {"QuoteWithoutSuffix", false, "d\"q", "d\"q.bin"},
        {"Plain", false, "plain.bin", "plain.bin"},
        {"MissingIsTold", false, "x\"y.bin", ""},
        {"NewImageFile", true, "new\"card", "new\"card.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool typed = false, told = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // The modal window on top decides what a tick does: a message box lies over the file
            // dialog and has to be answered first.
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Counts only a message that names the missing file, quote included.
                told = box->text().contains(QLatin1String("x\"y.bin"));
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                // A popup of the dialog (its completer) is closed.
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                return;
            }
            // The name was entered on an earlier tick and the dialog is still open, so it was not
            // accepted. Closing it lets the waiting call return.
            if (typed) {
                dialog->reject();
                return;
            }
            // Set before the checks below: a failed ASSERT leaves only this lambda, and the next
            // tick then closes the dialog instead of typing again.
            typed = true;
            dialog->setDirectory(dir.path());
            // The object name Qt gives to the name field of its own dialog; a dialog of the
            // desktop would have no such child.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromUtf8(c.typed));
            // Pressed outside this timer's call: a message the key brings up runs a loop
            // of its own, in which this timer must tick again to answer it.
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        });
        answer.start(20);
        // An empty name, so that what comes back can only be what was typed.
        TXQVFileDialogRequest request{c.save, QString(), QStringLiteral("bin"),
                                      QStringLiteral("Card image files (*.bin)|*.bin")};
        // Calls the default routine directly, since this test is about the dialog and not about a
        // command.
        const bool chosen = DefaultViewHooks().FileDialog(request);
        answer.stop();
        EXPECT_EQ(chosen, c.chosen[0] != 0);
        if (chosen)
            EXPECT_EQ(request.FileName, dir.filePath(QString::fromUtf8(c.chosen)));
        else
            EXPECT_TRUE(told);
    }
}

// The save dialog of an image file takes no name that exists, whichever way it is given: it
// says that the file exists and stays open, and the file is left as it was. A new name is
// taken. The dialog that saves the copy's log still asks before replacing.
TEST_F(ViewDialogs, TheImageFilesSaveDialogRefusesANameThatExists) {
    QTemporaryDir dir;
    for (const char* name : {"old.bin", "d\"q.bin"})
        ASSERT_TRUE(testing_support::WriteWholeFile(dir.filePath(name), "card"));
    // A link whose target does not exist. QFileInfo::exists() is false for it, yet the name is in
    // use, and writing to it would make nowhere.bin.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere.bin"), dir.filePath("link.bin")));
    Language.Set(vtImageFiles, QStringLiteral("Card image files"));
    Language.Set(vtImageFileExists, QStringLiteral("%s exists."));
    QStringList told;
    const XLoom::TXMessageBoxRoutine savedBox = XLoom::MessageBoxHook;
    // Catches the program's own message, while Qt's question appears as a QMessageBox that the
    // timer sees. This is how told and asked are kept apart.
    XLoom::MessageBoxHook = [&told](const QString& text, const QString&,
                                    const XLoom::TXMessageIcon&, int, XLoom::TXCommandFrameClass) {
        told << text;
        return 1;
    };
    // Typed enters the name in the field, Chosen clicks the file in the list, and Offered opens
    // the dialog with the name already filled in and only saves.
    enum class How { Typed, Chosen, Offered };
    struct Case {
        const char* name;
        bool image; // the image file's dialog, else the log's
        How how;
        const char* file;
        const char* taken; // empty: refused
    };
    // The rows for the image file differ in how the name gets in, and a name that exists must be
    // refused each time. The last row goes through the log's request, where Qt's question is
    // expected instead.
    const Case cases[] = {
        {"Typed", true, How::Typed, "old.bin", ""},
        {"TypedWithoutSuffix", true, How::Typed, "old", ""},
        {"TypedWithAQuote", true, How::Typed, "d\"q.bin", ""},
        {"ALinkToNothing", true, How::Typed, "link.bin", ""},
        {"ChosenInTheList", true, How::Chosen, "old.bin", ""},
        {"OfferedAndSaved", true, How::Offered, "old.bin", ""},
        {"ANewName", true, How::Typed, "new", "new.bin"},
        {"TheLogAsksInstead", false, How::Typed, "old.bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const QString file = dir.filePath(QString::fromUtf8(c.file));
        // given means that the name has been entered and saved, asked that Qt put its question,
        // and stayed that the dialog was still open on a later tick.
        bool given = false, asked = false, stayed = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Qt's question whether to replace the file: No.
                asked = true;
                // Answering No returns to the file dialog, so the next tick finds it open and sets
                // stayed.
                box->reject();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                return;
            }
            if (given) {
                stayed = true;
                dialog->reject();
                return;
            }
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            QPushButton* save = buttons->button(QDialogButtonBox::Save);
            ASSERT_NE(save, nullptr);
            switch (c.how) {
            case How::Typed: {
                dialog->setDirectory(dir.path());
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                edit->setText(QString::fromUtf8(c.file));
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
                break;
            }
            case How::Chosen: {
                // The dialog needs the event loop to list the new directory. Returning with given
                // still false makes the next tick try again.
                if (dialog->directory() != QDir(dir.path())) {
                    dialog->setDirectory(dir.path());
                    return;
                }
                // A click on the file where the dialog lists it, once it does.
                QAbstractItemView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
                // Qt's dialog has a detailed view and a plain list, of which one is shown; the
                // click has to go to that one.
                if (!view || !view->isVisible())
                    view = dialog->findChild<QListView*>(QStringLiteral("listView"));
                auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
                ASSERT_NE(model, nullptr);
                const QRect place = view->visualRect(model->index(file));
                // The file has no place in the view until the model has read the directory, so an
                // empty rectangle means waiting for another tick.
                if (place.isEmpty())
                    return;
                // visualRect() counts from the viewport, so the click is sent there and not to the
                // view itself.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
                // Clicked from the event loop and not from within this tick, for a message it
                // brings up has to be answered by later ticks.
                QTimer::singleShot(0, save, [save] { save->click(); });
                break;
            }
            case How::Offered:
                QTimer::singleShot(0, save, [save] { save->click(); });
                break;
            }
            // Reached only once the name is entered, because the branches that still wait return
            // before it.
            given = true;
        });
        answer.start(20);
        bool taken = false;
        QString chosen;
        if (c.image) {
            host::Owned<TXQVSaveImageFileCommand> command(
                host::Construct<TXQVSaveImageFileCommand>());
            // A name is passed in only when it is the dialog that must offer it; otherwise the
            // dialog starts empty.
            command->FileName = c.how == How::Offered ? file : QString();
            command->Execute();
            taken = command->Flag;
            chosen = command->FileName;
        } else {
            // NeverReplace is not given here, in contrast to the request the image file command
            // makes.
            TXQVFileDialogRequest request{true, QString(), QStringLiteral("txt"),
                                          QStringLiteral("Text (*.txt)|*.txt|All (*.*)|*.*")};
            taken = DefaultViewHooks().FileDialog(request);
            chosen = request.FileName;
        }
        answer.stop();
        EXPECT_TRUE(given);
        if (c.taken[0]) {
            EXPECT_TRUE(taken);
            EXPECT_EQ(chosen, dir.filePath(QString::fromUtf8(c.taken)));
            EXPECT_TRUE(told.isEmpty());
            // The checks below are for refused names only.
            continue;
        }
        EXPECT_FALSE(taken);
        EXPECT_TRUE(stayed);
        // Qt's own question must appear for the log and must not for the image file, whose refusal
        // leaves nothing to confirm.
        EXPECT_EQ(asked, !c.image);
        // Named as saved: with the default suffix.
        const QString name = QFileInfo(file).fileName();
        // "old" is refused as "old.bin", so the message has to name the file that would have been
        // written.
        const QString saved = name.contains(u'.') ? name : name + QStringLiteral(".bin");
        EXPECT_EQ(told, c.image ? QStringList{saved + QStringLiteral(" exists.")} : QStringList());
    }
    // The hook refers to told, a local variable, so it is put back before the test ends.
    XLoom::MessageBoxHook = savedBox;
    for (const char* name : {"old.bin", "d\"q.bin"})
        EXPECT_EQ(testing_support::ReadWholeFile(dir.filePath(name)), QByteArray("card"));
    // Nothing was written through the link either.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere.bin")));
}

// The file dialogs of image files make, rename and delete nothing: the card may be among the
// folders they show.
TEST_F(ViewDialogs, TheFileDialogsCreateNothing) {
    for (bool save : {true, false}) {
        SCOPED_TRACE(save);
        // Each starts at the value that fails, so a dialog that never appeared, or a button that
        // was not found, cannot pass the checks below.
        bool readOnly = false, newFolderEnabled = true, seen = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped first, since one look at the dialog is enough; rejecting it then lets the
            // waiting call return false.
            answer.stop();
            seen = true;
            readOnly = dialog->testOption(QFileDialog::ReadOnly);
            if (auto* button = dialog->findChild<QWidget*>(QStringLiteral("newFolderButton")))
                newFolderEnabled = button->isEnabled();
            dialog->reject();
        });
        answer.start(10);
        TXQVFileDialogRequest request{save, QString(), QStringLiteral("bin"),
                                      QStringLiteral("Card image files (*.bin)|*.bin")};
        EXPECT_FALSE(DefaultViewHooks().FileDialog(request));
        EXPECT_TRUE(seen);
        EXPECT_TRUE(readOnly);
        EXPECT_FALSE(newFolderEnabled);
    }
}

// The image-file page: its log follows the log notifications, the save button follows the
// page data's flag, and saving writes UTF-8 with a byte-order mark into the chosen file, never
// on the disk being copied; a file that cannot be written is reported in a box and what
// stood at its place stays.
#include "appframe/controls/buttons.h"
#include "appframe/forms/message_box.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/sources/disk_message.h"
#include "recovery/view/view_hooks.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/page_engine.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/image_file_frame.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

struct Shown {
    QString Text;
    int Icon = 0;
};

// The view hooks and the message box hook are shared by the whole program, so each test swaps in
// its own and TearDown puts the old ones back. The replacements record what the page asks and
// answer at once from Chosen and SourceFolder, so no dialog ever waits for a user.
class ImageFileFrame : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        // Copied before the assignments below, or TearDown would restore the test's lambdas, which
        // hold a pointer to a fixture that is gone.
        savedHooks_ = ViewHooks();
        savedBox_ = XLoom::MessageBoxHook;
        XLoom::MessageBoxHook = [this](const QString& text, const QString&,
                                       const XLoom::TXMessageIcon& icon, int,
                                       XLoom::TXCommandFrameClass) {
            Messages.push_back({text, icon.Id});
            return 1;
        };
        ViewHooks().FileDialog = [this](TXQVFileDialogRequest& request) {
            // The request is kept before its FileName is overwritten, so Requests holds what the
            // page asked for and not the answer.
            Requests.push_back(request);
            request.FileName = Chosen;
            // An empty Chosen plays the user giving the dialog up.
            return !Chosen.isEmpty();
        };
        ViewHooks().SourcePlace = [this](const QString& folder, const QString& disk) {
            // Both strings must match exactly: the page has to ask about the folder of the chosen
            // file, not the file's own path, and name the disk that the data gear holds.
            return folder == SourceFolder && disk == QStringLiteral("/dev/sdc1")
                       ? host::TargetPlace::OnSource
                       : host::TargetPlace::Elsewhere;
        };
        engine = std::make_unique<PageEngine>();
        // The same name as in the SourcePlace hook above; with another one no folder would count
        // as lying on the source.
        engine->Engine()->DataGear()->Disk()->Name = QStringLiteral("/dev/sdc1");
        page.reset(host::Construct<TXQVImageFileFrm>(
            nullptr, static_cast<XCore::IXEngine*>(engine->Engine())));
    }
    void TearDown() override {
        // The page was built on the engine's pointer, so it goes first.
        page.reset();
        engine.reset();
        ViewHooks() = savedHooks_;
        XLoom::MessageBoxHook = savedBox_;
        AppUiTest::TearDown();
    }
    void Log(XCore::TXCustomAspect* aspect) {
        // The notification lives only until the end of this statement.
        page->LogNotification(XCore::CreateNotification(aspect).get());
    }
    void Saved(bool flag) {
        page->InitData(
            XCore::CreateNotification(host::Construct<TXQVDialogInitPageDataSaveAspect>(flag))
                .get());
    }
    // A file that cannot be opened reads as empty, so a comparison with expected text fails for a
    // missing file too.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<PageEngine> engine;
    host::Owned<TXQVImageFileFrm> page;
    QTemporaryDir folder;
    QString Chosen;
    QString SourceFolder;
    std::vector<TXQVFileDialogRequest> Requests;
    std::vector<Shown> Messages;

private:
    TXQVViewHooks savedHooks_;
    XLoom::TXMessageBoxRoutine savedBox_;
};

TEST_F(ImageFileFrame, TheLogFollowsItsNotificationsAndSavingFollowsTheFlag) {
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("old line")));
    // Drops the line before it, which is why only the two later lines are expected.
    Log(host::Construct<XCore::TXLogClearAspect>());
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("Copying /dev/sdc1")));
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("Größe: 2 MB")));
    EXPECT_EQ(page->LogLines(), QStringList({"Copying /dev/sdc1", "Größe: 2 MB"}));
    Saved(false);
    EXPECT_FALSE(page->SaveLogBtn()->isEnabled());
    Saved(true);
    EXPECT_TRUE(page->SaveLogBtn()->isEnabled());
    // Other page data leaves the button alone.
    page->InitData(
        XCore::CreateNotification(host::Construct<XLoom::TXDialogInitDataAspect>()).get());
    EXPECT_TRUE(page->SaveLogBtn()->isEnabled());
}

TEST_F(ImageFileFrame, SavesUtf8WithAByteOrderMarkOverAnOlderLog) {
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("Copying /dev/sdc1")));
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("Größe: 2 MB")));
    Chosen = folder.filePath(QStringLiteral("copy.txt"));
    QFile older(Chosen);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // These 50 bytes are more than the 35 of the new log, so writing over them without cutting the
    // file would leave 15 old bytes at the end.
    older.write("an older log that is much longer than the new one\n");
    older.close();
    page->SaveLogBtnClick();
    EXPECT_TRUE(Messages.empty());
    // The literal is split after \xBF and \x9F because the C and the e that follow are hex digits
    // and would be read as part of the escape.
    EXPECT_EQ(Read(Chosen), QByteArray("\xEF\xBB\xBF"
                                       "Copying /dev/sdc1\nGr\xC3\xB6\xC3\x9F"
                                       "e: 2 MB\n"));
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].Save);
    EXPECT_EQ(Requests[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(Requests[0].Filter, page->SaveLogFilter());
    // The log alone is in the folder, with no temporary file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"copy.txt"});
}

TEST_F(ImageFileFrame, WhatCannotBeWrittenIsToldAndNothingIsReplaced) {
    Log(host::Construct<XCore::TXLogStringAspect>(QStringLiteral("line")));
    struct Case {
        const char* name;
        QString chosen;
        int icon;
    };
    // A folder stands where the log would go: it stays, with what it holds.
    const QString taken = folder.filePath(QStringLiteral("taken.txt"));
    // The inner folder keeps the outer one from being empty, so it cannot simply be removed or
    // replaced.
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/inside")));
    SourceFolder = folder.filePath(QStringLiteral("card"));
    // The folder really exists, so only the hook's answer stands in the way of writing there.
    ASSERT_TRUE(QDir().mkpath(SourceFolder));
    for (const Case& c :
         {Case{"NoSuchFolder", QStringLiteral("/nonexistent/folder/log.txt"), XLoom::kIconError},
          Case{"FolderInTheWay", taken, XLoom::kIconError},
          Case{"OnTheSourceDisk", SourceFolder + QStringLiteral("/log.txt"),
               XLoom::kIconWarning}}) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        Chosen = c.chosen;
        page->SaveLogBtnClick();
        // Stops here when no box was shown, as the next line reads the first message.
        ASSERT_EQ(Messages.size(), 1u);
        // A failed write shows the error icon, a refused place the warning icon.
        EXPECT_EQ(Messages[0].Icon, c.icon);
        EXPECT_FALSE(QFile::exists(SourceFolder + QStringLiteral("/log.txt")));
    }
    EXPECT_TRUE(QDir(taken + QStringLiteral("/inside")).exists());
    // Only what the test made: no half-written file is left beside.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"card", "taken.txt"}));
    // A dialog given up saves nothing and tells nothing.
    Messages.clear();
    Chosen.clear();
    page->SaveLogBtnClick();
    EXPECT_TRUE(Messages.empty());
}

} // namespace

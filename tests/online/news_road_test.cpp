// The news road over a loopback HTTPS server, as the program takes it: the news request
// with its download window, the news window opened once the job has let go of its thread,
// showing only what is meant for this version; a download from a panel landing in the
// download folder; the empty text for a list with nothing left; and the program ending
// while the failure's message is up.
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/forms/message_box.h"
#include "appframe/images/image_item_filer.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "online/client_service.h"
#include "online/dialogs/net_download_dialog.h"
#include "online/dialogs/net_download_form.h"
#include "online/dialogs/net_toc_frame.h"
#include "online/dialogs/toc_dialog.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"
#include "tests/appframe/dialogs/modal_steps.h"
#include "tests/online/loopback_https.h"
#include "tests/online/online_ui_test.h"
#include "tests/online/toc_samples.h"
#include "tests/support/event_loop.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_online::AddSampleEntry;
using testing_online::LoopbackHttps;
using testing_online::SampleAction;
using testing_online::SampleRtf;
using testing_support::PumpUntil;

namespace {

// Served as the guide's body and compared with the file on disk. It is plain ASCII, so the trip
// through QString in Serve loses nothing.
const QByteArray kGuide = "%PDF-1.4\n% a guide\n";

// One loopback server lives for the whole suite, while the engine, server list, client and news
// window are made anew for each test. A test sets the routes first, then calls DownloadToc and
// pumps events until the expected window or message has appeared.
class NewsRoad : public testing_online::OnlineUiTest {
protected:
    static void SetUpTestSuite() {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        XMedia::StartupImageItemFiler();
        StartupTocFilers();
        ASSERT_TRUE(LoopbackHttps::Start({"news", "files"}));
        // No built-in server: only the list the program passes.
        qputenv("CORVELLO_SERVERS", "");
        // Comes after the variable is set, so that defaults made earlier under another value are
        // not kept. TearDownTestSuite repeats the pair, so that later suites do not inherit this
        // setting.
        ShutdownDefaultServers();
    }
    static void TearDownTestSuite() {
        LoopbackHttps::Stop();
        qunsetenv("CORVELLO_SERVERS");
        ShutdownDefaultServers();
        ShutdownTocFilers();
        XMedia::ShutdownImageItemFiler();
    }
    void SetUp() override {
        OnlineUiTest::SetUp();
        // Without a port the test ends here instead of running into the waits of 15 and 20 seconds
        // further down.
        ASSERT_GT(LoopbackHttps::Port(), 0);
        // The log belongs to the server and outlives a test; clearing it lets a test compare the
        // whole log with its own requests.
        LoopbackHttps::ClearLog();
        engine_.reset(host::Construct<TXNetEngine>());
        // DownloadWindow casts to this class, so the two must be changed together.
        engine_->DownloadDialogClass = &TXNetDownloadDialog::StaticClass();
        engine_->SetDownloadFolder(downloads_.path());
        servers_.reset(host::Construct<TXServerCollection>());
        servers_->AddServer(LoopbackHttps::Domain("news"));
        client_.reset(host::Construct<TXAppClientService>());
        // This key is the first part of the request path: the route in Serve and the expected log
        // both use /kvt/news.cgi.
        client_->AppKey = "kvt";
        client_->ReleaseKey = "kw";
        dialog_.reset(host::Construct<TXNetTocDialog>());
        dialog_->SetEngine(engine_.get());
    }
    void TearDown() override {
        // The news window was given a plain pointer to the engine, so it goes first. Both may
        // already be empty here, as the last test resets them itself.
        dialog_.reset();
        engine_.reset();
        OnlineUiTest::TearDown();
    }
    // Serves Entries as the news list.
    static void Serve(TXTocCollection* entries) {
        LoopbackHttps::SetRoutes(
            {{"www.news.test/kvt/news.cgi",
              testing_online::RawRoute(200, testing_online::NewsReply(entries))},
             {"www.files.test/guide.pdf",
              testing_online::Route(200, QString::fromLatin1(kGuide))}});
    }
    // The download window of the engine's only job; nullptr when there is none.
    TXNetDownloadDialog* DownloadWindow() const {
        // Also gives nullptr when the engine is gone, when two or more jobs are running, or when
        // the job's dialog is of another class.
        return engine_ && engine_->WrapperCount() == 1
                   ? dynamic_cast<TXNetDownloadDialog*>(engine_->Wrappers(0)->Dialog())
                   : nullptr;
    }

    // Declared first and so destroyed last: the folder is removed only after the objects that may
    // write into it.
    QTemporaryDir downloads_;
    Owned<TXNetEngine> engine_;
    Owned<TXServerCollection> servers_;
    Owned<TXAppClientService> client_;
    Owned<TXNetTocDialog> dialog_;
};

TEST_F(NewsRoad, TheListShowsWhatIsMeantForThisVersionAndADownloadLandsInTheDownloadFolder) {
    Owned<TXTocCollection> served(host::Construct<TXTocCollection>());
    // The file name steps up to the parent folder, yet the check at the end expects guide.pdf
    // directly inside downloads_.
    const SampleAction get{"get", XCore::xhtDownload, 0, "Download the guide",
                           "<url>" + LoopbackHttps::Url("files", "/guide.pdf") +
                               "</url><file>../guide.pdf</file><open>1</open>"};
    AddSampleEntry(
        served.get(),
        {"guide", "", 45000, SampleRtf("Guide", "How to save photos."), {100, 75}, {get}});
    // Carries the running version, so it must be filtered out. If it were shown, the joined names
    // would read "guide update" instead of "guide".
    AddSampleEntry(served.get(), {"update", "", 45001, "", {}, {}})
        ->SetTocData("<version>" CORVELLO_VERSION "</version>");
    Serve(served.get());

    QStringList seen;
    // Registered before the download starts, because the window opens later, from the event loop.
    // Each step adds a string to seen, which the outer wait counts.
    dialog_testing::WhenModal(dialog_.get(), [&] {
        // The job has let go of its thread: the engine frees it while the window shows.
        seen << (PumpUntil([&] { return engine_->WrapperCount() == 0; }) ? "job freed"
                                                                         : "job held");
        TXINetTocPanels* groups =
            dynamic_cast<TXNetTocFre*>(dialog_->ContentFrame())->TocBox()->Groups();
        QStringList names;
        for (int i = 0; i < groups->Groups(0)->Count(); ++i)
            names << static_cast<TXITocPanel*>(groups->Groups(0)->Items(i))->Entry()->GetName();
        seen << names.join(' ');
        auto* panel = static_cast<TXITocPanel*>(groups->Groups(0)->Items(0));
        panel->ControlClicked(panel->ActionControls()[0]);
        // Relies on the news job having been freed above: with both jobs present the count would
        // be 2 and this would be nullptr.
        TXNetDownloadDialog* window = DownloadWindow();
        // If the window is missing or the job takes longer than 15 seconds, the last two strings
        // are not added, and the outer wait fails and prints those that were.
        if (window && PumpUntil([&] { return window->JobDone(); }, 15000)) {
            TXNetDownloadDlg* form = window->DownloadForm();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            seen << form->windowTitle();
            seen << (form->OpenButton()->isHidden() ? "no open" : "open") + QString(", ") +
                        (form->FolderButton()->isHidden() ? "no folder" : "folder");
            QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
        }
        // Stands outside the condition, so the modal window is closed even when the download
        // failed; otherwise its loop would keep running.
        QTest::mouseClick(dialog_->CloseFrame()->Buttons()[0], Qt::LeftButton);
    });
    dialog_->DownloadToc(servers_.get(), client_.get(), QString());
    // The download window shows while the list is fetched.
    ASSERT_NE(DownloadWindow(), nullptr);
    EXPECT_TRUE(DownloadWindow()->IsVisible());
    // Four strings are expected: job, names, title and buttons. The limit is longer than the 15
    // seconds allowed for the download inside the callback.
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 4; }, 20000))
        << seen.join(" | ").toStdString();
    EXPECT_EQ(seen, QStringList({"job freed", "guide", "Download complete", "open, folder"}));
    // The fourth string is added before the close button is clicked, so the window may still be up
    // at this point.
    EXPECT_TRUE(PumpUntil([&] { return !dialog_->IsVisible(); }));
    // Compares the full listing, so a partial or temporary file left beside the guide would fail
    // the test too.
    EXPECT_EQ(QDir(downloads_.path()).entryList(QDir::Files), QStringList({"guide.pdf"}));
    QFile file(downloads_.filePath("guide.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kGuide);
    EXPECT_TRUE(Messages.isEmpty());
    // The order counts: one news request, then HEAD before GET for the guide. A repeated request
    // would also show up here.
    EXPECT_EQ(LoopbackHttps::Log(),
              QStringList({"POST www.news.test/kvt/news.cgi", "HEAD www.files.test/guide.pdf",
                           "GET www.files.test/guide.pdf"}));
}

TEST_F(NewsRoad, AListWhoseUpdatesAreAllFilteredShowsTheEmptyText) {
    Owned<TXTocCollection> served(host::Construct<TXTocCollection>());
    // The only entry is for the running version, so filtering leaves nothing and a message is
    // expected in place of the window.
    AddSampleEntry(served.get(), {"update", "", 45001, "", {}, {}})
        ->SetTocData("<version>" CORVELLO_VERSION "</version>");
    Serve(served.get());
    dialog_->DownloadToc(servers_.get(), client_.get(), QString());
    ASSERT_TRUE(PumpUntil([&] { return !Messages.isEmpty(); }, 15000));
    EXPECT_EQ(Messages, QStringList({"There is no news for you at the moment."}));
    EXPECT_FALSE(dialog_->IsVisible());
}

TEST_F(NewsRoad, TheProgramMayEndWhileTheFailuresMessageIsUp) {
    // With no routes the news request cannot succeed, which brings up the failure message.
    LoopbackHttps::SetRoutes({});
    // Runs while the message is still up, so the code that raised it returns after the window and
    // the engine have been destroyed and must not touch them.
    DuringMessage = [this] {
        dialog_.reset();
        engine_.reset();
    };
    // The news window goes first, then the engine with the job and its download window.
    TXNetTocDialog* dialog = dialog_.get();
    dialog->DownloadToc(servers_.get(), client_.get(), QString());
    ASSERT_TRUE(PumpUntil([&] { return !Messages.isEmpty(); }, 15000));
    // The condition is never true, so this simply pumps events for 100 ms. Anything still queued
    // for the destroyed objects gets its chance to run, and a second message would be caught by
    // the count below.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("The server could not be reached"));
    // Shows that the callback really ran and the engine was destroyed during the message.
    EXPECT_EQ(engine_.get(), nullptr);
}

} // namespace

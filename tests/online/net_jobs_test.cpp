// Network jobs against a loopback HTTPS server of our own (a certificate made at test time,
// scripted replies, every request logged): size queries, transfers into memory and into
// files, the script job over several servers and a fetched server list, cancellation, the
// caps, certificate checks, and the engine's life cycle of wrappers.
#include "appframe/language/language.h"
#include "appframe/language/language_words.h"
#include "core/app/core_app.h"
#include "core/engine/main_thread_calls.h"
#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/files/path_macros.h"
#include "core/xml/xml_document.h"
#include "host/http_client.h"
#include "host/owned.h"
#include "host/thread_id.h"
#include "online/client_service.h"
#include "online/net_dialog.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/net_jobs.h"
#include "online/panels/toc_actions.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"
#include "online/toc_request.h"
#include "tests/online/loopback_https.h"
#include "tests/support/event_loop.h"
#include "tests/support/thread_rule_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace XLoom;
using testing_online::LoopbackHttps;
using testing_online::NewsReply;
using testing_online::RawRoute;
using testing_online::Route;
using testing_online::ScriptReply;
using testing_support::PumpUntil;
using XLoom::GlobalLg;

namespace {

// A dialog that records what the job tells it; tests say whether it is on the screen.
class TXRecordingNetDialog : public TXCustomNetDialog {
    X_OBJECT(TXRecordingNetDialog, TXCustomNetDialog)
public:
    // The engine frees a finished job whose dialog is not visible, so a test that reads the job
    // afterwards must set this first.
    bool Shown = false;
    int DoneCalls = 0;
    bool DoneSuccess = false;
    QString DoneText;
    QString CurrentFile;
    std::vector<uint32_t> CalledOn; // the threads of the progress calls
    // The flags of each Start call in order, so a repeated start would show as a second element.
    QList<uint32_t> Starts;
    void Start(uint32_t flags) override { Starts << flags; }
    void Done(bool success, const QString& text) override {
        ++DoneCalls;
        DoneSuccess = success;
        DoneText = text;
    }
    void SetCurrentFile(const QString& path) override {
        // The thread is noted inside the call, which lets a test prove afterwards where the
        // progress calls ran.
        CalledOn.push_back(host::CurrentThreadId());
        CurrentFile = path;
    }
    void SetPosition(int) override { CalledOn.push_back(host::CurrentThreadId()); }
    bool IsVisible() const override { return Shown; }

protected:
    TXRecordingNetDialog() = default;
};

X_DEFINE_CLASS(TXRecordingNetDialog)

struct Events {
    int done = 0, activated = 0, deactivated = 0;
    int32_t lastResult = 0;
    // The result is copied during the event because the engine may free the wrapper soon after.
    // Tests that hold no kept job read lastResult instead of the wrapper.
    void Done(host::Object*, TXNetWrapper* wrapper) {
        ++done;
        lastResult = wrapper->ResultCode;
    }
    void Activated(host::Object*) { ++activated; }
    void Deactivated(host::Object*) { ++deactivated; }
};

// The certificate and the client's name entries are made from this list, so a test can use no
// other host.
const QStringList kHosts = {"one", "two", "three", "list", "files"};

class NetJobs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XCore::StartupErrorRegistry();
        // The server must run first: Domain contains its port, and the server list below is made
        // from Domain.
        ASSERT_TRUE(LoopbackHttps::Start(kHosts)) << "the test server did not start";
        // The built-in server list is the loopback "list" server alone.
        qputenv("CORVELLO_SERVERS", Domain("list").toUtf8());
        // A default list made earlier is dropped after the variable is set, so that it cannot be
        // used in place of the loopback one.
        ShutdownDefaultServers();
        XCore::RegisterFilerClasses();
        // The two messages of a failed job.
        GlobalLg()->Words().LoadFromBytes(
            "86003175=" + EncodeWordText(QStringLiteral("Could not save %s.")) +
            "\r\n86006DC8=" + EncodeWordText(QStringLiteral("No server answered.")));
        XMedia::StartupImageItemFiler();
        StartupTocFilers();
    }
    static void TearDownTestSuite() {
        // The filers are shut down in the reverse of the order in which they were started.
        ShutdownTocFilers();
        XMedia::ShutdownImageItemFiler();
        qunsetenv("CORVELLO_SERVERS");
        // This follows the removal of the variable, so the loopback address does not live on in
        // the default list after the suite.
        ShutdownDefaultServers();
        LoopbackHttps::Stop();
    }
    void SetUp() override {
        // The port stays 0 when the server did not start, so each test stops here instead of
        // failing later for a less obvious reason.
        ASSERT_GT(LoopbackHttps::Port(), 0);
        LoopbackHttps::ClearLog();
        // Each test gets a folder of its own. Files left by another test would otherwise change
        // the names picked here, such as report1.txt in place of report.txt.
        downloads_ = LoopbackHttps::Folder() + QStringLiteral("/downloads-%1").arg(++testNumber_);
        QDir().mkpath(downloads_);
        // The engine is new for each test, while the server is shared by the suite. Its handlers
        // point to events_, which starts at zero because the fixture is new as well.
        engine_.reset(host::Construct<TXNetEngine>());
        engine_->SetDownloadFolder(downloads_);
        engine_->DownloadDialogClass = &TXRecordingNetDialog::StaticClass();
        engine_->OnActivate = host::NotifyEvent(&events_, &Events::Activated);
        engine_->OnDeactivate = host::NotifyEvent(&events_, &Events::Deactivated);
        engine_->OnDownloadComplete = TXNetWrapperEvent(&events_, &Events::Done);
    }
    // The engine is destroyed while events_ still exists, since its handlers point there. A test
    // that has already reset it loses nothing by the second reset.
    void TearDown() override { engine_.reset(); }

    static QString Domain(const QString& host) { return LoopbackHttps::Domain(host); }
    static QString Url(const QString& host, const QString& path) {
        return LoopbackHttps::Url(host, path);
    }
    static void SetRoutes(const QJsonObject& routes) { LoopbackHttps::SetRoutes(routes); }
    static QStringList Log() { return LoopbackHttps::Log(); }
    // The marker for a file that cannot be opened keeps a missing file apart from an empty one in
    // a failed comparison.
    static QByteArray Contents(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // A job whose dialog stays on the screen, so that the engine keeps the finished job
    // for the test to look at.
    static TXNetWrapper* KeptJob(TXNetWrapper* job) {
        static_cast<TXRecordingNetDialog*>(job->Dialog())->Shown = true;
        return job;
    }
    // The job is made but not started, so that the caller can add files first. With dfIntoMemory
    // the replies end up in the items' Data; with 0 they are written to the named files.
    TXNetWrapper* NewJob(uint8_t dataFlags) {
        return KeptJob(engine_->NewWrapper(TXSimpleNetFilerThread::StaticClass(),
                                           &TXRecordingNetDialog::StaticClass(),
                                           TXNetWrapperEvent(&events_, &Events::Done), dataFlags));
    }
    // The caller keeps ownership of callerServers, which must last until the job has ended: a job
    // that fetches a newer server list writes it back into this collection.
    TXNetWrapper* NewScriptJob(const QStringList& servers, TXServerCollection* callerServers) {
        TXNetWrapper* job = KeptJob(engine_->NewWrapper(
            TXSimpleTagCgiNetFilerThread::StaticClass(), &TXRecordingNetDialog::StaticClass(),
            TXNetWrapperEvent(&events_, &Events::Done), dfIntoMemory | dfScriptMode));
        TXInternetDataFiler* data = job->Data();
        auto* toc = host::Construct<TXTocCollection>();
        data->SetToc(toc);
        auto* filer = host::Construct<TXTocItemTagFiler>();
        // The filer is bound to the same list that the job was given, so entries read from a reply
        // show up in Data()->Toc().
        filer->Bind(toc, 0, {});
        data->SetTagFiler(filer);
        for (const QString& host : servers)
            callerServers->AddServer(Domain(host));
        data->CallerServers = callerServers;
        data->ScriptName = QStringLiteral("/news.cgi");
        data->FirstFields = QStringList{"app=kvt", "cgi=toc"};
        data->SecondFields = QStringList{"app=kvt", "ids=xx"};
        return job;
    }
    // Starts the job and waits for its end on the main thread; False when it did not end.
    bool Run(TXNetWrapper* job, int timeoutMs = 15000) {
        // The count is compared with its value before the start, so Run also works when an earlier
        // job has ended. The end of any job counts, so another running job must not be near its
        // end.
        const int before = events_.done;
        job->Start();
        return PumpUntil([&] { return events_.done > before; }, timeoutMs);
    }

    static int testNumber_;
    QString downloads_;
    Events events_;
    host::Owned<TXNetEngine> engine_;
};

int NetJobs::testNumber_ = 0;

// Size queries and transfers into memory.

TEST_F(NetJobs, AFileWhoseSizeQueryFailsIsDroppedAndTheOthersAreFetched) {
    // A GET for /gone would succeed. It is the failed HEAD alone that drops the file.
    SetRoutes({{"www.files.test/gone", QJsonObject{{"status", 200}, {"head_status", 404}}},
               {"www.files.test/good", Route(200, "hello")}});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/gone"), QString(), QString());
    job->Data()->Files()->AddFile(Url("files", "/good"), QString(), QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, 0);
    TXNetFileCollection* fetched = job->Data()->Files();
    // A dropped item stays in the list with its URL cleared, so the other items keep their
    // positions.
    EXPECT_TRUE(fetched->Items(0)->URL.isEmpty());
    EXPECT_EQ(fetched->Items(1)->Data, "hello");
    EXPECT_EQ(fetched->Items(1)->Size, 5);
    EXPECT_TRUE(fetched->Items(1)->Done);
    // All sizes are asked before the first transfer begins, and the dropped file is not requested
    // again.
    EXPECT_EQ(Log(), QStringList({"HEAD www.files.test/gone", "HEAD www.files.test/good",
                                  "GET www.files.test/good"}));
}

TEST_F(NetJobs, NoFileLeftAfterTheSizeQueriesEndsTheJobWith1000) {
    // Without routes both size queries fail, which leaves no item with a URL to fetch.
    SetRoutes({});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/a"), QString(), QString());
    job->Data()->Files()->AddFile(Url("files", "/b"), QString(), QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, XCore::xecNetwork);
    // The job has to end before the transfer stage, so finding no GET matters as much as the
    // result code.
    EXPECT_FALSE(Log().join(' ').contains("GET"));
}

TEST_F(NetJobs, AScriptAddressIsNeverAskedForItsSize) {
    SetRoutes({{"www.files.test/get.cgi", Route(200, "data")}});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/get.cgi"), QString(), "a=1");
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, 0);
    // The size stays unknown because no HEAD was sent, yet the reply is still read in full.
    EXPECT_EQ(job->Data()->Files()->Items(0)->Size, -1);
    EXPECT_EQ(job->Data()->Files()->Items(0)->Data, "data");
    EXPECT_EQ(Log(), QStringList({"POST www.files.test/get.cgi"}));
}

TEST_F(NetJobs, AReplyLongerThanTheMemoryCapFailsTheJob) {
    // The route states a length one byte above the cap but carries a single byte, so the case
    // needs no reply of that size.
    SetRoutes({{"www.files.test/huge",
                QJsonObject{{"status", 200}, {"body", "x"}, {"length", kMaxMemoryDownload + 1}}}});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/huge"), QString(), QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, XCore::xecNetwork);
    // Nothing is kept of a refused reply, not even the byte that was sent.
    EXPECT_TRUE(job->Data()->Files()->Items(0)->Data.isEmpty());
    EXPECT_FALSE(job->Data()->Files()->Items(0)->Done);
}

TEST_F(NetJobs, AServerWhoseCertificateDoesNotVerifyIsNotTalkedTo) {
    SetRoutes({{"www.files.test/good", Route(200, "hello")}});
    // Only the certificate file differs in the copy. The names still lead to the loopback server,
    // so the failure comes from verification and not from an unknown host.
    const host::HttpTestRoutes saved = host::GetHttpTestRoutes();
    host::HttpTestRoutes untrusted = saved;
    untrusted.CaFile.clear(); // the system's certificates only
    host::SetHttpTestRoutes(untrusted);
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/good"), QString(), QString());
    const bool ended = Run(job);
    // The saved routes go back before the assertion is checked. A failed ASSERT leaves the test at
    // once, and the tests after it would then lack the certificate.
    host::SetHttpTestRoutes(saved);
    ASSERT_TRUE(ended);
    EXPECT_EQ(job->ResultCode, XCore::xecNetwork);
    EXPECT_TRUE(job->Data()->Files()->Items(0)->Data.isEmpty());
    // An empty log shows that the connection ended before any request was sent, the size query
    // included.
    EXPECT_TRUE(Log().isEmpty());
}

// Redirects: refused while asking sizes, followed only to http or https while transferring.

struct RedirectCase {
    const char* name;
    // The answer to the size query. The transfer itself is answered with 302 in every row, so this
    // value decides which stage meets the redirect.
    int headStatus;
    QString location; // %1: the scheme-less address of the files server
    int32_t result;
    QByteArray data;
};

void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.name;
}

class Redirects : public NetJobs, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(Redirects, FollowOnlyWhatTheJobAllows) {
    const RedirectCase& c = GetParam();
    const QString files = "www." + Domain("files");
    SetRoutes({{"www.files.test/moved", QJsonObject{{"status", 302},
                                                    {"head_status", c.headStatus},
                                                    {"location", c.location.arg(files)}}},
               {"www.files.test/good", Route(200, "hello")}});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/moved"), QString(), QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, c.result);
    EXPECT_EQ(job->Data()->Files()->Items(0)->Data, c.data);
}

// In the first row the HEAD already gets a 302, and the job ends with 1000 although the same
// target is followed in the second row. In the others the HEAD succeeds and the scheme of the
// target decides: https delivers "hello", while ftp, file and plain http leave the data empty.
INSTANTIATE_TEST_SUITE_P(
    Targets, Redirects,
    ::testing::Values(RedirectCase{"sizeQueryRefuses", 302, "https://%1/good", 1000, ""},
                      RedirectCase{"transferFollowsHttps", 200, "https://%1/good", 0, "hello"},
                      RedirectCase{"transferRefusesFtp", 200, "ftp://%1/good", 1000, ""},
                      RedirectCase{"transferRefusesFile", 200, "file:///etc/passwd", 1000, ""},
                      RedirectCase{"transferRefusesPlainHttp", 200, "http://%1/good", 1000, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetJobs, ASecureTransferIsNeverRedirectedToPlainHttp) {
    const QString files = "www." + Domain("files");
    SetRoutes({{"www.files.test/moved",
                QJsonObject{{"status", 302}, {"location", "http://" + files + "/good"}}},
               {"www.files.test/good", Route(200, "hello")}});
    // The client is used directly because a job reports 1000 both for a refused redirect and for a
    // connection that fails. Plain http to this TLS port would fail in any case, so only curl's
    // own code tells the two apart.
    host::HttpClient client;
    client.HandleRedirects = true;
    QByteArray body;
    const host::HttpResult result = client.Request(host::HttpMethod::Get, Url("files", "/moved"),
                                                   [&body](const char* bytes, qint64 size) {
                                                       body.append(bytes, size);
                                                       return true;
                                                   });
    // Refused before any connection is made, not failed on the way.
    EXPECT_EQ(result.CurlCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_EQ(Log(), QStringList({"GET www.files.test/moved"}));
}

// Transfers into files.

struct FileCase {
    const char* name;
    // The status of the transfer. The size query is answered with 200 in every row, so a failure
    // happens while the file is being fetched.
    int status;
    int32_t result;
    QByteArray target; // the target's content afterwards
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class FileTransfer : public NetJobs, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileTransfer, OnlyACompleteReplyReplacesTheTargetAndNoPartialFileStays) {
    const FileCase& c = GetParam();
    SetRoutes({{"www.files.test/file",
                QJsonObject{{"status", c.status}, {"head_status", 200}, {"body", "new content"}}}});
    const QString target = downloads_ + "/file.bin";
    {
        // The target exists beforehand, which shows whether a failed transfer leaves the earlier
        // content in place.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    TXNetWrapper* job = NewJob(0);
    job->Data()->Files()->AddFile(Url("files", "/file"), target, QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, c.result);
    EXPECT_EQ(Contents(target), c.target);
    // The reply is collected under this name beside the target. It must be gone after a failure as
    // well as after a success.
    EXPECT_FALSE(QFile::exists(target + ".~tmp"));
    // The wait is separate because the job's end event does not show that the dialog has been told
    // too.
    ASSERT_TRUE(PumpUntil(
        [&] { return static_cast<TXRecordingNetDialog*>(job->Dialog())->DoneCalls == 1; }));
    auto* dialog = static_cast<TXRecordingNetDialog*>(job->Dialog());
    EXPECT_EQ(dialog->DoneSuccess, c.result == 0);
    // The text is the message loaded in SetUpTestSuite with the target in place of %s. On success
    // it is empty.
    EXPECT_EQ(dialog->DoneText, c.result == 0 ? QString() : "Could not save " + target + ".");
    EXPECT_EQ(dialog->CurrentFile, target);
}

// For 404 and 500 the result is 30 with the old content kept, not the 1000 of a job that finds no
// file to fetch.
INSTANTIATE_TEST_SUITE_P(Statuses, FileTransfer,
                         ::testing::Values(FileCase{"ok", 200, 0, "new content"},
                                           FileCase{"notFound", 404, 30, "old content"},
                                           FileCase{"serverError", 500, 30, "old content"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The job's progress is bound to the application's engine, as in the program.
TEST_F(NetJobs, ATransferReachesTheMainThreadOnlyThroughTheEngineAndSynchronousCalls) {
    // The application object may exist already. It is shut down at the end only if this test
    // created it, so that other users do not lose it.
    const bool ownsCoreApp = XCore::KWCoreApp() == nullptr;
    XCore::StartupCoreApp();
    testing_support::ThreadRuleRecorder recorder;
    SetRoutes({{"www.files.test/big", Route(200, QString(256 * 1024, u'x'))}});
    TXNetWrapper* job = NewJob(0);
    job->Data()->Files()->AddFile(Url("files", "/big"), downloads_ + "/big.bin", QString());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, 0);
    const auto& calledOn = static_cast<TXRecordingNetDialog*>(job->Dialog())->CalledOn;
    // This check is needed for the next one to mean anything: with no calls recorded, two empty
    // lists would compare equal.
    EXPECT_FALSE(calledOn.empty());
    // The list is compared with one of the same length that holds the main thread's id throughout,
    // so one call from another thread fails the test. The reference points into the job's dialog
    // and must not be used after the engine is reset.
    EXPECT_EQ(calledOn, std::vector<uint32_t>(calledOn.size(), host::MainThreadId()));
    EXPECT_TRUE(recorder.Breaches().empty());
    // The job's progress leaves the application's engine with the job.
    engine_.reset();
    if (ownsCoreApp)
        XCore::ShutdownCoreApp();
}

TEST_F(NetJobs, CancellingASlowTransferEndsWith1AndLeavesTheTargetAlone) {
    SetRoutes({{"www.files.test/slow", QJsonObject{{"status", 200}, {"slow", 400}}}});
    const QString target = downloads_ + "/slow.bin";
    TXNetWrapper* job = NewJob(0);
    job->Data()->Files()->AddFile(Url("files", "/slow"), target, QString());
    job->Start();
    // The size of a missing file is 0, so this waits until the first bytes are on disk. The
    // cancellation then meets a transfer in progress, with a partial file to remove.
    ASSERT_TRUE(PumpUntil([&] { return QFile(target + ".~tmp").size() > 0; }, 10000));
    job->ExecuteIntCommand(nullptr, 0, XCore::xhtNone, QString(), ncTerminate, QString());
    // Well before the 20 s the reply would take.
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 5000));
    EXPECT_EQ(job->ResultCode, XCore::xecTerminated);
    // No target existed before, so none may appear. The part already received counts for nothing.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + ".~tmp"));
}

TEST_F(NetJobs, ADownloadGoesIntoTheDownloadFolderBesideAFileOfTheSameName) {
    SetRoutes({{"www.files.test/report.txt", Route(200, "fresh")}});
    {
        // A file of the user's already has the name that the download would get.
        QFile old(downloads_ + "/report.txt");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("mine");
    }
    // DownloadFile makes its own wrapper and the test holds no pointer to it, so the result is
    // read from events_. The folders in the given name are dropped, which leaves report.txt.
    engine_->DownloadFile(TXNetWrapperEvent(&events_, &Events::Done), Url("files", "/report.txt"),
                          "../../elsewhere/report.txt", QString(), 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 15000));
    EXPECT_EQ(events_.lastResult, 0);
    EXPECT_EQ(Contents(downloads_ + "/report.txt"), "mine");
    // Since report.txt is taken, a number goes before the extension and the new content lands in
    // report1.txt.
    EXPECT_EQ(Contents(downloads_ + "/report1.txt"), "fresh");
    EXPECT_FALSE(QDir(LoopbackHttps::Folder() + "/elsewhere").exists());
}

TEST_F(NetJobs, AFileThatAppearsDuringADownloadIsNotReplaced) {
    // The slow reply leaves time to create the other file while the transfer is still running.
    SetRoutes({{"www.files.test/late.txt", QJsonObject{{"status", 200}, {"slow", 20}}}});
    engine_->DownloadFile(TXNetWrapperEvent(&events_, &Events::Done), Url("files", "/late.txt"),
                          "late.txt", QString(), 0, 0);
    // Once the partial file exists the download has begun with late.txt still free. The clash is
    // therefore created after the start and must be noticed when the finished file gets its name.
    ASSERT_TRUE(PumpUntil([&] { return QFile::exists(downloads_ + "/late.txt.~tmp"); }, 10000));
    {
        QFile mine(downloads_ + "/late.txt");
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 15000));
    EXPECT_EQ(events_.lastResult, 0);
    EXPECT_EQ(Contents(downloads_ + "/late.txt"), "mine");
    // The whole reply of 20 KiB is there under the second name, so the clash costs neither file.
    EXPECT_EQ(QFileInfo(downloads_ + "/late1.txt").size(), 20 * 1024);
    EXPECT_FALSE(QFile::exists(downloads_ + "/late.txt.~tmp"));
}

// Script jobs.

TEST_F(NetJobs, NothingForThisClientEndsQuietlyWithoutAskingTheNextServer) {
    // Status 2 is an answer and not a failure. The second server has a list ready, so being asked
    // would show in the log.
    SetRoutes({{"www.one.test/news.cgi", Route(200, ScriptReply(2))},
               {"www.two.test/news.cgi", Route(200, ScriptReply(1, "<toc></toc>"))}});
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    TXNetWrapper* job = NewScriptJob({"one", "two"}, servers.get());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, XCore::xecRefused);
    EXPECT_EQ(Log(), QStringList({"POST www.one.test/news.cgi"}));
}

// The log gives the full order of attempts: the news script on each of the caller's servers, then
// the server list script on the built-in server, then the same script on the caller's servers.
TEST_F(NetJobs, EveryServerAndTheServerListFailingEndsWith1000) {
    SetRoutes({});
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    TXNetWrapper* job = NewScriptJob({"one", "two"}, servers.get());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, XCore::xecNetwork);
    EXPECT_EQ(Log(), QStringList({"POST www.one.test/news.cgi", "POST www.two.test/news.cgi",
                                  "POST www.list.test/kvt/servers.cgi",
                                  "POST www.one.test/kvt/servers.cgi",
                                  "POST www.two.test/kvt/servers.cgi"}));
    // A failed search must leave the caller's list as it was, with both servers and no change
    // marked.
    EXPECT_FALSE(servers->Changed());
    EXPECT_EQ(servers->Count(), 2);
}

TEST_F(NetJobs, AFetchedServerListIsTriedAndServesTheCallerAfterwards) {
    host::Owned<TXServerCollection> fresh(host::Construct<TXServerCollection>());
    // The list that will be served names a host the caller does not know, so a request to it can
    // come only from the fetched list.
    fresh->AddServer(Domain("three"));
    QByteArray list;
    // The list is saved as XML and becomes the data part of a script reply with status 1.
    ASSERT_TRUE(XCore::SaveObjectToXMLText(fresh.get(), false, list));
    SetRoutes({{"www.list.test/kvt/servers.cgi", Route(200, ScriptReply(1, list))},
               {"www.three.test/news.cgi",
                Route(200, ScriptReply(1, "<toc>\r\n<toc_item name=\"hello\">\r\nno payload\r\n"
                                          "</toc_item>\r\n</toc>"))}});
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    TXNetWrapper* job = NewScriptJob({"one"}, servers.get());
    ASSERT_TRUE(Run(job));
    EXPECT_EQ(job->ResultCode, 0);
    EXPECT_EQ(Log(),
              QStringList({"POST www.one.test/news.cgi", "POST www.list.test/kvt/servers.cgi",
                           "POST www.three.test/news.cgi"}));
    // The fetched list replaces the caller's servers instead of adding to them: "one" is gone and
    // "three" is the single entry, marked as changed.
    ASSERT_EQ(servers->Count(), 1);
    EXPECT_EQ(servers->Items(0)->Domain(), Domain("three"));
    EXPECT_TRUE(servers->Changed());
    ASSERT_EQ(job->Data()->Toc()->Count(), 1);
    EXPECT_EQ(job->Data()->CurrentServer, "https://www." + Domain("three"));
}

// The news request.

TEST_F(NetJobs, TheNewsRequestPostsTheProgramsFieldsToTheNewsScriptAndReadsTheList) {
    host::Owned<TXTocCollection> served(host::Construct<TXTocCollection>());
    served->Add()->SetName("first");
    served->Add()->SetName("second");
    // Only the second server has a route, so the first request fails and the job has to move on to
    // get its list.
    SetRoutes({{"www.two.test/kvt/news.cgi", RawRoute(200, NewsReply(served.get()))}});
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    servers->AddServer(Domain("one"));
    servers->AddServer(Domain("two"));
    host::Owned<TXAppClientService> client(host::Construct<TXAppClientService>());
    client->AppKey = "kvt";
    client->ReleaseKey = "kw";
    TXNetWrapper* job = StartTocRequest(engine_.get(), servers.get(), client.get(),
                                        TXNetWrapperEvent(&events_, &Events::Done), "w7",
                                        njHasDialog | njCloseWhenDone);
    ASSERT_NE(job, nullptr);
    // The cast relies on DownloadDialogClass, which SetUp sets to the recording dialog.
    auto* dialog = static_cast<TXRecordingNetDialog*>(job->Dialog());
    ASSERT_NE(dialog, nullptr);
    // The job has started but its messages are handled only while the loop is pumped. Marking the
    // dialog as shown before that keeps the finished job for the checks below.
    dialog->Shown = true;
    // One element proves that the dialog was started once, and with the same flags as were given
    // to the request.
    EXPECT_EQ(dialog->Starts, QList<uint32_t>{njHasDialog | njCloseWhenDone});
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 15000));
    EXPECT_EQ(job->ResultCode, 0);
    EXPECT_EQ(Log(),
              QStringList({"POST www.one.test/kvt/news.cgi", "POST www.two.test/kvt/news.cgi"}));
    TXInternetDataFiler* data = job->Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->DataFlags, dfIntoMemory | dfScriptMode);
    ASSERT_NE(data->Toc(), nullptr);
    ASSERT_EQ(data->Toc()->Count(), 2);
    EXPECT_EQ(data->Toc()->Items(1)->GetName(), "second");
    // Only the leading fields are compared, so the request may send further ones after them.
    EXPECT_EQ(data->FirstFields.mid(0, 3), QStringList({"app=kvt", "release=kw", "cgi=toc"}));
    // The service has no clients, so ids is the fallback "xx" and has nothing to do with the
    // release key "kw".
    EXPECT_EQ(data->SecondFields.mid(0, 3), QStringList({"app=kvt", "release=kw", "ids=xx"}));
    // The text "w7" given to StartTocRequest is sent last, behind any fields in between.
    EXPECT_EQ(data->SecondFields.last(), "idw=w7");
}

TEST_F(NetJobs, AnEntryThatCannotBeReadLeavesTheRestOfTheList) {
    host::Owned<TXTocCollection> served(host::Construct<TXTocCollection>());
    served->Add()->SetName("good");
    QByteArray reply = NewsReply(served.get());
    const QByteArray broken =
        "<toc_item name=\"broken\">\r\n<bin>XXFQY broken</bin>\r\n</toc_item>";
    // The unreadable entry is put in front of the good one, so the reader has to get past it to
    // reach "good".
    reply.insert(reply.indexOf("<toc_item"), broken);
    SetRoutes({{"www.one.test/kvt/news.cgi", RawRoute(200, reply)}});
    host::Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    servers->AddServer(Domain("one"));
    TXNetWrapper* job =
        StartTocRequest(engine_.get(), servers.get(), nullptr,
                        TXNetWrapperEvent(&events_, &Events::Done), QString(), njHasDialog);
    ASSERT_NE(job, nullptr);
    static_cast<TXRecordingNetDialog*>(job->Dialog())->Shown = true;
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 15000));
    EXPECT_EQ(job->ResultCode, 0);
    // The unreadable entry still takes a place in the list, which is why "good" is found at index
    // 1 and the count is 2.
    ASSERT_EQ(job->Data()->Toc()->Count(), 2);
    EXPECT_EQ(job->Data()->Toc()->Items(1)->GetName(), "good");
}

TEST_F(NetJobs, ANewsRequestWithoutServersOrDialogAsksTheBuiltInServerList) {
    SetRoutes({});
    TXNetWrapper* job = StartTocRequest(engine_.get(), nullptr, nullptr,
                                        TXNetWrapperEvent(&events_, &Events::Done), QString(), 0);
    ASSERT_NE(job, nullptr);
    // Without njHasDialog there is no dialog to keep the job after its end. It is looked at here,
    // before the loop is pumped, and the result is later taken from the event.
    EXPECT_EQ(job->Dialog(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 1; }, 15000));
    EXPECT_EQ(events_.lastResult, XCore::xecNetwork);
    // With no servers given there is no news script to ask, so the search begins at the built-in
    // server list and ends when that fails.
    EXPECT_EQ(Log(), QStringList({"POST www.list.test/kvt/servers.cgi"}));
}

// Downloads of news entries.

struct ExeFolder {
    // Stands in for the program's own folder macro. If a target named by a server were expanded,
    // the file would go to this folder and be missing from the download folder.
    QString Expand(const QString& text) {
        return QString(text).replace("<exe>", "/usr/lib/corvello");
    }
};

TEST_F(NetJobs, AServerNamedTargetLandsInTheDownloadFolderBesideWhatIsThere) {
    SetRoutes({{"www.files.test/x.txt", Route(200, "fresh")}});
    ExeFolder exe;
    const XCore::TXPathMacroFunction macro(&exe, &ExeFolder::Expand);
    XCore::RegisterPathMacro(macro);
    host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    TXTocItem* entry = entries->Add();
    // One target uses the macro and the other a parent folder. Both come down to x.txt, so the
    // second also has to avoid the first.
    for (const QString& file : {QStringLiteral("<exe>/x.txt"), QStringLiteral("../x.txt")}) {
        TXTocActionItem* action = entry->Actions()->Add();
        action->SetHit(XCore::xhtDownload);
        action->Argument()->SetText(9, "<url>" + Url("files", "/x.txt") + "</url><file>" + file +
                                           "</file>");
        RunTocAction(action, 9);
        ASSERT_TRUE(StartTocDownload(engine_.get(), action, CurrentRequestFacts()));
    }
    // The macro refers to the local exe object and must be taken out before that object goes.
    XCore::UnregisterPathMacro(macro);
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 2; }, 15000));
    EXPECT_EQ(events_.lastResult, 0);
    // The listing checks both downloads at once, whichever ends first, while lastResult tells
    // about the later one alone.
    EXPECT_EQ(QDir(downloads_).entryList(QDir::Files), QStringList({"x.txt", "x1.txt"}));
    EXPECT_EQ(Contents(downloads_ + "/x1.txt"), "fresh");
}

// The engine.

TEST_F(NetJobs, FinishedJobsAreFreedOnlyOnceTheirDialogIsHidden) {
    SetRoutes({{"www.files.test/a", Route(200, "a")}});
    TXNetWrapper* shown = NewJob(dfIntoMemory);
    TXNetWrapper* hidden = NewJob(dfIntoMemory);
    // NewJob marks each dialog as shown. Taking that back makes this the job that the engine may
    // free at its end.
    static_cast<TXRecordingNetDialog*>(hidden->Dialog())->Shown = false;
    shown->Data()->Files()->AddFile(Url("files", "/a"), QString(), QString());
    hidden->Data()->Files()->AddFile(Url("files", "/a"), QString(), QString());
    shown->Start();
    hidden->Start();
    // A count of 1 means the hidden job is already freed, so its pointer must not be used from
    // here on.
    ASSERT_TRUE(PumpUntil([&] { return engine_->WrapperCount() == 1 && shown->Finished(); }));
    EXPECT_EQ(engine_->Wrappers(0), shown);
    // Another job's message frees nothing that is still shown.
    engine_->OwnWindow()->PostMessage(WM_NETJOBDONE);
    // The condition never holds, so this simply runs the loop for 100 ms and lets the posted
    // message be handled.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(engine_->WrapperCount(), 1);
    // Closing the dialog hands the wrapper back to the engine.
    static_cast<TXRecordingNetDialog*>(shown->Dialog())->Shown = false;
    // The request does not have to free the wrapper at once, so the loop is pumped until the count
    // is 0. After that the pointer is no longer valid.
    shown->ExecuteIntCommand(nullptr, 0, XCore::xhtNone, QString(), ncFreeWhenFinished, QString());
    EXPECT_TRUE(PumpUntil([&] { return engine_->WrapperCount() == 0; }));
}

TEST_F(NetJobs, ActivationAndDeactivationFireOnceForOverlappingJobs) {
    SetRoutes({{"www.files.test/slow", QJsonObject{{"status", 200}, {"slow", 400}}},
               {"www.files.test/a", Route(200, "a")}});
    TXNetWrapper* slow = NewJob(dfIntoMemory);
    TXNetWrapper* quick = NewJob(dfIntoMemory);
    slow->Data()->Files()->AddFile(Url("files", "/slow"), QString(), QString());
    quick->Data()->Files()->AddFile(Url("files", "/a"), QString(), QString());
    slow->Start();
    // The slow job must be running before the quick one starts, or the two would not overlap.
    ASSERT_TRUE(PumpUntil([&] { return engine_->RunningJobs() == 1; }));
    // Run returns at the first end event. The slow reply takes far longer, so that event belongs
    // to the quick job.
    ASSERT_TRUE(Run(quick));
    // One job is still running, so the end of the quick one must not count as the engine going
    // idle.
    EXPECT_EQ(events_.deactivated, 0);
    slow->ExecuteIntCommand(nullptr, 0, XCore::xhtNone, QString(), ncTerminate, QString());
    // A cancelled job raises the completion event too, which makes two in all.
    ASSERT_TRUE(PumpUntil([&] { return events_.done == 2; }));
    EXPECT_EQ(events_.activated, 1);
    EXPECT_EQ(events_.deactivated, 1);
    EXPECT_EQ(engine_->RunningJobs(), 0);
}

TEST_F(NetJobs, DestroyingTheEngineDuringARunningJobReturns) {
    SetRoutes({{"www.files.test/slow", QJsonObject{{"status", 200}, {"slow", 400}}}});
    TXNetWrapper* job = NewJob(dfIntoMemory);
    job->Data()->Files()->AddFile(Url("files", "/slow"), QString(), QString());
    job->Start();
    // The request in the log shows that the server has it and the job is in the middle of its
    // transfer when the engine goes.
    ASSERT_TRUE(PumpUntil([&] { return Log().contains("GET www.files.test/slow"); }, 10000));
    engine_.reset(); // must not wait for the 20 s the reply would take, nor deadlock
    // The loop runs on for a moment so that a message left behind by the job would be delivered
    // and show up in the count.
    PumpUntil([] { return false; }, 100);
    // A job that ends with its engine must not report to handlers that may be gone by then.
    EXPECT_EQ(events_.done, 0);
}

// Names of downloaded files.

struct NameCase {
    const char* name;
    QString given;
    QString base;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadNames : public ::testing::TestWithParam<NameCase> {};

// The function is called directly, without server or engine, since it works on the text alone.
TEST_P(DownloadNames, OnlyACleanedBaseNameIsKept) {
    EXPECT_EQ(DownloadBaseName(GetParam().given), GetParam().base);
}

// Backslashes separate folders just as slashes do, so the Windows path gives setup.exe. A leading
// dot is removed, which turns .profile into profile, and each control character becomes an
// underscore. When nothing usable remains, as for "../.." or an empty name, the result is
// "download".
INSTANTIATE_TEST_SUITE_P(Names, DownloadNames,
                         ::testing::Values(NameCase{"plain", "photo.jpg", "photo.jpg"},
                                           NameCase{"path", "/usr/bin/tool", "tool"},
                                           NameCase{"windowsPath", "..\\..\\setup.exe",
                                                    "setup.exe"},
                                           NameCase{"parents", "../..", "download"},
                                           NameCase{"hidden", "docs/.profile", "profile"},
                                           NameCase{"controls", "a\nb\x01.txt", "a_b_.txt"},
                                           NameCase{"empty", "", "download"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

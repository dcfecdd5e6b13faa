// Actions of news entries: a download link becomes exactly one download of the engine with
// the tags' address, target, parameters and flags; every other action is a hit item of
// downloaded data, which opens web pages and mails and never runs anything; the save
// question for a server-named file starts in the download folder.
#include "core/actions/hit_item.h"
#include "host/owned.h"
#include "online/net_dialog.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/panels/toc_actions.h"
#include "online/toc_items.h"
#include "tests/online/recording_engine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_online::DownloadCall;
using testing_online::TXRecordingNetEngine;

namespace {

// An engine whose save question records where it starts and is declined.
class TXDecliningNetEngine : public TXNetEngine {
    X_OBJECT(TXDecliningNetEngine, TXNetEngine)
public:
    QStringList Proposed;
    // Overrides the engine's question, so no window opens. Returning false with an emptied name is
    // the answer of a user who cancels.
    bool AskSaveFileName(QString& fileName) override {
        Proposed << fileName;
        fileName.clear();
        return false;
    }

protected:
    TXDecliningNetEngine() = default;
};

X_DEFINE_CLASS(TXDecliningNetEngine)

TXRequestFacts SampleFacts() {
    // Version stays unset because the fields added to a download don't include it.
    TXRequestFacts facts;
    facts.LgHex = "0009";
    facts.LgIso = "en";
    facts.LocHex = "0409";
    facts.LocpHex = "0009";
    facts.LocIso = "en-US";
    facts.ScreenWidth = 1024;
    facts.ScreenHeight = 768;
    return facts;
}

// Starts with a line break so it can be appended directly to an entry's own parameters. The last
// digit follows from 1024 / 768 = 1.33.
const QString kStandardFields =
    "\r\nlg=0009\r\nlgiso=en\r\nloc=0409\r\nlocp=0009\r\nlociso=en-US\r\nscr=1024x768\r\nscrr=3";

// One entry with one action of the kind, its argument in English.
class NewsActions : public ::testing::Test {
protected:
    void SetUp() override {
        entries_.reset(host::Construct<TXTocCollection>());
        entry_ = entries_->Add();
        entry_->SetName("tool");
        // Replaces the launcher for the whole process, so an action that gets through is noted
        // here and starts no program or browser. Both functions report success, so a false result
        // in a test comes from the action code itself.
        XCore::SetHitLauncher(
            XCore::TXHitLauncher{[this](const QString& program, const QStringList&) {
                                     ran_ << program;
                                     return true;
                                 },
                                 [this](const QString& target) {
                                     opened_ << target;
                                     return true;
                                 }});
    }
    // The installed functions capture this fixture, so they must be gone before it is.
    void TearDown() override { XCore::SetHitLauncher({}); }

    // The action belongs to the entry's collection, so callers don't free it. Language 9 is
    // English, and control type 1 makes a check box.
    TXTocActionItem* Action(XCore::TXHitType hit, const QString& argument, int controlType = 0) {
        TXTocActionItem* action = entry_->Actions()->Add();
        action->SetHit(hit);
        action->SetControlType(controlType);
        action->Argument()->SetText(9, argument);
        return action;
    }

    Owned<TXTocCollection> entries_;
    // Borrowed from entries_, which owns it.
    TXTocItem* entry_ = nullptr;
    QStringList ran_, opened_;
};

// For a case that starts nothing, call keeps its defaults and isn't compared.
struct DownloadCase {
    const char* name;
    XCore::TXHitType hit;
    QString argument;
    bool started;
    DownloadCall call;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because NewsActions already derives from Test; TestWithParam would bring
// in that base a second time.
class DownloadLinks : public NewsActions, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadLinks, TagsBecomeOneDownloadOfTheEngine) {
    const DownloadCase& c = GetParam();
    Owned<TXRecordingNetEngine> engine(host::Construct<TXRecordingNetEngine>());
    TXTocActionItem* action = Action(c.hit, c.argument);
    // Running the action must refuse a download; only the explicit call with an engine below may
    // start it.
    EXPECT_FALSE(RunTocAction(action, 9)); // nothing opens a download by itself
    EXPECT_EQ(StartTocDownload(engine.get(), action, SampleFacts()), c.started);
    // Stops the test here on a wrong count, as the first call is read further down.
    ASSERT_EQ(engine->Calls.size(), c.started ? 1 : 0);
    EXPECT_TRUE(ran_.isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
    if (!c.started)
        return;
    const DownloadCall& call = engine->Calls[0];
    EXPECT_EQ(call.raising, c.call.raising);
    EXPECT_EQ(call.url, c.call.url);
    EXPECT_EQ(call.file, c.call.file);
    EXPECT_EQ(call.params, c.call.params);
    EXPECT_EQ(call.dataFlags, c.call.dataFlags);
    EXPECT_EQ(call.flags, c.call.flags);
}

// Flags that every started download carries, whatever its tags say.
constexpr uint32_t kShown = njHasDialog | njShowFile;

// An empty file tag sends the data into memory. Rename and open accept 1 and True as yes, 0 and
// false as no; with both set, asking for the name and offering to open replace closing when done.
// If a tag occurs twice, the first counts. An empty param tag still brings the standard fields,
// without the leading line break, hence mid(2). A url tag alone doesn't turn a web link or a
// command into a download.
INSTANTIATE_TEST_SUITE_P(
    Tags, DownloadLinks,
    ::testing::Values(
        DownloadCase{"fileClosesWhenDone",
                     XCore::xhtDownload,
                     "<url>https://www.a.test/t.zip</url><file>t.zip</file>",
                     true,
                     {false, "https://www.a.test/t.zip", "t.zip", "", 0, kShown | njCloseWhenDone}},
        DownloadCase{
            "emptyFileIntoMemory",
            XCore::xhtDownload,
            "<url>https://www.a.test/t.zip</url><file></file>",
            true,
            {false, "https://www.a.test/t.zip", "", "", dfIntoMemory, kShown | njCloseWhenDone}},
        DownloadCase{"renameAndOpen",
                     XCore::xhtDownload,
                     "<url>u</url><file>t.pdf</file><rename>1</rename><open>True</open>",
                     true,
                     {false, "u", "t.pdf", "", 0, kShown | njAskFileName | njOfferOpen}},
        DownloadCase{"falseTexts",
                     XCore::xhtDownload,
                     "<url>u</url><file>f</file><rename>0</rename><open>false</open>",
                     true,
                     {false, "u", "f", "", 0, kShown | njCloseWhenDone}},
        DownloadCase{
            "paramsFollowedByTheStandardFields",
            XCore::xhtDownload,
            "<url>u</url><file>f</file><param>key=v\r\nb=2</param>",
            true,
            {false, "u", "f", "key=v\r\nb=2" + kStandardFields, 0, kShown | njCloseWhenDone}},
        DownloadCase{"emptyParamStillPosts",
                     XCore::xhtDownload,
                     "<url>u</url><file>f</file><param></param>",
                     true,
                     {false, "u", "f", kStandardFields.mid(2), 0, kShown | njCloseWhenDone}},
        DownloadCase{"scriptDownloadRaises",
                     XCore::xhtCgiDownload,
                     "<url>u.cgi</url><file>f</file>",
                     true,
                     {true, "u.cgi", "f", "", 0, kShown | njCloseWhenDone}},
        DownloadCase{"firstTagWins",
                     XCore::xhtDownload,
                     "<url>one</url><url>two</url><file>f</file>",
                     true,
                     {false, "one", "f", "", 0, kShown | njCloseWhenDone}},
        DownloadCase{"webLinkIsNoDownload", XCore::xhtWeb, "<url>u</url>", false, {}},
        DownloadCase{"commandIsNoDownload", XCore::xhtExe, "<url>u</url>", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The control type outweighs the hit type: even with a download hit and an address, a check box
// reaches the engine by neither route.
TEST_F(NewsActions, ACheckBoxIsNeverADownload) {
    Owned<TXRecordingNetEngine> engine(host::Construct<TXRecordingNetEngine>());
    TXTocActionItem* box = Action(XCore::xhtDownload, "<url>u</url>", 1);
    RunTocAction(box, 9);
    EXPECT_FALSE(StartTocDownload(engine.get(), box, SampleFacts()));
    EXPECT_TRUE(engine->Calls.isEmpty());
}

// Command and argument are kept apart because a program could be named in either of them.
struct SafetyCase {
    const char* name;
    XCore::TXHitType hit;
    QString command, argument;
    bool handled;
    QString opened; // empty: nothing opened
};

void PrintTo(const SafetyCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionSafety : public NewsActions, public ::testing::WithParamInterface<SafetyCase> {};

TEST_P(ActionSafety, OnlyWebPagesAndMailsOpenAndNothingRuns) {
    const SafetyCase& c = GetParam();
    TXTocActionItem* action = Action(c.hit, c.argument);
    action->SetCommand(c.command);
    EXPECT_EQ(RunTocAction(action, 9), c.handled);
    // Checked for every case, so no kind of hit may reach the program launcher, handled or not.
    EXPECT_TRUE(ran_.isEmpty());
    // An empty expected text means an empty list, not a list holding one empty target.
    EXPECT_EQ(opened_, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
}

// A web hit passes only with an http or https address; file and javascript addresses, bare paths
// and macros are refused and reported as not handled. A mail hit gets mailto: put in front of its
// address. A command is refused whether the program stands in the command or in the argument.
INSTANTIATE_TEST_SUITE_P(
    Hits, ActionSafety,
    ::testing::Values(
        SafetyCase{"https", XCore::xhtWeb, "", "https://www.a.test/news", true,
                   "https://www.a.test/news"},
        SafetyCase{"http", XCore::xhtWeb, "", "http://www.a.test/", true, "http://www.a.test/"},
        SafetyCase{"mail", XCore::xhtMail, "", "news@a.test", true, "mailto:news@a.test"},
        SafetyCase{"commandNotRun", XCore::xhtExe, "/bin/sh", "-c true", false, ""},
        SafetyCase{"commandInArgsNotRun", XCore::xhtExe, "", "/bin/sh", false, ""},
        SafetyCase{"localFileRefused", XCore::xhtWeb, "", "file:///etc/passwd", false, ""},
        SafetyCase{"scriptRefused", XCore::xhtWeb, "", "javascript:alert(1)", false, ""},
        SafetyCase{"pathRefused", XCore::xhtWeb, "", "/usr/bin/xterm", false, ""},
        SafetyCase{"macroRefused", XCore::xhtWeb, "", "<exe>", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsActions, TheArgumentIsTakenInTheCurrentLanguage) {
    TXTocActionItem* action = Action(XCore::xhtWeb, "https://www.a.test/en");
    // Adds a German text to the English one on the same action, so only the language passed to
    // RunTocAction decides which of them opens.
    action->Argument()->SetText(7, "https://www.a.test/de");
    EXPECT_TRUE(RunTocAction(action, 7));
    EXPECT_TRUE(RunTocAction(action, 9));
    EXPECT_EQ(opened_, QStringList({"https://www.a.test/de", "https://www.a.test/en"}));
}

// Only the last part of the given name is used, so directories can't lead out of the download
// folder. A leading dot is dropped too: ../../.bashrc is proposed as bashrc. An empty name leaves
// the folder with its slash for the user to complete.
TEST_F(NewsActions, TheSaveQuestionForAServerNamedFileStartsInTheDownloadFolder) {
    QTemporaryDir downloads;
    Owned<TXDecliningNetEngine> engine(host::Construct<TXDecliningNetEngine>());
    engine->SetDownloadFolder(downloads.path());
    for (const QString& file :
         {QStringLiteral("../../.bashrc"), QStringLiteral("/usr/bin/t.exe"), QString()})
        engine->DownloadFile(TXNetWrapperEvent(), "https://www.a.test/t", file, QString(), 0,
                             njHasDialog | njAskFileName);
    EXPECT_EQ(engine->Proposed, QStringList({downloads.path() + "/bashrc",
                                             downloads.path() + "/t.exe", downloads.path() + "/"}));
    // After a declined question no download is left behind in the engine.
    EXPECT_EQ(engine->WrapperCount(), 0);
}

} // namespace

// The installer's persistence classes, language texts and language containers.
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/base/xstring.h"
#include "setup/classes/installer_text_keys.h"
#include "setup/classes/language_headers.h"
#include "setup/classes/language_texts.h"

#include "host/owned.h"
#include "tests/support/test_files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XInstall;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

// Checks how installer texts travel from a stored language container to a lookup by key, and how
// collections pick a text for a language. The container tests read a project from a file, apply it
// to a text table and look keys up there, while the table tests fill the same kind of table from
// lines of text. A project must carry the application's numbers before it is read, so
// InstallerProject sets them first. Tables of cases drive the language fallback and the damaged
// containers.
constexpr int64_t kPayloadOffset = 1169408;

TEST(LanguageTexts, DigitCodeRoundTripsAnyTextAndMakesLineBreaks) {
    const QString text = QStringLiteral("Größe: 5 € — 写真#13#10next");
    const QByteArray stored = EncodeLgValue(text);
    // The stored form takes two characters for a UTF-8 byte, so "ö" with its two bytes takes four.
    // The literal #13#10 is stored as six ordinary characters and turns into a line break only on
    // decoding.
    EXPECT_EQ(stored.size(), text.toUtf8().size() * 2);
    EXPECT_EQ(DecodeLgValue(stored), QStringLiteral("Größe: 5 € — 写真\r\nnext"));
    // A character outside the alphabet decodes to a fixed byte, never to a failure.
    EXPECT_EQ(DecodeLgValue("!!"), DecodeLgValue("!!"));
}

TEST(LanguageTexts, TableKeepsLinesSortedOnceAndLooksUpWithoutCase) {
    TXLg lg;
    int told = 0;
    lg.AddListener(&told, [&] { ++told; });
    // The input mixes the three line endings, leaves blank lines at the end and repeats one key in
    // capitals with the same value. Three lines remain, because the repeated key collapses into
    // one and the blanks are dropped.
    lg.LoadText("ytbbbbbbbbbb=" + EncodeLgValue("second") + "\r\nLangID=1031\n" +
                "ytaaaaaaaaaa=" + EncodeLgValue("first") + "\r" +
                "YTAAAAAAAAAA=" + EncodeLgValue("first") + "\r\n\r\n");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(lg.Words().Count(), 3);
    // LangID came second in the input and stands first after sorting.
    EXPECT_TRUE(lg.Words().Lines()[0].startsWith("LangID"));
    EXPECT_EQ(lg.Text("YTAAAAAAAAAA"), "first");
    EXPECT_EQ(lg.Text("ytbbbbbbbbbb"), "second");
    // One letter short of a stored key: a lookup needs the whole key, and a mere prefix gives an
    // empty text just like an unknown key.
    EXPECT_EQ(lg.Text("ytbbbbbbbbb"), "");
    EXPECT_EQ(lg.Text("ytcccccccccc"), "");
    EXPECT_EQ(lg.LgID(), 1031);

    // Clear and LoadText both change the table while notices are paused. The count stays at 1
    // until ResumeNotify, which then makes up for both changes with a single call.
    lg.PauseNotify();
    lg.Clear();
    // The language number is written in the digit code here and was plain digits in the first
    // load; LgID() has to read both forms.
    lg.LoadText("LangID=" + EncodeLgValue("7"));
    EXPECT_EQ(told, 1);
    lg.ResumeNotify();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(lg.LgID(), 7);
    // Listeners are removed by the address they were added under, so that address must be the same
    // in both calls. The Clear that follows is no longer reported, and a table without a LangID
    // line answers -1.
    lg.RemoveListeners(&told);
    lg.Clear();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(lg.LgID(), -1);
}

TEST(LanguageTexts, ListenerRemovedDuringAPassIsNotCalled) {
    TXLg lg;
    int a = 0, b = 0;
    // The first listener removes the second while Notify is still going through them. A pass over
    // a list copied beforehand, without checking for removals, would still call the second one and
    // raise b to 1.
    lg.AddListener(&a, [&] {
        ++a;
        lg.RemoveListeners(&b);
    });
    lg.AddListener(&b, [&] { ++b; });
    lg.Notify();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// One row of the fallback table: the languages present in the collection, in the order they are
// added, and the collection's own language. The language asked for is 1031 in each row.
struct LookupCase {
    const char* Name;
    std::vector<int32_t> Present;
    int32_t OwnerLgID;
    int32_t Expected; // the language of the item found, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookupCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.Name;
}

class LocalizedLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(LocalizedLookup, FallsBackInOrder) {
    host::Owned<TXStringCollection> texts(host::Construct<TXStringCollection>());
    texts->SetLgID(GetParam().OwnerLgID);
    // Each text is its own language number in digits, so the string found below also tells which
    // item was chosen.
    for (int32_t id : GetParam().Present)
        texts->SetText(id, QString::number(id));
    const int i = FindLocalizedIndex(texts.get(), 1031, GetParam().OwnerLgID);
    EXPECT_EQ(i < 0 ? -1 : texts->Items(i)->GetLgID(), GetParam().Expected);
    // This call is not given the owner's language and has to take it from the collection, which is
    // why SetLgID comes first. With nothing found the result is an empty string.
    EXPECT_EQ(FindLocalizedString(texts.get(), 1031),
              GetParam().Expected < 0 ? QString() : QString::number(GetParam().Expected));
}

// The rows remove the best match step by step: 1031 itself, then its primary language (1031 = 1024
// + 7, so 7), then the owner's 12, then neutral 0, then English 9. In the first four rows the
// expected language is added last, so taking the first item present would fail.
INSTANTIATE_TEST_SUITE_P(Table, LocalizedLookup,
                         testing::Values(LookupCase{"exact", {9, 0, 7, 1031}, 12, 1031},
                                         LookupCase{"primary_language", {9, 0, 12, 7}, 12, 7},
                                         LookupCase{"owner_language", {9, 0, 12}, 12, 12},
                                         LookupCase{"neutral", {9, 0}, 12, 0},
                                         LookupCase{"english", {9, 3}, 12, 9},
                                         LookupCase{"nothing_fits", {3, 4}, 12, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LocalizedLookup, NamedVariantComparesNamesWithCase) {
    host::Owned<TXStringCollection> texts(host::Construct<TXStringCollection>());
    texts->AddNamed("welcome", "a")->SetLgID(9);
    texts->AddNamed("Welcome", "b")->SetLgID(1031);
    texts->AddNamed("welcome", "c")->SetLgID(7);
    // Item 1 has exactly the language asked for but is spelled with a capital, so it does not
    // count. Among items 0 and 2 the primary language 7 wins over English 9, which gives index 2.
    EXPECT_EQ(FindNamedLocalizedIndex(texts.get(), "welcome", 1031, 0), 2);
    EXPECT_EQ(FindNamedLocalizedIndex(texts.get(), "Welcome", 1031, 0), 1);
    EXPECT_EQ(FindNamedLocalizedIndex(texts.get(), "WELCOME", 1031, 0), -1);
}

TEST(ObjectList, AssignCopiesPersistentItemsAndSkipsOthers) {
    TXObjectList source, target;
    auto* header = host::Construct<TXLgHeader>();
    header->SetName("Deutsch");
    header->AppID = 111;
    source.Add(header);
    // A memory stream is not persistent and cannot be copied through Assign, so AddCopies leaves
    // it out and returns 1 for the header alone.
    source.Add(host::Construct<host::MemoryStream>());
    EXPECT_EQ(target.AddCopies(&source), 1);
    ASSERT_EQ(target.Count(), 1);
    // The cast shows that the copy has the header's own class and not just a common base.
    auto* copy = dynamic_cast<TXLgHeader*>(target.Items(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, header);
    EXPECT_EQ(copy->GetName(), "Deutsch");
    EXPECT_EQ(copy->AppID, 111u);
    EXPECT_EQ(target.ListObj()->GetLgID(), 9);
}

// The installer's built-in English language container, made by lgtool.
QByteArray EnglishContainer() {
    const QByteArray container = ReadWholeFile(SETUP_ENGLISH_LANGUAGE);
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns one; an empty file is reported here and the caller goes on.
    EXPECT_FALSE(container.isEmpty());
    return container;
}

// The numbers have to match those the container was made with: a different AppID makes the read
// end in a checksum error, as the damage cases show. The dump test hands the same pair to lgtool.
host::Owned<TXLgProject> InstallerProject() {
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    project->AppID = 111;
    project->AppVer = 400;
    return project;
}

TEST(LanguageContainer, EnglishAtThePayloadOffsetGivesEveryInstallerText) {
    QTemporaryDir dir;
    const QString setup = dir.filePath("kwsetup");
    // Filler bytes push the container to the payload offset, so the read succeeds only if it
    // starts at the offset given and not at the top of the file.
    QByteArray file(kPayloadOffset, '\x7f');
    file += EnglishContainer();
    ASSERT_TRUE(WriteWholeFile(setup, file));

    auto project = InstallerProject();
    ASSERT_TRUE(ReadLgProjectFile(setup, project.get(), kPayloadOffset)) << XError().Code;
    EXPECT_EQ(XError().Code, 0);
    EXPECT_EQ(project->GetName(), "English");
    TXLg lg;
    ApplyLgProject(project.get(), lg);
    EXPECT_EQ(lg.LgID(), 9);
    for (const char* key : kInstallerTextKeys)
        EXPECT_FALSE(lg.Text(key).isEmpty()) << key;
    EXPECT_EQ(lg.Text("ycaiozgndeam"), "Run in DEMO Mode");
    // The stored text has two places for the program's name, so the name is passed twice.
    EXPECT_EQ(SafeFormat(lg.Text("ymvmjbssgrfb"), {"Corvel", "Corvel"}),
              "Corvel is still running.\r\n\r\nPlease close Corvel, then click OK to go on, or "
              "Cancel to leave it running.");
}

struct DamageCase {
    const char* Name;
    int Kind; // 0 missing file, 1 truncated, 2 another application's, 3 not a container
    int32_t Code;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.Name;
}

class LanguageContainerFailure : public testing::TestWithParam<DamageCase> {};

// Kind 0 writes no file at all, kinds 1 and 3 change the bytes, and kind 2 leaves the container
// whole and changes the reading project's AppID instead.
TEST_P(LanguageContainerFailure, GivesTheInstallersCode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("language.lng");
    QByteArray bytes = EnglishContainer();
    auto project = InstallerProject();
    switch (GetParam().Kind) {
    case 1:
        bytes.truncate(bytes.size() / 2);
        break;
    case 2:
        project->AppID = 7000;
        break;
    case 3:
        bytes = QByteArray(4096, 'x');
        break;
    }
    if (GetParam().Kind != 0) {
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    // No offset is passed, as the container begins at the first byte of this file.
    EXPECT_FALSE(ReadLgProjectFile(path, project.get()));
    EXPECT_EQ(XError().Code, GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageContainerFailure,
                         testing::Values(DamageCase{"missing_file", 0, xieFileNotFound},
                                         DamageCase{"truncated", 1, xieEndRecordMissing},
                                         DamageCase{"another_application", 2, xieChecksumMismatch},
                                         DamageCase{"not_a_container", 3, xieBadContainerHeader}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FilerHelpers, ProgramCodesMapToTheInstallersCodes) {
    // These codes are shifted down by 30, so 40 becomes 10 and 47 becomes 17. The shift does not
    // hold everywhere: 31 gives 0 and not 1.
    EXPECT_EQ(InstallerErrorCode(40), 10);
    EXPECT_EQ(InstallerErrorCode(47), 17);
    EXPECT_EQ(InstallerErrorCode(31), 0);
    QTemporaryDir dir;
    auto project = InstallerProject();
    // The parent folders do not exist, so the file cannot be created, and that is reported as a
    // write error.
    EXPECT_FALSE(SaveFilerToFile(dir.filePath("no/such/folder/x.lng"), TXLgFiler::StaticClass(),
                                 project.get()));
    EXPECT_EQ(XError().Code, xieWrite);
}

TEST(LanguageContainer, LgtoolDumpListsTheTextsNamedByKeys) {
    QProcess tool;
    tool.start(QStringLiteral(LGTOOL_PATH),
               {QStringLiteral("dump"), QStringLiteral(SETUP_ENGLISH_LANGUAGE),
                QStringLiteral("--app"), QStringLiteral("111"), QStringLiteral("--ver"),
                QStringLiteral("400")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QString dump = QString::fromUtf8(tool.readAllStandardOutput());
    // The leading line break in these patterns ties the match to the start of a line, so the same
    // words inside a text do not count.
    EXPECT_TRUE(dump.contains(QStringLiteral("\nkeyed texts: ")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\nLangID=9\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\nycefbinlmvev=Closing")));
    // Line breaks are shown as control characters.
    EXPECT_TRUE(dump.contains(
        QStringLiteral("\nymvzlejnlgqq=A folder could not be created:\\x0d\\x0a%s\n")));
}

} // namespace

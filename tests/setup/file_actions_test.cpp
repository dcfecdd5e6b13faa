// The installer's file work: version and overwrite rules with their questions, single files
// and walks over generated trees.
#include "setup/actions/file_actions.h"
#include "setup/actions/version_rules.h"

#include "host/exceptions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;

namespace {

// Question texts with visible markers, so the recorded questions show what was asked.
void LoadQuestionTexts() {
    QByteArray lines;
    // The first two texts take path, version and date of the existing file, the third the version
    // and date of the new one. The bar ends the rename text because that text brings its own
    // separator; the overwrite question gets a line break from the code that asks.
    const std::pair<const char*, const char*> texts[] = {
        {"ymsansydlynh", "rename? %s v%s %s|"},
        {"ymfjmpghekjk", "overwrite? %s v%s %s"},
        {"ymkwqhinodpo", "new v%s %s"},
        {"ycktcwmsmeqw", "Rename file"},
        {"ycthcsxidylz", "Overwrite file"},
        {"ytvrbeeotamm", "New name:"},
        {"ycplrnlljwwi", "Rename"},
    };
    for (const auto& [key, text] : texts)
        lines += QByteArray(key) + '=' + EncodeLgValue(QString::fromUtf8(text)) + "\r\n";
    // The language is global to the process, so it is emptied before loading: the questions must
    // show these markers whatever a test before this one loaded.
    GlobalLg().Clear();
    GlobalLg().LoadText(lines);
}

// Answers the questions from a script of answers and records what was asked.
struct QuestionRecorder {
    QStringList asked; // "caption: text"
    // Used up from the front, one for each rename question; once empty, the answer is Cancel.
    QList<TXRenameAnswer> renameAnswers;
    // Used up from the front as well; once empty, the answer is no, so an unexpected question
    // never lets a file be replaced.
    QList<bool> overwriteAnswers;
    QStringList names; // typed names; running out cancels the input box

    // Puts the three callbacks in place for the whole process. They hold the address of this
    // object, so it must not be copied or moved while they are installed. The answers are read
    // when a question comes, so they may be filled in later too.
    void Install() {
        TXOverwriteQuestions q;
        q.AskRename = [this](const QString& text, const QString& caption) {
            asked << caption + QStringLiteral(": ") + text;
            return renameAnswers.isEmpty() ? TXRenameAnswer::Cancel : renameAnswers.takeFirst();
        };
        q.AskOverwrite = [this](const QString& text, const QString& caption) {
            asked << caption + QStringLiteral(": ") + text;
            return !overwriteAnswers.isEmpty() && overwriteAnswers.takeFirst();
        };
        q.AskName = [this](const QString& caption, const QString&, QString& name) {
            // Records the name the box opens with instead of its second argument, which lets a
            // test see what is offered after a refused name.
            asked << caption + QStringLiteral(": ") + name;
            // Cancelling leaves the caller's name as it was.
            if (names.isEmpty())
                return false;
            name = names.takeFirst();
            return true;
        };
        SetOverwriteQuestions(q);
    }
    // Takes the callbacks out before the object they point at is gone, also when a failed ASSERT
    // leaves the test early.
    ~QuestionRecorder() { SetOverwriteQuestions({}); }
};

// Noon of the given day, counted in days, so the time adds half a day. The value starts at 0,
// which the callers in these tests pass for no date.
XCore::TXDateTimeValue Day(int year, int month, int day) {
    XCore::TXDateTimeValue v = 0;
    XCore::TryEncodeDate(year, month, day, v);
    return v + XCore::EncodeTime(12, 0, 0, 0);
}

// Looks at the entry itself and does not follow a link: a link whose target is gone still counts
// as existing, which QFileInfo::exists would deny.
bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The rights of the entry itself, not of what a link points at. The zeroed structure makes a
// missing file give 0, which matches none of the expected modes.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // Drops the file type bits and keeps the permission, set-id and sticky bits, so a plain file
    // compares equal to 0644.
    return st.st_mode & 07777;
}

// Makes the missing parent folders and replaces a file that is already there. A failed ASSERT in
// here returns only from this helper; the calling test is marked as failed but goes on.
void Touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(ParentFolder(path));
    ASSERT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
}

// ---------------------------------------------------------------------------------------

struct NewerCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* existing;
    // The protected version. It changes the rule only when the existing version is above it; an
    // empty one leaves the plain comparison.
    const char* guarded;
    const char* fresh;
    bool newer;
};

class NewerVersion : public ::testing::TestWithParam<NewerCase> {};

TEST_P(NewerVersion, Decides) {
    const NewerCase& c = GetParam();
    EXPECT_EQ(
        IsNewerVersion(ParseVersion(c.existing), ParseVersion(c.guarded), ParseVersion(c.fresh)),
        c.newer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewerVersion,
    ::testing::Values(
        NewerCase{"HigherReleaseLowerBuild", "1.0.5.100", "", "1.0.6.50", false},
        NewerCase{"HigherReleaseSameBuild", "1.0.5.100", "", "1.0.6.100", true},
        NewerCase{"SameReleaseHigherBuild", "1.0.5.100", "", "1.0.5.101", true},
        NewerCase{"SameVersion", "1.0.5.100", "", "1.0.5.100", false},
        NewerCase{"HigherMinor", "2.1.0.0", "", "2.2.0.0", true},
        NewerCase{"LowerMinorHigherBuild", "2.2.0.0", "", "2.1.9.9", false},
        NewerCase{"NotAboveProtectedUsesMinorRule", "1.0.5.100", "1.0.5.200", "1.0.6.50", false},
        NewerCase{"AboveProtectedSameReleaseNotLower", "1.0.5.300", "1.0.5.200", "1.0.5.300", true},
        NewerCase{"AboveProtectedSameReleaseLowerBuild", "1.0.5.300", "1.0.5.200", "1.0.5.299",
                  false},
        NewerCase{"AboveProtectedHigherRelease", "1.0.5.300", "1.0.5.200", "1.0.6.1", true},
        NewerCase{"AboveProtectedLowerRelease", "1.0.5.300", "1.0.5.200", "1.9.4.999", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------

struct OverwriteCase {
    const char* name;
    TXOverwriteRule rule;
    bool versioned;    // the existing file is one of our programs (version 5.0.0.0)
    const char* fresh; // version of the new file
    int freshYear;     // its date (0: none); the existing file is of 2020
    QList<bool> yesNo; // answers to the overwrite question
    // Answers to the rename question. No row answers Rename, which would need typed names; that
    // way has a test of its own below.
    QList<TXRenameAnswer> rename;
    // Also fixes the rights the file must have afterwards: 0644 if it may be replaced, 0444 if
    // not.
    bool result;
    // How many questions must have been asked; 0 means that the rule decides silently.
    int questions;
};

class OverwriteRules : public ::testing::TestWithParam<OverwriteCase> {};

// Sets up one existing file of known version, date and rights, lets the rule decide once and
// checks the answer, the number of questions, the path and the rights. The file is never written
// here: CanOverwriteFile only decides and makes the file writable.
TEST_P(OverwriteRules, DecideAndAsk) {
    const OverwriteCase& c = GetParam();
    LoadQuestionTexts();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("app.bin"));
    // The running test program serves as the file with a version, since it carries one itself; the
    // single byte that Touch writes has none.
    if (c.versioned)
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), target));
    else
        Touch(target);
    {
        // The time can only be set on an open file. The block closes it before the rights are
        // taken away.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Lies between the dates the rows give to the new file: 1 January 2019 is older, 1 January
        // 2021 newer.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 6, 1), QTime(12, 0)),
                                     QFileDevice::FileModificationTime));
    }
    // Has to come after the date is set, as a read-only file could not be opened for writing by an
    // ordinary user. It also makes any change of rights by the rule visible.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);

    QuestionRecorder q;
    q.overwriteAnswers = c.yesNo;
    q.renameAnswers = c.rename;
    q.Install();
    QString path = target;
    const XCore::TXDateTimeValue date = c.freshYear ? Day(c.freshYear, 1, 1) : 0;
    EXPECT_EQ(CanOverwriteFile(c.rule, path, QString(), QString::fromLatin1(c.fresh), date),
              c.result);
    EXPECT_EQ(q.asked.size(), c.questions) << q.asked.join(u'\n').toStdString();
    // The path is passed by reference and may come back changed, but only after a rename, which no
    // row makes.
    EXPECT_EQ(path, target);
    // A file that may be replaced can be written by its owner; a kept one is untouched.
    EXPECT_EQ(ModeOf(target), c.result ? 0644u : 0444u);
}

using R = TXOverwriteRule;
using A = TXRenameAnswer;
INSTANTIATE_TEST_SUITE_P(
    Table, OverwriteRules,
    ::testing::Values(
        OverwriteCase{"NoneReplaces", R::None, false, "", 0, {}, {}, true, 0},
        OverwriteCase{"FailIfExistsKeeps", R::FailIfExists, false, "", 0, {}, {}, false, 0},
        OverwriteCase{"ConfirmYes", R::ConfirmOverwrite, false, "", 0, {true}, {}, true, 1},
        OverwriteCase{"ConfirmNo", R::ConfirmOverwrite, false, "", 0, {false}, {}, false, 1},
        OverwriteCase{"IfNewerHigherVersion", R::IfNewer, true, "5.1.0.0", 0, {}, {}, true, 0},
        OverwriteCase{"IfNewerLowerVersion", R::IfNewer, true, "4.9.0.0", 2030, {}, {}, false, 0},
        OverwriteCase{"IfNewerNoVersionNoDate", R::IfNewer, false, "", 0, {}, {}, true, 0},
        OverwriteCase{"IfNewerNoVersionOlderDate", R::IfNewer, false, "", 2019, {}, {}, false, 0},
        OverwriteCase{"IfNewerNoVersionNewerDate", R::IfNewer, false, "", 2021, {}, {}, true, 0},
        OverwriteCase{
            "IfNewerVersionAgainstNone", R::IfNewer, false, "9.9.9.9", 2019, {}, {}, false, 0},
        OverwriteCase{"ConfirmIfOlderAsksWhenOlder",
                      R::ConfirmIfOlder,
                      true,
                      "4.0.0.0",
                      0,
                      {false},
                      {},
                      false,
                      1},
        OverwriteCase{
            "ConfirmIfOlderYes", R::ConfirmIfOlder, true, "4.0.0.0", 0, {true}, {}, true, 1},
        OverwriteCase{
            "ConfirmIfOlderNewerSilently", R::ConfirmIfOlder, true, "5.0.1.1", 0, {}, {}, true, 0},
        OverwriteCase{"RenameOverwrite", R::Rename, false, "", 0, {}, {A::Overwrite}, true, 1},
        OverwriteCase{"RenameCancel", R::Rename, false, "", 0, {}, {A::Cancel}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverwriteQuestions, TextsNameTheFileItsVersionAndTheNewOne) {
    LoadQuestionTexts();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("app.bin"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), target));
    QuestionRecorder q;
    // Both questions are declined, so the file and its date stay the same for the second question
    // and for the expected texts.
    q.overwriteAnswers = {false};
    q.renameAnswers = {A::Cancel};
    q.Install();
    QString path = target;
    EXPECT_FALSE(CanOverwriteFile(R::ConfirmOverwrite, path, {}, QStringLiteral("6.1"), 0));
    EXPECT_FALSE(CanOverwriteFile(R::Rename, path, {}, QString(), 0));
    ASSERT_EQ(q.asked.size(), 2);
    // Taken from the copied file, so the expected texts hold whenever the test runs.
    const QString date = QuestionDateText(FileDateOf(target));
    EXPECT_EQ(q.asked[0], QStringLiteral("Overwrite file: overwrite? ") + target +
                              QStringLiteral(" v5.0.0.0 ") + date +
                              QStringLiteral("\r\nnew v6.1.0.0 "));
    EXPECT_EQ(q.asked[1], QStringLiteral("Rename file: rename? ") + target +
                              QStringLiteral(" v5.0.0.0 ") + date +
                              QStringLiteral("|new v0.0.0.0 "));
    // A missing file is never asked about.
    QString fresh = dir.filePath(QStringLiteral("new.bin"));
    // FailIfExists refuses an existing file, so the yes can only come from the file being absent.
    EXPECT_TRUE(CanOverwriteFile(R::FailIfExists, fresh, {}, {}, 0));
    EXPECT_EQ(q.asked.size(), 2);
}

TEST(OverwriteQuestions, RenameAsksAgainUntilTheNameIsFreeAndStaysInTheFolder) {
    LoadQuestionTexts();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.txt"));
    Touch(target);
    Touch(dir.filePath(QStringLiteral("b.txt")));
    QuestionRecorder q;
    // One answer for each of the two calls below. A refused name brings back the input box, not
    // the question, so the first call uses up one answer only.
    q.renameAnswers = {A::Rename, A::Rename};
    // The first three are refused in turn: b.txt exists, and the next two lead out of the folder.
    // Only c.txt is free and stays beside a.txt.
    q.names = {QStringLiteral("b.txt"), QStringLiteral("../c.txt"), QStringLiteral(".."),
               QStringLiteral("c.txt")};
    q.Install();
    QString path = target;
    EXPECT_TRUE(CanOverwriteFile(R::Rename, path, {}, {}, 0));
    // The chosen name comes back through the path argument; a caller has to go on with that path
    // and not with the one it passed in.
    EXPECT_EQ(path, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_EQ(q.asked.size(), 5); // the question and four names
    // The box opens with the bare file name, without its folder.
    EXPECT_EQ(q.asked[1], QStringLiteral("Rename: a.txt"));
    EXPECT_EQ(q.asked[2], QStringLiteral("Rename: b.txt")); // the refused name is shown again

    // Cancelling the input box declines.
    path = target;
    q.asked.clear();
    // The second Rename answer is used here, but no typed name is left, so the box is cancelled.
    // The two entries are the question and the box.
    EXPECT_FALSE(CanOverwriteFile(R::Rename, path, {}, {}, 0));
    EXPECT_EQ(q.asked.size(), 2);
}

// ---------------------------------------------------------------------------------------

TEST(InstalledFiles, WrittenWithDateRightsAndNeverThroughALink) {
    // The second folder holds what links point at, so that a write or a delete going through a
    // link shows up outside the installation folder.
    QTemporaryDir dir, outside;
    const QString program = dir.filePath(QStringLiteral("prog"));
    const XCore::TXDateTimeValue stamp = Day(2021, 3, 4);
    QString path = program;
    // The error record is global and keeps its last entry, so it is emptied before its code is
    // checked.
    XError().Clear();
    // Contents that begin like an ELF program get 0755, other bytes 0644 as further down. The
    // literal is split because the E after \x7f would otherwise be read as one more hex digit.
    ASSERT_TRUE(WriteItemFile(R::None, {}, path,
                              QByteArray("\x7f"
                                         "ELF rest"),
                              {}, stamp));
    EXPECT_EQ(ReadWholeFile(program), QByteArray("\x7f"
                                                 "ELF rest"));
    EXPECT_EQ(ModeOf(program), 0755u);
    // Dates count in days, so 1.0 / 86400 allows one second for rounding between file time and day
    // fraction.
    EXPECT_NEAR(FileDateOf(program), stamp, 1.0 / 86400);

    // A link at the target is replaced as itself; what it points at keeps its bytes and rights.
    const QString secret = outside.filePath(QStringLiteral("secret"));
    Touch(secret, "keep");
    // Owner read only: a write through the link would have to loosen these rights first, so both
    // the bytes and the mode are checked below.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0400), 0);
    const QString link = dir.filePath(QStringLiteral("readme.txt"));
    ASSERT_TRUE(QFile::link(secret, link));
    path = link;
    ASSERT_TRUE(WriteItemFile(R::None, {}, path, "text", {}, 0));
    EXPECT_EQ(ReadWholeFile(link), QByteArray("text"));
    // The mode is that of the entry itself, so this also shows that a plain file has taken the
    // place of the link.
    EXPECT_EQ(ModeOf(link), 0644u);
    EXPECT_EQ(ReadWholeFile(secret), QByteArray("keep"));
    EXPECT_EQ(ModeOf(secret), 0400u);

    // Declined: the old file stays and nothing is recorded.
    path = link;
    EXPECT_FALSE(WriteItemFile(R::FailIfExists, {}, path, "other", {}, 0));
    // The record was last emptied at the start of the test, so this covers the two successful
    // writes as well: a declined overwrite is no error.
    EXPECT_EQ(XError().Code, 0);
    EXPECT_EQ(ReadWholeFile(link), QByteArray("text"));

    // Unwritable places record 23 with the path: a missing folder, a relative or dotted path.
    for (const QString& bad : {dir.filePath(QStringLiteral("missing/x")), QStringLiteral("rel/x"),
                               dir.path() + QStringLiteral("/../x")}) {
        path = bad;
        // Emptied in each round, or the code left by the round before would pass for this one.
        XError().Clear();
        // The dotted path leads to a folder that exists, so it is not refused for a missing
        // folder.
        EXPECT_FALSE(WriteItemFile(R::None, {}, path, "x", {}, 0)) << bad.toStdString();
        EXPECT_EQ(XError().Code, xieWriteFile);
        // The recorded text is the path just as it was passed in, not a resolved one.
        EXPECT_EQ(XError().Text, bad);
    }
}

TEST(InstalledFiles, AWriteThatFindsTheDiskFullLeavesTheEarlierFile) {
    QTemporaryDir dir;
    const QString uninstaller = dir.filePath(QStringLiteral("kwuninstall"));
    Touch(uninstaller, "earlier");
    QString path = uninstaller;
    XError().Clear();
    {
        // Stands in for a full disk: of the 8192 bytes only 4096 fit. The block lifts the limit
        // again before the results are looked at.
        const FileSizeLimit full(4096);
        EXPECT_FALSE(WriteItemFile(R::None, {}, path, QByteArray(8192, 'n'), {}, 0));
    }
    EXPECT_EQ(XError().Code, xieWriteFile);
    // The failure comes when part of the data may already be written, so writing straight into the
    // old file would have destroyed it.
    EXPECT_EQ(ReadWholeFile(uninstaller), QByteArray("earlier"));
    // Nothing half written is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kwuninstall")});
}

TEST(InstalledFiles, DeletingHelpReadOnlyAndLinkedFiles) {
    QTemporaryDir dir, outside;
    for (const char* name : {"help.hlp", "help.gid", "help.FTS", "help.txt"})
        Touch(dir.filePath(QLatin1String(name)));
    // Deleting a .hlp file takes the .gid and .fts files of the same name with it, whatever the
    // case of their extension; help.txt does not belong to them and stays.
    EXPECT_TRUE(DeleteInstalledFile(dir.filePath(QStringLiteral("help.hlp"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("help.txt")});

    const QString readOnly = dir.filePath(QStringLiteral("ro.dat"));
    Touch(readOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    EXPECT_TRUE(DeleteInstalledFile(readOnly));
    EXPECT_FALSE(Exists(readOnly));

    const QString secret = outside.filePath(QStringLiteral("secret"));
    Touch(secret);
    // If the delete made its target writable through the link, the mode would no longer be 0400 at
    // the end.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0400), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(secret, link));
    EXPECT_TRUE(DeleteInstalledFile(link));
    EXPECT_FALSE(Exists(link));
    EXPECT_TRUE(Exists(secret));
    EXPECT_EQ(ModeOf(secret), 0400u);

    // A file that is already gone counts as deleted, while a relative path is refused.
    EXPECT_TRUE(DeleteInstalledFile(dir.filePath(QStringLiteral("never-there"))));
    EXPECT_FALSE(DeleteInstalledFile(QStringLiteral("relative.txt")));
}

TEST(InstalledFiles, CopyKeepsRightsAndDateAndRenameToItselfKeepsTheFile) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("tool"));
    QString path = source;
    // A script starting with #! gets the right to execute, which gives the copy a right it could
    // lose. The old date does the same for the time: a copy stamped with the present would fail.
    ASSERT_TRUE(WriteItemFile(R::None, {}, path, "#!/bin/sh\n", {}, Day(2019, 1, 2)));
    QString copy = dir.filePath(QStringLiteral("tool2"));
    // The target comes first and the source second, here as in RenameFileChecked.
    EXPECT_TRUE(CopyFileChecked(R::None, copy, source));
    EXPECT_EQ(ReadWholeFile(copy), QByteArray("#!/bin/sh\n"));
    EXPECT_EQ(ModeOf(copy), 0755u);
    EXPECT_NEAR(FileDateOf(copy), FileDateOf(source), 1.0 / 86400);

    QString same = source;
    // Rule None replaces the target without asking. With both paths the same, clearing the target
    // first would lose the only copy.
    EXPECT_TRUE(RenameFileChecked(R::None, same, source));
    EXPECT_EQ(ReadWholeFile(source), QByteArray("#!/bin/sh\n"));

    QString moved = dir.filePath(QStringLiteral("tool3"));
    EXPECT_TRUE(RenameFileChecked(R::None, moved, copy));
    EXPECT_FALSE(Exists(copy));
    EXPECT_TRUE(Exists(moved));
}

// ---------------------------------------------------------------------------------------

// src: a.txt b.dat c.TXT sub/d.txt sub/e.bin empty/x.bin, a link to a folder outside, a link
// to a file and a link back to src itself.
class FileWalks : public ::testing::Test {
protected:
    // Builds the source tree but not dst, so a test can tell whether a walk made the target folder
    // at all.
    void SetUp() override {
        src = dir.filePath(QStringLiteral("src"));
        dst = dir.filePath(QStringLiteral("dst"));
        // Each file holds its own relative name, so after a copy or rename its contents still tell
        // which file it was.
        for (const char* name :
             {"a.txt", "b.dat", "c.TXT", "sub/d.txt", "sub/e.bin", "empty/x.bin"})
            Touch(src + u'/' + QLatin1String(name), name);
        Touch(outside.filePath(QStringLiteral("f.txt")));
        ASSERT_TRUE(QFile::link(outside.path(), src + QStringLiteral("/linked")));
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("f.txt")),
                                src + QStringLiteral("/ln.txt")));
        // A walk that followed this link would come back to src and go round again through
        // sub/loop.
        ASSERT_TRUE(QFile::link(src, src + QStringLiteral("/sub/loop")));
    }
    // Lists the files below root by relative path, those of a folder before those of its
    // subfolders. Links to files are listed like files; links to folders do not appear, so tests
    // check those on their own.
    QStringList Tree(const QString& root) const {
        QStringList files;
        QDir base(root);
        for (const QString& f : base.entryList(QDir::Files | QDir::System | QDir::Hidden))
            files << f;
        // Links are left out here because sub/loop would make the recursion endless.
        for (const QString& d :
             base.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            for (const QString& f : Tree(root + u'/' + d))
                files << d + u'/' + f;
        // An empty folder shows up as an entry of its own, so sub without files reads sub/(empty).
        // For dst the list stays empty, whether the folder is empty or missing.
        if (files.isEmpty() && root != dst)
            files << QStringLiteral("(empty)");
        return files;
    }
    QTemporaryDir dir, outside;
    QString src, dst;
};

TEST_F(FileWalks, CopyTakesMatchingFilesOnlyAndNeverFollowsLinks) {
    // The blanks round a mask and the empty parts between semicolons must drop out. Masks keep
    // case, so c.TXT is not taken by *.txt.
    EXPECT_TRUE(CopyFiles(R::None, dst, src, SplitMasks(QStringLiteral(" *.txt ;*.dat;;")), true));
    EXPECT_EQ(Tree(dst), (QStringList{"a.txt", "b.dat", "sub/d.txt"}));
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/empty")));
    EXPECT_EQ(ReadWholeFile(dst + QStringLiteral("/sub/d.txt")), QByteArray("sub/d.txt"));

    // Without subfolders only the top level; "*.*" takes every file.
    const QString top = dir.filePath(QStringLiteral("top"));
    EXPECT_TRUE(CopyFiles(R::None, top, src, {QStringLiteral("*.*")}, false));
    // Neither ln.txt nor the linked folder is copied, although the mask would take them.
    EXPECT_EQ(Tree(top), (QStringList{"a.txt", "b.dat", "c.TXT"}));

    // A file that may not be replaced fails the walk, the others are still copied.
    ASSERT_TRUE(WriteWholeFile(top + QStringLiteral("/a.txt"), "mine"));
    ::unlink(QFile::encodeName(top + QStringLiteral("/b.dat")).constData());
    // a.txt and c.TXT are still there and are refused; b.dat was just removed and is written again
    // although the walk as a whole reports failure.
    EXPECT_FALSE(CopyFiles(R::FailIfExists, top, src, {QStringLiteral("*")}, false));
    EXPECT_EQ(ReadWholeFile(top + QStringLiteral("/a.txt")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(top + QStringLiteral("/b.dat")));
}

TEST_F(FileWalks, DeleteRemovesMatchesAndLinksButNotFoldersOrWhatLinksPointAt) {
    EXPECT_TRUE(DeleteFiles(src, {QStringLiteral("*.txt"), QStringLiteral("*.bin")}, true));
    // The emptied folders sub and empty stay. c.TXT stays too, as *.txt does not match it.
    EXPECT_EQ(Tree(src), (QStringList{"b.dat", "c.TXT", "empty/(empty)", "sub/(empty)"}));
    EXPECT_FALSE(Exists(src + QStringLiteral("/ln.txt")));
    EXPECT_TRUE(Exists(src + QStringLiteral("/linked")));
    // Its name matches *.txt, so it would be gone if the walk had entered linked or deleted
    // through ln.txt.
    EXPECT_TRUE(Exists(outside.filePath(QStringLiteral("f.txt"))));
}

TEST_F(FileWalks, RenameChangesExtensionsByMaskPairs) {
    // The new masks come before the old ones and are paired by position: *.txt becomes *.bak and
    // *.dat becomes *.old.
    EXPECT_TRUE(RenameFiles(R::None, src, {QStringLiteral("*.bak"), QStringLiteral("*.old")},
                            {QStringLiteral("*.txt"), QStringLiteral("*.dat")}, true));
    EXPECT_EQ(Tree(src), (QStringList{"a.bak", "b.old", "c.TXT", "ln.txt", "empty/x.bin",
                                      "sub/d.bak", "sub/e.bin"}));
    EXPECT_TRUE(Exists(src + QStringLiteral("/ln.txt"))); // links are not renamed

    // The same extension leaves the files as they are.
    EXPECT_TRUE(
        RenameFiles(R::None, src, {QStringLiteral("*.bak")}, {QStringLiteral("*.bak")}, true));
    // The contents are still the first name of the file, so it has not been lost or replaced by
    // renaming it to itself.
    EXPECT_EQ(ReadWholeFile(src + QStringLiteral("/a.bak")), QByteArray("a.txt"));

    // More source masks than new ones: raised at the first match of the extra mask; the
    // renames before it stay.
    EXPECT_THROW(RenameFiles(R::None, src, {QStringLiteral("*.x")},
                             {QStringLiteral("*.bak"), QStringLiteral("*.old")}, false),
                 host::EListError);
    // The first pair had already turned a.bak into a.x when b.old met the mask without a partner.
    EXPECT_TRUE(Exists(src + QStringLiteral("/a.x")));
    EXPECT_TRUE(Exists(src + QStringLiteral("/b.old")));
    // An extra mask without matches is no error.
    EXPECT_TRUE(RenameFiles(R::None, src, {QStringLiteral("*.y")},
                            {QStringLiteral("*.x"), QStringLiteral("*.none")}, false));
}

TEST_F(FileWalks, AWalkWhoseOwnFolderIsALinkDoesNothing) {
    // src/linked leads to the folder outside; so does a target folder that is a link.
    const QString linked = src + QStringLiteral("/linked");
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(outside.path(), target));
    EXPECT_FALSE(DeleteFiles(linked, {QStringLiteral("*")}, true));
    // With a slash at the end, lstat looks at the folder behind the link and not at the link, so
    // this form needs its own check.
    EXPECT_FALSE(DeleteFiles(linked + u'/', {QStringLiteral("*")}, true));
    EXPECT_FALSE(
        RenameFiles(R::None, linked, {QStringLiteral("*.x")}, {QStringLiteral("*.txt")}, false));
    EXPECT_FALSE(CopyFiles(R::None, dst, linked, {QStringLiteral("*")}, false));
    EXPECT_FALSE(CopyFiles(R::None, target, src, {QStringLiteral("*")}, false));
    // One list covers all the calls: a delete would have removed f.txt, the rename made it f.x,
    // and the copy added the files of src.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), QStringList{"f.txt"});
    EXPECT_FALSE(QFileInfo::exists(dst));
    // A folder that is not there has nothing to delete.
    EXPECT_TRUE(DeleteFiles(dir.filePath(QStringLiteral("missing")), {QStringLiteral("*")}, true));
}

// A umask that lets the group write (002, as with a shared primary group): the folders a
// copy makes and the files it writes are changed by no one but the user all the same.
TEST_F(FileWalks, CopyMakesFoldersAndFilesOthersMayNotWrite) {
    // Writable by everyone, so a copy that took over the rights of its source as they are would
    // fail the last check.
    ASSERT_EQ(::chmod(QFile::encodeName(src + QStringLiteral("/a.txt")).constData(), 0666), 0);
    // The umask belongs to the whole process, so the result is kept in a variable and the old mask
    // put back before anything is checked.
    const mode_t mask = ::umask(002);
    const bool copied = CopyFiles(R::None, dst, src, {QStringLiteral("*.txt")}, true);
    ::umask(mask);
    EXPECT_TRUE(copied);
    // Under this umask a folder made with 0777 would come out as 0775, and a file made with 0666
    // as 0664. The expected 0755 and 0644 need the group's write bit removed explicitly.
    EXPECT_EQ(ModeOf(dst), 0755u);
    EXPECT_EQ(ModeOf(dst + QStringLiteral("/sub")), 0755u);
    EXPECT_EQ(ModeOf(dst + QStringLiteral("/a.txt")), 0644u);
}

TEST_F(FileWalks, CopyNamesEveryFileItWrote) {
    QStringList copied;
    // The optional last argument collects the full target path of each file written, so c.TXT and
    // ln.txt, which are not copied, do not appear.
    EXPECT_TRUE(CopyFiles(R::None, dst, src, {QStringLiteral("*.txt")}, true, &copied));
    // The order counts in this comparison: the files of a subfolder come before those of the
    // folder itself, the reverse of what Tree gives.
    EXPECT_EQ(copied,
              (QStringList{dst + QStringLiteral("/sub/d.txt"), dst + QStringLiteral("/a.txt")}));
}

struct MaskCase {
    const char* name;
    // Matched against the one fixed name report.2024.txt.
    const char* mask;
    bool matches;
};
class Masks : public ::testing::TestWithParam<MaskCase> {};
TEST_P(Masks, MatchFileName) {
    EXPECT_EQ(MatchesMask(QStringLiteral("report.2024.txt"), QLatin1String(GetParam().mask)),
              GetParam().matches);
}
// A question mark stands for exactly one character: four of them fit 2024, three do not. A star
// takes a run of characters, dots included, so in *.txt it covers report.2024. The slash in the
// last mask has to be matched too, and a bare file name has none.
INSTANTIATE_TEST_SUITE_P(Table, Masks,
                         ::testing::Values(MaskCase{"StarDotStar", "*.*", true},
                                           MaskCase{"Star", "*", true},
                                           MaskCase{"Extension", "*.txt", true},
                                           MaskCase{"CaseKept", "*.TXT", false},
                                           MaskCase{"Question", "report.????.txt", true},
                                           MaskCase{"TooShort", "report.???.txt", false},
                                           MaskCase{"InnerStars", "r*2*t", true},
                                           MaskCase{"Exact", "report.2024.txt", true},
                                           MaskCase{"Separator", "*/report.2024.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Opening files and folders with the desktop: the target, the verb, the parameters and the
// folder reach the launcher as separate arguments (a name with spaces, quotes and shell
// characters stays one argument), only what the shell may open is handed on, and the desktop
// launcher runs xdg-open with the target as its one argument.
#include "appframe/shell/shell_execute.h"
#include "host/shell_launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// Spaces, both kinds of quotes, a semicolon and a command substitution in one file name. Any
// splitting or shell expansion on the way would change the target that is recorded.
const QString kOdd = QStringLiteral("my \"holiday\" $(rm -rf x); 'a'.jpg");

class ShellExecute : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The recorder stands in for the desktop, so no program starts, and it reports success for
        // each launch. It captures this fixture, which is why TearDown has to take it out again.
        host::SetShellLauncher([this](const host::ShellLaunch& launch) {
            launched_.push_back(launch);
            return true;
        });
        Write("doc.txt", QFile::ReadOwner | QFile::WriteOwner);
        Write(kOdd, QFile::ReadOwner | QFile::WriteOwner);
        // The execute bit marks this file as a program. The desktop entry below has no such bit,
        // so its refusal must rest on something else.
        Write("tool", QFile::ReadOwner | QFile::ExeOwner);
        Write("start.desktop", QFile::ReadOwner);
        ASSERT_TRUE(QDir(dir_.path()).mkdir("sub folder"));
    }
    void TearDown() override { host::SetShellLauncher(nullptr); }

    // The permissions are set after writing, since some of the files end up without the owner's
    // write permission.
    void Write(const QString& name, QFile::Permissions permissions) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        f.setPermissions(permissions);
    }
    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }

    QTemporaryDir dir_;
    std::vector<host::ShellLaunch> launched_;
};

TEST_F(ShellExecute, HandsEachPartOverAsItsOwnArgument) {
    ASSERT_TRUE(ShellExecuteFile("open", Path(kOdd), "--view \"two words\"", dir_.path()));
    // The size is asserted first because the lines below index the first launch.
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0].Verb, "open");
    EXPECT_EQ(launched_[0].Target, Path(kOdd));
    // The parameter string is split at spaces outside quotes, and the quotes are dropped: "two
    // words" arrives as one argument.
    EXPECT_EQ(launched_[0].Parameters, QStringList({"--view", "two words"}));
    EXPECT_EQ(launched_[0].Directory, dir_.path());
}

// The text <dir> in file and expected stands for the temporary folder, whose path is known only
// once the fixture exists.
struct TargetCase {
    const char* name;
    QString verb;
    QString file; // relative to the temporary folder unless it starts with '"' or a scheme
    bool inDirectory;
    QString expected; // empty: refused
};
// GoogleTest finds this by argument type and prints the row's name instead of the raw contents of
// the struct.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellExecuteTarget : public ShellExecute, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ShellExecuteTarget, OpensOnlyWhatTheShellMayOpen) {
    const TargetCase& c = GetParam();
    const QString root = dir_.path();
    QString file = c.file;
    file.replace("<dir>", root);
    QString expected = c.expected;
    expected.replace("<dir>", root);
    const bool opened = ShellExecuteFile(c.verb, file, QString(), c.inDirectory ? root : QString());
    EXPECT_EQ(opened, !expected.isEmpty());
    // A refusal must show twice: the call returns false and nothing reaches the launcher.
    if (expected.isEmpty()) {
        EXPECT_TRUE(launched_.empty());
        return;
    }
    ASSERT_EQ(launched_.size(), 1u);
    EXPECT_EQ(launched_[0].Target, expected);
    EXPECT_TRUE(launched_[0].Parameters.isEmpty());
}

// The outer quotes wrap the whole name and each doubled quote inside stands for a single one, so
// ""holiday"" is expected back as "holiday", giving the name in kOdd.
const QString kQuotedOdd = QStringLiteral("\"<dir>/my \"\"holiday\"\" $(rm -rf x); 'a'.jpg\"");

// The same file can pass or fail by its verb or folder: doc.txt opens but cannot be explored, and
// its bare name is found only when a directory is given. The web address keeps its space
// unescaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellExecuteTarget,
    ::testing::Values(
        TargetCase{"document", "open", "<dir>/doc.txt", false, "<dir>/doc.txt"},
        TargetCase{"empty verb opens", "", "<dir>/doc.txt", false, "<dir>/doc.txt"},
        TargetCase{"verb without case", "OPEN", "<dir>/doc.txt", false, "<dir>/doc.txt"},
        TargetCase{"quoted name taken without quotes", "open", kQuotedOdd, false, "<dir>/" + kOdd},
        TargetCase{"relative name in directory", "open", "doc.txt", true, "<dir>/doc.txt"},
        TargetCase{"relative name without directory", "open", "doc.txt", false, ""},
        TargetCase{"folder", "open", "<dir>/sub folder", false, "<dir>/sub folder"},
        TargetCase{"explore folder", "explore", "<dir>/sub folder", false, "<dir>/sub folder"},
        TargetCase{"explore file", "explore", "<dir>/doc.txt", false, ""},
        TargetCase{"address", "open", "https://example.org/a b", false, "https://example.org/a b"},
        TargetCase{"other scheme", "open", "file:///etc/passwd", false, ""},
        TargetCase{"program", "open", "<dir>/tool", false, ""},
        TargetCase{"desktop entry", "open", "<dir>/start.desktop", false, ""},
        TargetCase{"missing", "open", "<dir>/gone.txt", false, ""},
        TargetCase{"print", "print", "<dir>/doc.txt", false, ""},
        TargetCase{"runas", "runas", "<dir>/doc.txt", false, ""},
        TargetCase{"empty name", "open", "", true, ""}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "empty verb opens" becomes
        // "empty_verb_opens". Names must remain distinct after this change.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The launch is filled in the order verb, target, parameters, directory.
struct CommandCase {
    const char* name;
    host::ShellLaunch launch;
    QStringList expected; // program, then its arguments; empty: refused
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopCommandCase : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DesktopCommandCase, RunsTheOpenerWithTheTargetAlone) {
    const CommandCase& c = GetParam();
    QString program;
    QStringList arguments;
    const bool ok = host::DesktopCommand(c.launch, program, arguments);
    EXPECT_EQ(ok, !c.expected.isEmpty());
    // After a refusal the two outputs are not looked at, so a row says nothing about their
    // contents.
    if (ok) {
        EXPECT_EQ(QStringList{program} + arguments, c.expected);
    }
}

// The directory in the first row does not appear in the expected command. A target such as --help
// is refused because the opener would read it as an option of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopCommandCase,
    ::testing::Values(
        CommandCase{
            "Open", {"open", "/tmp/a \"b\" c.jpg", {}, "/tmp"}, {"xdg-open", "/tmp/a \"b\" c.jpg"}},
        CommandCase{"Explore", {"explore", "/tmp/a b", {}, {}}, {"xdg-open", "/tmp/a b"}},
        CommandCase{"ParametersAreForProgramsAndRefused", {"open", "/tmp/a", {"-x"}, {}}, {}},
        CommandCase{"TargetLikeAnOption", {"open", "--help", {}, {}}, {}},
        CommandCase{"OtherVerb", {"print", "/tmp/a", {}, {}}, {}},
        CommandCase{"NoTarget", {"open", "", {}, {}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The program the desktop opens a file type with: mimeapps.list defaults, desktop entries
// and their Exec values, read and split without running anything.
#include "setup/base/file_type_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// An empty Arguments list stands for refusal, so a row cannot describe a value that is accepted
// yet yields no words. SplitExecValue has to refuse such a value, as the last two rows of the
// table show.
struct ExecCase {
    const char* Name;
    const char* Exec;
    QStringList Arguments; // empty: refused
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// bytes of the struct.
void PrintTo(const ExecCase& c, std::ostream* os) {
    *os << c.Name;
}

class ExecValue : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecValue, SplitsByTheDesktopEntryQuotingRules) {
    QStringList arguments;
    const bool ok = SplitExecValue(QString::fromUtf8(GetParam().Exec), arguments);
    EXPECT_EQ(ok, !GetParam().Arguments.isEmpty());
    // Compared after a refusal too: the list must then be empty, so the words split before an open
    // quote was noticed may not remain in it.
    EXPECT_EQ(arguments, GetParam().Arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExecValue,
    testing::Values(
        ExecCase{"plain_field_code_dropped", "viewer %U", {"viewer"}},
        ExecCase{"quoted_program_with_blanks",
                 "\"/opt/My Viewer/view\" --new %f",
                 {"/opt/My Viewer/view", "--new"}},
        ExecCase{"code_inside_an_argument_removed", "app --file=%f -x", {"app", "--file=", "-x"}},
        ExecCase{"escapes_inside_quotes",
                 R"(app "a \"b\" \`c\` \$HOME \\d")",
                 {"app", R"(a "b" `c` $HOME \d)"}},
        ExecCase{"shell_characters_stay_text",
                 "app ; rm -rf $HOME | x",
                 {"app", ";", "rm", "-rf", "$HOME", "|", "x"}},
        ExecCase{"percent_sign", "app 100%% \"50%%\"", {"app", "100%", "50%"}},
        ExecCase{"empty_quoted_argument_kept", "app \"\" %i %c %k", {"app", ""}},
        ExecCase{"open_quote_refused", "app \"a b", {}},
        ExecCase{"dangling_backslash_refused", "app a\\", {}},
        ExecCase{"only_codes_refused", "%f %U", {}}, ExecCase{"nothing_refused", "   ", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The group header ending in CR LF and the blanks around the equals sign must not hide the line.
// Of its seven ids, those with a slash, a leading dot or no .desktop suffix are dropped, and the
// repeated first.desktop counts once.
TEST(MimeAppsList, DefaultsOfTheTypeInOrderWithoutIdsThatLeaveTheFolder) {
    const QByteArray list = "# comment\n"
                            "[Added Associations]\n"
                            "image/jpeg=added.desktop;\n"
                            "[Default Applications]\r\n"
                            "image/png=png.desktop\n"
                            "image/jpeg = ../../evil.desktop;sub/dir.desktop;.hidden.desktop;"
                            "noext;first.desktop;second.desktop;first.desktop\n";
    EXPECT_EQ(DefaultApplicationsOf(list, QStringLiteral("image/jpeg")),
              (QStringList{"first.desktop", "second.desktop"}));
    EXPECT_TRUE(DefaultApplicationsOf(list, QStringLiteral("image/gif")).isEmpty());
}

TEST(DesktopEntry, ExecOfTheEntryGroupWithStringEscapesAndHiddenEntries) {
    // The file's text here is view\sit --a\\b %f: \s becomes a blank and the double backslash a
    // single one. The field code stays, since this step undoes only the string escapes. The Exec
    // of the action group above must not be taken.
    EXPECT_EQ(DesktopEntryExec("[Desktop Action new]\nExec=other\n"
                               "[Desktop Entry]\nName=V\nExec=view\\sit --a\\\\b %f\n"),
              QStringLiteral("view it --a\\b %f"));
    EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nExec=view %f\nHidden=true\n"), QString());
    // A key that stands before any group header belongs to no entry.
    EXPECT_EQ(DesktopEntryExec("Exec=view\n"), QString());
}

// A temporary XDG tree: the user's config and data folders and one system data folder.
class DesktopRegistrations : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Saved before the first qputenv. Set is kept beside the value because qgetenv gives an
        // empty array both for an unset variable and for an empty one.
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                              "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"})
            saved_.append({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", Path("etc").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_DATA_DIRS", Path("usr").toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    }
    void TearDown() override {
        for (const auto& s : saved_)
            s.Set ? qputenv(s.Name, s.Value) : qunsetenv(s.Name);
    }
    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    void Write(const QString& relative, const QByteArray& text) {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        QFile file(Path(relative));
        // A failed ASSERT leaves only this helper, so the test goes on and fails again at its own
        // checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private:
    struct Saved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QTemporaryDir dir_;
    QList<Saved> saved_;
};

const char kType[] = "application/x-corvello-test";

TEST_F(DesktopRegistrations, UsersListWinsAndAnEntryNotInstalledIsPassedOver) {
    Write("usr/applications/mimeapps.list",
          QByteArray("[Default Applications]\n") + kType + "=system.desktop\n");
    // Two steps in one list: missing.desktop has no entry in either data folder, so the next id is
    // tried before the system's list is.
    Write("config/mimeapps.list",
          QByteArray("[Default Applications]\n") + kType + "=missing.desktop;user.desktop\n");
    Write("data/applications/user.desktop",
          "[Desktop Entry]\nExec=\"/opt/A B/user-view\" --open %F \"x y\"\n");
    Write("usr/applications/system.desktop", "[Desktop Entry]\nExec=/usr/bin/system-view %f\n");
    TXFileTypeProgram program;
    ASSERT_TRUE(FindFileTypeProgram(QString::fromLatin1(kType), program));
    EXPECT_EQ(program.Program, QStringLiteral("/opt/A B/user-view"));
    EXPECT_EQ(program.Arguments, (QStringList{"--open", "x y"}));
    // Parameters joins the words with blanks and no quotes, so only Arguments still shows that x y
    // is one word.
    EXPECT_EQ(program.Parameters, QStringLiteral("--open x y"));
}

TEST_F(DesktopRegistrations, DesktopSpecificListFirstThenSystemListsAndNothingForAnUnknownType) {
    // The list's name carries the first name of XDG_CURRENT_DESKTOP, Test, in lower case. It is
    // reached because the only default in the user's list has a hidden entry.
    Write("etc/test-mimeapps.list",
          QByteArray("[Default Applications]\n") + kType + "=desk.desktop\n");
    Write("config/mimeapps.list",
          QByteArray("[Default Applications]\n") + kType + "=hidden.desktop\n");
    Write("usr/applications/hidden.desktop", "[Desktop Entry]\nExec=hidden %f\nHidden=true\n");
    Write("usr/applications/desk.desktop", "[Desktop Entry]\nExec=/bin/desk-view %u\n");
    TXFileTypeProgram program;
    ASSERT_TRUE(FindFileTypeProgram(QString::fromLatin1(kType), program));
    EXPECT_EQ(program.Program, QStringLiteral("/bin/desk-view"));
    EXPECT_TRUE(program.Arguments.isEmpty());
    EXPECT_FALSE(FindFileTypeProgram(QStringLiteral("application/x-corvello-none"), program));
    EXPECT_FALSE(FindFileTypeProgram(QStringLiteral(".no-such-extension-here"), program));
}

} // namespace

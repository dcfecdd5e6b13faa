// The system object: folders, path macros, and what opening through the shell lets pass.
#include "core/files/kw_system.h"
#include "core/files/path_macros.h"
#include "core/files/screen_metrics.h"
#include "core/text/text_fill.h"
#include "core/text/text_replace.h"
#include "host/shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace XCore;

namespace {

// The folders live in a home of the test's own, so that the user folders that the system
// object creates when missing never touch the real home.
class SystemFolders : public ::testing::Test {
protected:
    // Runs once for each suite, so ShellOpen, which inherits it, gets a fresh home and a newly
    // started system too. The environment has to be complete before StartupSystem, or the folders
    // would be looked up in the real home.
    static void SetUpTestSuite() {
        home_ = new QTemporaryDir();
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_->path()));
        // These variables take precedence over the defaults below HOME, so a value from the user's
        // session would lead out of the temporary home.
        for (const char* v :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR"})
            qunsetenv(v);
        StartupSystem();
    }
    static void TearDownTestSuite() {
        // The system goes first, while its home still exists. Deleting the QTemporaryDir last
        // removes the folder with all its content.
        ShutdownSystem();
        qputenv("HOME", savedHome_);
        delete home_;
    }
    // A pointer, because the folder has to be made and removed with the suite and not with the
    // program's static objects.
    static inline QTemporaryDir* home_ = nullptr;
    static inline QByteArray savedHome_;
};

TEST_F(SystemFolders, FolderMacrosExpandToExistingFolders) {
    for (const char* macro :
         {"<tmp>", "<home>", "<desk>", "<appdata>", "<mydoc>", "<mymusic>", "<mypictures>"}) {
        const QString path = ExpandPathMacros(QString::fromLatin1(macro));
        EXPECT_TRUE(path.endsWith(u'/')) << macro;
        EXPECT_TRUE(QDir(path).exists()) << macro << " " << path.toStdString();
    }
    // Outside the loop because this folder is only compared by name and need not exist. HomeDir
    // already ends with a slash.
    EXPECT_EQ(ExpandPathMacros("<wpf>"), KWSystem()->HomeDir + "Programs/");
    // The user and computer names differ between machines, so the test can only ask for some text.
    EXPECT_FALSE(ExpandPathMacros("<user>").isEmpty());
    EXPECT_FALSE(ExpandPathMacros("<com>").isEmpty());
    // An unknown macro stays as it is, and the names are case-sensitive: "<TMP>" is not "<tmp>".
    EXPECT_EQ(ExpandPathMacros("<unknown>/<TMP>"), "<unknown>/<TMP>");
}

TEST_F(SystemFolders, BuiltInMacrosTransformTheWholeText) {
    const QString temp = KWSystem()->TempDir;
    // The marker vanishes and acts on the whole text, the part before it and the already expanded
    // folder included, wherever it stands.
    EXPECT_EQ(ExpandPathMacros("<tmp>X<low>"), LowerCaseAscii(temp) + "x");
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("a\u00c4<up>")), QStringLiteral("A\u00c4"));
    // Trims both ends and turns each line break into CR LF, while the space inside "a b" stays.
    EXPECT_EQ(ExpandPathMacros(" one\ntwo<short>/a b\r\nthree \n"), "one\r\ntwo/a b\r\nthree");
    // The slash and the question mark become underscores; the backslash and the space are kept.
    EXPECT_EQ(ExpandPathMacros("Key\\<reg>a/b c?"), "Key\\a_b c_");
    const QString now = ExpandPathMacros("<now>");
    const QStringList parts = now.split(u'.');
    // An ASSERT, because parts[1] below would be out of range if the number had no decimal point.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_GT(parts[0].toInt(), 45000); // days since 30 December 1899: a date after 2023
    // Allows at most four digits after the point, for the fraction of the day.
    EXPECT_LT(parts[1].toInt(), 10000);
}

QString Suffix(const QString& text) {
    return text + "!";
}
QString Marker(const QString& text) {
    return QString(text).replace("<mine>", "<tmp>");
}

TEST_F(SystemFolders, RegisteredFunctionsRunFirstInOrderAndOnce) {
    const TXPathMacroFunction suffix(&Suffix), marker(&Marker);
    RegisterPathMacro(marker);
    RegisterPathMacro(suffix);
    // A repeated registration must not add a second entry. Otherwise the single
    // UnregisterPathMacro below could leave one behind, and the last check would give "<tmp>"
    // instead of "<mine>".
    RegisterPathMacro(marker);
    // The system's function came first, so the "<tmp>" that Marker makes stays as it is.
    EXPECT_EQ(ExpandPathMacros("<mine>"), "<tmp>!");
    UnregisterPathMacro(marker);
    UnregisterPathMacro(suffix);
    EXPECT_EQ(ExpandPathMacros("<mine>"), "<mine>");
}

class ShellOpen : public SystemFolders {
protected:
    // The opener records targets instead of starting anything, and answers true so that the system
    // reports success. It captures this fixture, so TearDown has to take it out again.
    void SetUp() override {
        host::SetShellOpener([this](const QString& target) {
            opened_.append(target);
            return true;
        });
    }
    void TearDown() override { host::SetShellOpener(nullptr); }
    // The permissions are set after writing, since some callers ask for a file without write
    // permission. A failed ASSERT leaves only this helper; the calling test goes on.
    void Write(const QString& name, QFile::Permissions permissions) {
        QFile f(dir_.path() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        f.setPermissions(permissions);
    }
    QStringList opened_;
    QTemporaryDir dir_;
};

TEST_F(ShellOpen, OpensAddressesFoldersAndDocumentsAsOneArgument) {
    // Quotes, a command substitution and a semicolon are all legal in a file name. The opener must
    // receive them unchanged, as one target.
    const QString odd = dir_.path() + "/a \"b\" $(touch x); c.txt";
    Write("a \"b\" $(touch x); c.txt", QFile::ReadOwner | QFile::WriteOwner);
    TXKWSystem* system = KWSystem();
    EXPECT_TRUE(system->OpenDocument("https://example.org/a?b=c"));
    EXPECT_TRUE(system->OpenDocument("HTTP://example.org"));
    EXPECT_TRUE(system->SendMail("someone@example.org"));
    EXPECT_TRUE(system->OpenDocument(dir_.path()));
    EXPECT_TRUE(system->ShellExecute(svExplore, dir_.path()));
    EXPECT_TRUE(system->OpenDocument(odd));
    // The path arrives in quotes here, and the opener still gets it without them, as in the call
    // before.
    EXPECT_TRUE(system->ShellExecute(svOpen, QuoteIfNeeded(odd)));
    EXPECT_EQ(opened_,
              QStringList({"https://example.org/a?b=c", "HTTP://example.org",
                           "mailto:someone@example.org", dir_.path(), dir_.path(), odd, odd}));
}

TEST_F(ShellOpen, RefusesProgramsUnknownSchemesAndOtherVerbs) {
    Write("tool", QFile::ReadOwner | QFile::ExeOwner);
    // Refused for its extension, since unlike "tool" it has no execute permission.
    Write("app.desktop", QFile::ReadOwner);
    Write("doc.txt", QFile::ReadOwner);
    TXKWSystem* system = KWSystem();
    EXPECT_FALSE(system->OpenDocument(dir_.path() + "/tool"));
    EXPECT_FALSE(system->OpenDocument(dir_.path() + "/app.desktop"));
    EXPECT_FALSE(system->OpenDocument(dir_.path() + "/missing.txt"));
    // The file exists in dir_, but a bare name without its folder is not enough.
    EXPECT_FALSE(system->OpenDocument("doc.txt"));
    EXPECT_FALSE(system->OpenDocument("file:///etc/passwd"));
    EXPECT_FALSE(system->OpenDocument("javascript:alert(1)"));
    // The document exists and is a plain readable file, so these four refusals come from the verb,
    // from exploring something that is not a folder, or from the extra parameter.
    EXPECT_FALSE(system->ShellExecute(svPrint, dir_.path() + "/doc.txt"));
    EXPECT_FALSE(system->ShellExecute(svInstall, dir_.path() + "/doc.txt"));
    EXPECT_FALSE(system->ShellExecute(svExplore, dir_.path() + "/doc.txt"));
    EXPECT_FALSE(system->ShellExecute(svOpen, dir_.path() + "/doc.txt", "--flag"));
    EXPECT_TRUE(opened_.isEmpty());
}

struct ScaleCase {
    int dpi, value, expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.value << " at " << c.dpi << " dpi";
}

class ScaleDpi : public ::testing::TestWithParam<ScaleCase> {
protected:
    // The resolution outlives the test, so it goes back to 96, where nothing is scaled.
    void TearDown() override { SetScreenResolution(96, 96); }
};

TEST_P(ScaleDpi, ScalesFromNinetySixDotsPerInch) {
    SetScreenResolution(GetParam().dpi, GetParam().dpi);
    EXPECT_EQ(ScaleDPI(GetParam().value), GetParam().expected);
    EXPECT_EQ(ScreenMetrics().Scaled, GetParam().dpi != 96);
    // The table of prepared sizes must be rebuilt with the resolution and agree with the direct
    // calculation.
    EXPECT_EQ(ScreenMetrics().ScaledValues.value(16), ScaleDPI(16));
}

// The result is value * dpi / 96 with halves rounded away from zero: 1 at 144 gives 1.5 and so 2,
// and -2 at 120 gives -2.5 and so -3.
INSTANTIATE_TEST_SUITE_P(Resolutions, ScaleDpi,
                         ::testing::Values(ScaleCase{96, 16, 16}, ScaleCase{120, 16, 20},
                                           ScaleCase{144, 16, 24}, ScaleCase{144, 1, 2},
                                           ScaleCase{120, -2, -3}),
                         [](const auto& info) {
                             const ScaleCase& c = info.param;
                             // GoogleTest allows no minus sign in a test name, so -2 at 120
                             // becomes "Dpi120ValueMinus2".
                             return "Dpi" + std::to_string(c.dpi) + "Value" +
                                    (c.value < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(c.value));
                         });

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesDivisionByZero) {
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    // 2000000000 * 4 / 2 is 4000000000, more than a 32-bit int holds. It gives the same -1 as
    // division by zero, so callers cannot tell these from a true result of -1.
    EXPECT_EQ(MulDiv(2000000000, 4, 2), -1);
}

} // namespace

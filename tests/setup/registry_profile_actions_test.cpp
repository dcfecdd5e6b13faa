// The installer's registry, profile, shortcut and uninstall-entry work in a temporary home.
#include "setup/actions/profile_text.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/shell_actions.h"
#include "setup/actions/system_actions.h"
#include "setup/actions/uninstall_entry.h"

#include "host/registry.h"
#include "setup/base/xerrors.h"
#include "setup/base/xshell_utils.h"
#include "tests/support/temporary_registry.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;

namespace {

// ---------------------------------------------------------------------------------------
// Profile text: every edit keeps the bytes it does not name.

const char* const kProfile = "; settings\r\n"
                             "[Main]\r\n"
                             "Size = 10\r\n"
                             "Name=old\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "x=1";

// One row of the table: an edit made on kProfile and the complete text expected after it, so that
// a byte changed elsewhere in the file fails the row too.
struct ProfileCase {
    const char* name;
    // Must return true for the row to pass. Rows about refusals therefore negate the calls
    // themselves and check Changed() as well.
    std::function<bool(TXProfileText&)> edit;
    const char* expected;
};

class ProfileEdits : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileEdits, KeepTheRestOfTheFile) {
    TXProfileText text(kProfile);
    // The unedited text has to come back byte for byte first: CRLF endings, the spaces in "Size =
    // 10" and the missing final line break. Differences found after the edit are then the edit's
    // own.
    ASSERT_EQ(text.Text(), QByteArray(kProfile));
    EXPECT_TRUE(GetParam().edit(text));
    EXPECT_EQ(text.Text(), QByteArray(GetParam().expected));
}

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// Section and key names are matched without regard to case and with outer spaces trimmed: " SIZE"
// finds "Size = 10" and rewrites that line as "SIZE=20", while the header keeps its spelling
// [Main]. A new key goes before the blank line that closes its section. The last line, "x=1", has
// no line break, so one is added before anything is appended. A null value deletes the key; a null
// key deletes the section with its blank line, whatever the value is.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEdits,
    ::testing::Values(
        ProfileCase{"ReplaceKeyFoldedAndTrimmed",
                    [](TXProfileText& t) { return t.WriteString(S("main"), S(" SIZE"), S("20")); },
                    "; settings\r\n[Main]\r\nSIZE=20\r\nName=old\r\n\r\n[Other]\r\nx=1"},
        ProfileCase{"NewKeyAfterTheLastEntry",
                    [](TXProfileText& t) { return t.WriteString(S("Main"), S("New"), S("v")); },
                    "; settings\r\n[Main]\r\nSize = 10\r\nName=old\r\nNew=v\r\n\r\n[Other]\r\nx=1"},
        ProfileCase{
            "NewKeyInTheLastUnterminatedSection",
            [](TXProfileText& t) { return t.WriteString(S("Other"), S("y"), S("2")); },
            "; settings\r\n[Main]\r\nSize = 10\r\nName=old\r\n\r\n[Other]\r\nx=1\r\ny=2\r\n"},
        ProfileCase{"NewSectionAtTheEnd",
                    [](TXProfileText& t) { return t.WriteString(S("New"), S("k"), S("v")); },
                    "; settings\r\n[Main]\r\nSize = "
                    "10\r\nName=old\r\n\r\n[Other]\r\nx=1\r\n[New]\r\nk=v\r\n"},
        ProfileCase{"NullValueDeletesTheKey",
                    [](TXProfileText& t) { return t.WriteString(S("Main"), S("name"), QString()); },
                    "; settings\r\n[Main]\r\nSize = 10\r\n\r\n[Other]\r\nx=1"},
        ProfileCase{"NullKeyDeletesTheSection",
                    [](TXProfileText& t) { return t.WriteString(S("MAIN"), QString(), S("x")); },
                    "; settings\r\n[Other]\r\nx=1"},
        ProfileCase{"DeletingWhatIsNotThereChangesNothing",
                    [](TXProfileText& t) {
                        // Deleting something absent is a success, so only Changed() tells it from
                        // a deletion that removed something.
                        return t.WriteString(S("None"), QString(), {}) && !t.Changed();
                    },
                    kProfile},
        ProfileCase{"SectionReplaced",
                    [](TXProfileText& t) {
                        // The new lines replace everything between this header and the next one,
                        // the separating blank line included.
                        return t.WriteSection(S("Main"), {S("a=1"), S("b=2")});
                    },
                    "; settings\r\n[Main]\r\na=1\r\nb=2\r\n[Other]\r\nx=1"},
        ProfileCase{"LineBreaksAndEqualSignsRefused",
                    [](TXProfileText& t) {
                        // Each text would be read back as something else: a line break in a value
                        // would start a section [Evil], an equal sign in a key would move the
                        // split between name and value, and a bracket would end the section name
                        // early. All the calls must be refused and leave the text unchanged.
                        return !t.WriteString(S("Main"), S("k"), S("v\r\n[Evil]")) &&
                               !t.WriteString(S("Main"), S("a=b"), S("v")) &&
                               !t.WriteString(S("Ma]in"), S("k"), S("v")) &&
                               !t.WriteSection(S("Main"), {S("a=1\nb=2")}) && !t.Changed();
                    },
                    kProfile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileText, ReadsValuesAndSections) {
    TXProfileText text(kProfile);
    // Reading folds case as writing does and drops the spaces around the equal sign, so "Size =
    // 10" yields "10".
    EXPECT_EQ(text.ReadString(S("main"), S("size")), std::optional<QString>(S("10")));
    // An absent key is nullopt, which keeps it distinct from a key whose value is empty.
    EXPECT_EQ(text.ReadString(S("Other"), S("missing")), std::nullopt);
    EXPECT_EQ(text.SectionNames(), (QStringList{"Main", "Other"}));
}

// ---------------------------------------------------------------------------------------
// A script of registry and profile steps in a temporary home, then its undo steps.

class InstallStore : public TemporaryRegistryTest {
protected:
    // The hive file as raw bytes: comparing two snapshots also catches leftover keys that no test
    // would think to look up.
    QByteArray Hive() const { return ReadWholeFile(HiveFile()); }
    // Looks a value up through a newly made registry object. It returns false both when the key
    // cannot be opened and when the value is absent, and value then keeps what it held.
    static bool ReadValue(const QString& key, const QString& name, host::RegistryValue& value) {
        host::Registry reg;
        if (!reg.OpenKeyReadOnly(key))
            return false;
        const auto v = reg.ReadValue(name);
        if (v)
            value = *v;
        return v.has_value();
    }
};

TEST_F(InstallStore, RegistryAndProfileScriptAndItsUndoRestoreTheStore) {
    // The earlier state: a vendor key with a value, and a private profile of the user's.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Velmora"), S("Keep"),
                              TXRegValueKind::String, S("yes"), false));
    // Taken once the vendor key exists, so the undo has to keep Software\Velmora and its Keep
    // value while removing the Corvel key below it.
    const QByteArray before = Hive();
    ASSERT_FALSE(before.isEmpty());
    QTemporaryDir home;
    const QString ini = home.filePath(S("app.ini"));
    ASSERT_TRUE(WriteWholeFile(ini, kProfile));

    // The machine's hive is asked for by a user without the rights: the user's is used.
    const uint32_t root = EffectiveRegRoot(kHKeyLocalMachine, false);
    // The steps below write under this root, so the test stops here if the fallback to the user's
    // hive did not happen.
    ASSERT_EQ(root, kHKeyCurrentUser);
    const QString key = S("Software\\Velmora\\Corvel");
    ASSERT_TRUE(CreateRegKey(root, key));
    ASSERT_TRUE(
        WriteRegValue(root, key, S("Path"), TXRegValueKind::String, S("/opt/corvel"), false));
    ASSERT_TRUE(WriteRegValue(root, key, S("Runs"), TXRegValueKind::Integer, S("3"), false));
    ASSERT_TRUE(WriteRegValue(root, key, S("Scale"), TXRegValueKind::Float, S("5.05"), false));
    ASSERT_TRUE(
        WriteProfileEntry(TXProfileKind::PrivateString, S("Main"), S("Name"), S("Corvel"), ini));
    // For a whole section the key is left null and the value carries the section's lines,
    // separated by CRLF.
    ASSERT_TRUE(
        WriteProfileEntry(TXProfileKind::PrivateSection, S("Paths"), {}, S("a=1\r\nb=2"), ini));
    // This kind gets no file name: the entry goes to the profile at SystemProfilePath(), which is
    // read back below.
    ASSERT_TRUE(WriteProfileEntry(TXProfileKind::String, S("Corvel"), S("Installed"), S("1"), {}));

    // Name is replaced where it stood. The old last line gains the line break it lacked before
    // [Paths] is appended, and the new lines take the file's CRLF endings.
    EXPECT_EQ(ReadWholeFile(ini),
              QByteArray("; settings\r\n[Main]\r\nSize = 10\r\nName=Corvel\r\n\r\n"
                         "[Other]\r\nx=1\r\n[Paths]\r\na=1\r\nb=2\r\n"));
    // A profile begun from nothing gets plain LF endings, unlike app.ini, which keeps its own
    // CRLF.
    EXPECT_EQ(ReadWholeFile(SystemProfilePath()), QByteArray("[Corvel]\nInstalled=1\n"));
    host::RegistryValue v;
    ASSERT_TRUE(ReadValue(key, S("Scale"), v));
    EXPECT_EQ(v.type, host::RegistryValueType::Float);
    EXPECT_DOUBLE_EQ(v.number, 5.05);
    // Nothing went to the machine's hive.
    EXPECT_FALSE(
        QFileInfo::exists(host::Registry::HiveFileName(host::RegistryHive::LocalMachine)) &&
        host::Registry(host::RegistryHive::LocalMachine).KeyExists(key));

    // The undo steps, last first, leave the store byte for byte as it was.
    for (const char* name : {"Scale", "Runs", "Path"})
        EXPECT_TRUE(DeleteRegValue(root, key, S(name)));
    // The key goes after its values, the reverse of the order in which they were made. Its parent
    // stays, as the comparison with the snapshot requires.
    EXPECT_TRUE(DeleteRegKey(root, key));
    host::Registry::ResetHives();
    EXPECT_EQ(Hive(), before);
    // Deleting a value of a key that is gone counts as done.
    EXPECT_TRUE(DeleteRegValue(root, key, S("Path")));
    // Removing the profile entries again.
    ASSERT_TRUE(WriteProfileEntry(TXProfileKind::String, S("Corvel"), {}, {}, {}));
    // The null key removed the whole [Corvel] section. It was the only one, so not even a line
    // break may remain.
    EXPECT_EQ(ReadWholeFile(SystemProfilePath()), QByteArray());
}

// One row: the text a script supplies, the kind it is written as, and the type and number expected
// in the store.
struct ValueCase {
    const char* name;
    TXRegValueKind kind;
    const char* text;
    host::RegistryValueType type;
    double number; // Booleans and integers too
};

class RegistryValues : public InstallStore, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(RegistryValues, AreStoredByKind) {
    const ValueCase& c = GetParam();
    ASSERT_TRUE(
        WriteRegValue(kHKeyCurrentUser, S("Software\\T"), S("v"), c.kind, S(c.text), false));
    host::RegistryValue v;
    ASSERT_TRUE(ReadValue(S("Software\\T"), S("v"), v));
    EXPECT_EQ(v.type, c.type);
    // String rows are compared with their own input text, so the number in such a row is not
    // looked at.
    if (c.type == host::RegistryValueType::String)
        EXPECT_EQ(v.text, S(c.text));
    else if (c.type == host::RegistryValueType::Boolean ||
             c.type == host::RegistryValueType::Integer)
        EXPECT_EQ(v.integer, qint32(c.number));
    else
        EXPECT_DOUBLE_EQ(v.number, c.number);
}

using T = host::RegistryValueType;
using K = TXRegValueKind;
// Text that is not a number does not make the write fail: "x" and "five" are stored as 0. A
// Boolean is true for "t" or a number other than zero, so "7" is stored as 1. The pair 5.50 and
// 5.05 guards the zeros of the fraction: the first is 5.5, and the second must not become that
// too. A Time of "25" is stored as 0.25, whereas a Date of "45000" keeps its whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryValues,
    ::testing::Values(ValueCase{"BoolT", K::Boolean, "t", T::Boolean, 1},
                      ValueCase{"BoolFalse", K::Boolean, "False", T::Boolean, 0},
                      ValueCase{"BoolZero", K::Boolean, "0", T::Boolean, 0},
                      ValueCase{"BoolSeven", K::Boolean, "7", T::Boolean, 1},
                      ValueCase{"BoolEmpty", K::Boolean, "", T::Boolean, 0},
                      ValueCase{"String", K::String, "a b", T::String, 0},
                      ValueCase{"Integer", K::Integer, "-42", T::Integer, -42},
                      ValueCase{"IntegerNotANumber", K::Integer, "x", T::Integer, 0},
                      ValueCase{"Float", K::Float, "5.25", T::Float, 5.25},
                      ValueCase{"FloatWhole", K::Float, "5", T::Float, 5},
                      ValueCase{"FloatTrailingZero", K::Float, "5.50", T::Float, 5.5},
                      ValueCase{"FloatLeadingZero", K::Float, "5.05", T::Float, 5.05},
                      ValueCase{"FloatNotANumber", K::Float, "five", T::Float, 0},
                      ValueCase{"DateTime", K::DateTime, "45000.5", T::DateTime, 45000.5},
                      ValueCase{"Date", K::Date, "45000", T::Date, 45000},
                      ValueCase{"Time", K::Time, "25", T::Time, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallStore, FailIfExistsEmptyKeysAndUnknownRoots) {
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("K"), S("v"), K::String, S("old"), false));
    // The last argument makes an existing value an error: the call fails and "old" stays. With
    // false, as in the line before, the value is simply written.
    EXPECT_FALSE(WriteRegValue(kHKeyCurrentUser, S("K"), S("v"), K::String, S("new"), true));
    host::RegistryValue v;
    ASSERT_TRUE(ReadValue(S("K"), S("v"), v));
    EXPECT_EQ(v.text, S("old"));
    // Taken after K is stored, so that the final comparison shows that none of the refused calls
    // touched the hive file.
    const QByteArray before = Hive();
    // A blank key name would stand for the hive itself rather than a key in it, so creating,
    // deleting and writing are all refused for one.
    EXPECT_FALSE(CreateRegKey(kHKeyCurrentUser, S("  ")));
    EXPECT_FALSE(DeleteRegKey(kHKeyCurrentUser, QString()));
    EXPECT_FALSE(WriteRegValue(kHKeyCurrentUser, S(" "), S("v"), K::String, S("x"), false));
    EXPECT_FALSE(CreateRegKey(0x80000000u, S("Classes\\x"))); // no such hive here
    EXPECT_EQ(Hive(), before);
    // With the rights, the machine's root is kept; the script test above covers the fallback
    // without them.
    EXPECT_EQ(EffectiveRegRoot(kHKeyLocalMachine, true), kHKeyLocalMachine);
}

// ---------------------------------------------------------------------------------------

TEST_F(InstallStore, UninstallKeyNamesReuseTheEntryOfTheSameLog) {
    const QString list = QLatin1String(kUninstallKey);
    // Registers an installation by its UninstallString alone, since the log path in that command
    // is what identifies it. A failed ASSERT_TRUE leaves only this lambda, not the test.
    auto entry = [&](const char* name, const QString& log) {
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, list + u'\\' + S(name), S("UninstallString"),
                                  K::String, UninstallCommand(S("/opt/u/kwuninstall"), log),
                                  false));
    };
    const QString log1 = S("/opt/App/app.xui"), log2 = S("/home/u/App/app.xui");
    // Nothing is registered yet, so the title itself is free.
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("App"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), log1),
              S("App"));
    entry("App", log1);
    // The entry App now exists but carries the same log, so installing again reuses it instead of
    // adding a second one.
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("App"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), log1),
              S("App"));
    // App belongs to log1. An installation with another log must not overwrite it and gets the
    // first numbered name.
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("App"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), log2),
              S("App_i1"));
    entry("App_i1", log2);
    // The title is compared without regard to case, and the log picks the entry: log2 finds
    // App_i1, returned in its stored spelling rather than as "app_i1".
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("app"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), log2),
              S("App_i1"));
    // A third log matches neither entry. App and App_i1 both count as taken despite the different
    // case, so the next number is 2, this time with the spelling of the new title.
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("APP"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), S("/third.xui")),
              S("APP_i2"));
    // Other applications' entries do not count.
    EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S("Ap"),
                                     GetUninstallKeyNames(kHKeyCurrentUser), log1),
              S("Ap"));
    // A title that would name the list itself or another key is refused.
    for (const char* bad : {"", "  ", "..\\Run", "a/b"})
        EXPECT_EQ(ChooseUninstallKeyName(kHKeyCurrentUser, S(bad), {}, log1), QString()) << bad;
    // The log is what stands between the quotes after /file:, spaces included; words after the
    // closing quote are ignored.
    EXPECT_EQ(LogOfUninstallCommand(S("\"/u\" /file:\"/a b.xui\" x")), S("/a b.xui"));
    // The option is matched in lower case only, so /FILE: yields no log.
    EXPECT_EQ(LogOfUninstallCommand(S("\"/u\" /FILE:\"/a.xui\"")), QString());
}

TEST_F(InstallStore, StartUpEntriesOfRemovedProgramsGo) {
    const QString run = QLatin1String(kRunKey);
    // Two entries start a removed program, one with an argument and one quoted because of the
    // space in its path. The other two must survive: Other only mentions the path as an argument,
    // and Similar only begins with the same characters.
    for (const auto& [name, command] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Corvel", "/opt/app/corvel /min"},
             {"Quoted", "\"/opt/app/my tool\" --x"},
             {"Other", "/usr/bin/other /opt/app/corvel"},
             {"Similar", "/opt/app/corvel.old"}})
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, run, S(name), K::String, S(command), false));
    // Matching is on the program a command starts, not on the path appearing somewhere in it, so
    // Corvel and Quoted go.
    RemoveRunEntries({S("/opt/app/corvel"), S("/opt/app/my tool")});
    host::Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(run));
    EXPECT_EQ(reg.GetValueNames(), (QStringList{"Other", "Similar"}));
}

// ---------------------------------------------------------------------------------------

TEST(InstallShell, GroupsAndShortcutsInTheMenuFolderAndBack) {
    QTemporaryDir home;
    // Kept as a byte array because a null one means the variable was not set, which the restoring
    // code at the end tells from a variable set to nothing.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Set before the menu folder is asked for, so that its path is worked out inside the temporary
    // home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(S("data"))));
    const QString menu = SpecialFolderPath(2);
    // Stops the test before the first write if the menu folder still lies outside the temporary
    // home, such as in the user's real menu.
    ASSERT_TRUE(menu.startsWith(home.path())) << menu.toStdString();

    QString group;
    ASSERT_TRUE(CreateGroupFolder(2, S("Velmora"), group));
    EXPECT_EQ(group, menu + S("Velmora"));
    QString entry;
    ASSERT_TRUE(CreateShortcut(2, S("Velmora/Corvel.lnk"), S("Recover"), S("/bin/true"),
                               S("--a %b"), {}, 0, entry));
    // The script's .lnk name becomes a .desktop file in the group's folder, and entry receives the
    // full path.
    EXPECT_EQ(entry, menu + S("Velmora/Corvel.desktop"));
    // A percent sign begins a field code in the Exec line of a desktop entry, so a literal one is
    // doubled: "--a %b" is written as "--a %%b".
    EXPECT_TRUE(ReadWholeFile(entry).contains("Exec=/bin/true --a %%b\n"))
        << ReadWholeFile(entry).constData();
    EXPECT_FALSE(RemoveGroupFolder(2, S("Velmora"))); // not empty
    EXPECT_TRUE(DeleteShortcut(2, S("Velmora/Corvel.lnk")));
    // Deleting a shortcut that is already gone succeeds, so an undo step may run twice. The same
    // holds for the group folder below.
    EXPECT_TRUE(DeleteShortcut(2, S("Velmora/Corvel.lnk")));
    EXPECT_TRUE(RemoveGroupFolder(2, S("Velmora")));
    EXPECT_FALSE(QFileInfo::exists(group));
    EXPECT_TRUE(RemoveGroupFolder(2, S("Velmora")));

    // Unknown special folders and names that leave the folder fail with the codes.
    XError().Clear();
    EXPECT_FALSE(CreateGroupFolder(99, S("G"), group));
    EXPECT_EQ(XError().Code, xieCreateFolder);
    // Cleared again so that the code checked next comes from this call and not from the failed
    // group folder.
    XError().Clear();
    EXPECT_FALSE(CreateShortcut(2, S("../../evil.lnk"), {}, S("/bin/true"), {}, {}, 0, entry));
    EXPECT_EQ(XError().Code, xieWriteFile);
    // Two levels up from the menu folder is the temporary home itself, so a shortcut that had left
    // the menu would appear here under its .desktop name.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(S("evil.desktop"))));

    // Later tests in the same process read this variable too, so it is unset again if it was unset
    // before rather than left with an empty value.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST(InstallMessages, RegisteredNameWinsAndNumberZeroFails) {
    // With neither a name nor a number there is no message to send, so the call fails.
    EXPECT_FALSE(SendInstallMessage({}, 0, {}, {}, 0, 0, TXMessageMode::Post, 0, false));
    // The name supplies the message, so the number 0 does not matter. The post counts as done
    // although nothing here creates a window of that class.
    EXPECT_TRUE(SendInstallMessage(S("CorvelTestMessage"), 0, S("NoSuchClass"), {}, 0, 0,
                                   TXMessageMode::Post, 0, false));
    // A number other than zero is enough without a name, for sending as well as posting.
    EXPECT_TRUE(SendInstallMessage({}, 0x400, {}, {}, 0, 0, TXMessageMode::Send, 0, true));
}

} // namespace

// The registry store on a temporary folder: typed values, names without case, sorted
// enumeration, recursive delete, the file's text, damaged files, interrupted saves and what
// they leave, and a FIFO or folder in the file's place.
#include "host/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_registry.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using host::Registry;
using host::RegistryHive;
using host::RegistryValueType;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

// Gives the tests short access to the hive file and its folder. They write through Registry and
// then look at the file or its neighbours, so that both the store's answers and what reached the
// disk are checked. Registry::ResetHives() stands between the two where an answer from memory
// would prove nothing.
class RegistryTest : public testing_support::TemporaryRegistryTest {
protected:
    QString File() const { return HiveFile(); }
    // Hidden files are listed too, so that a leftover whose name starts with a dot is not missed.
    // Sorting by name lets a test compare the result with a fixed list.
    QStringList FolderEntries() const {
        return QDir(HiveFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(RegistryTest, TypedValuesComeBackFromTheFile) {
    // The quote, backslash, tab, line end and bell all need care in a file of quoted lines. The
    // final 0xD800 is half of a surrogate pair and has no valid UTF-8 form, so a plain conversion
    // to UTF-8 and back would change it.
    const QString text =
        QStringLiteral("quote \" backslash \\ tab\t line\r\n bell\x07 \u00e9\u4e2d") +
        QChar(0xD800);
    {
        Registry reg;
        // The path ends in a backslash here and begins with one when it is opened again below, in
        // another case. CurrentPath() must give the first spelling with neither.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Velmora\\KVT7\\"), true));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Text"), text));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Count"), -5));
        EXPECT_TRUE(reg.WriteBool(QStringLiteral("Flag"), true));
        EXPECT_TRUE(reg.WriteFloat(QStringLiteral("Ratio"), 0.1));
        EXPECT_TRUE(reg.WriteDate(QStringLiteral("Day"), 46000));
        EXPECT_TRUE(reg.WriteTime(QStringLiteral("At"), 0.75));
        EXPECT_TRUE(reg.WriteDateTime(QStringLiteral("When"), 46000.5));
        // The length is given because the first byte is zero: built from the pointer alone, the
        // array would end there and be empty.
        EXPECT_TRUE(reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("\0\x01\xff", 3)));
        // The empty name is a value of its own. It is read back below with a null QString, so null
        // and empty must mean the same name.
        EXPECT_TRUE(reg.WriteString(QStringLiteral(""), QStringLiteral("default value")));
        ASSERT_TRUE(reg.Flush());
    }
    Registry::ResetHives(); // read the file again
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\velmora\\kvt7")));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Velmora\\KVT7"));
    QString s;
    qint32 n = 0;
    bool b = false;
    double d = 0;
    QByteArray bytes;
    EXPECT_TRUE(reg.ReadString(QStringLiteral("TEXT"), s));
    EXPECT_EQ(s, text);
    EXPECT_TRUE(reg.ReadInteger(QStringLiteral("count"), n));
    EXPECT_EQ(n, -5);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag"), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(reg.ReadFloat(QStringLiteral("Ratio"), d));
    // The comparison is exact on purpose. 0.1 has no exact binary form, so the file's text must
    // carry enough digits to give back the very same double.
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Day")), RegistryValueType::Date);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("At")), RegistryValueType::Time);
    EXPECT_TRUE(reg.ReadFloat(QStringLiteral("When"), d));
    EXPECT_EQ(d, 46000.5);
    EXPECT_TRUE(reg.ReadBinaryData(QStringLiteral("Blob"), bytes));
    EXPECT_EQ(bytes, QByteArray("\0\x01\xff", 3));
    EXPECT_TRUE(reg.ReadString(QString(), s));
    EXPECT_EQ(s, QStringLiteral("default value"));
    // Types do not mix, except integers with Booleans and numbers with numbers.
    EXPECT_FALSE(reg.ReadInteger(QStringLiteral("Text"), n));
    EXPECT_FALSE(reg.ReadString(QStringLiteral("Count"), s));
    EXPECT_TRUE(reg.ReadInteger(QStringLiteral("Flag"), n));
    EXPECT_TRUE(reg.ReadFloat(QStringLiteral("Day"), d));
    // Read-only sessions write nothing.
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("Count"), 1));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Count")));
}

TEST_F(RegistryTest, NamesKeepTheirCaseAndListSortedWithoutCase) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Root"), true));
    for (const char* name : {"beta", "Alpha", "GAMMA", "item10", "Item2"})
        reg.WriteInteger(QString::fromLatin1(name), 1);
    // Also checks that a second write replaces the first: "alpha" reads 2 below, and the list
    // shows one entry, not two.
    reg.WriteInteger(QStringLiteral("ALPHA"), 2); // the same value, first spelling kept
    // Paths count from the root of the hive even while a key is open. Taken from the open key,
    // this would make Root\Root\zeta, and "zeta" would be missing from the list below.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Root\\zeta"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Root\\Eta"), true));
    // The different spelling must find the existing Root and Eta and add only Deep. A second "eta"
    // would show up in the key names below, where Deep itself does not belong, being one level
    // further down.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("ROOT\\eta\\Deep"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("root"), false));
    // Ignoring case puts "beta" before "GAMMA". Digits compare as characters, not as numbers, so
    // "item10" comes before "Item2" because '1' is less than '2'.
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Alpha", "beta", "GAMMA", "item10", "Item2"}));
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Eta", "zeta"}));
    qint32 n = 0;
    EXPECT_TRUE(reg.ReadInteger(QStringLiteral("alpha"), n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("root\\ETA\\deep\\")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("root\\Missing")));
    // Without the create flag a missing key is a plain failure, for a read-only session and a
    // writing one alike.
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("root\\Missing")));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("root\\Missing"), false));
}

TEST_F(RegistryTest, DeleteKeyTakesEverythingBelow) {
    Registry reg;
    // One call makes A, A\B and A\B\C. The value sits in the deepest key, so the delete has to
    // take a key that has both a subkey and a value beneath it.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\B\\C"), true));
    reg.WriteString(QStringLiteral("v"), QStringLiteral("x"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\Other"), true));
    ASSERT_TRUE(reg.Flush());
    // The open key is A\Other at this point, so the path again counts from the root. The second
    // call returns false because the first one has already taken the key.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\"))); // the root stays
    // The delete has to be on disk before the hives are reset; the checks that follow then speak
    // for the file and not for memory.
    ASSERT_TRUE(reg.Flush());
    Registry::ResetHives();
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B\\C")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("A\\Other")));
}

TEST_F(RegistryTest, FileTextIsReadableAndPrivate) {
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Empty"), true));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Velmora"), true));
        reg.WriteString(QStringLiteral("Name"), QStringLiteral("a\"b"));
        reg.WriteBool(QStringLiteral("On"), false);
    }
    // Nothing called Flush(), so the end of the session must have saved. The root and Software
    // have lines of their own although neither was opened by itself, and a key without values
    // still keeps its header. The quote inside the value is written with a backslash before it.
    EXPECT_EQ(ReadWholeFile(File()), QByteArray("CorvelloRegistry 1\n"
                                                "[]\n"
                                                "[ \"Software\" ]\n"
                                                "[ \"Software\" \"Empty\" ]\n"
                                                "[ \"Software\" \"Velmora\" ]\n"
                                                "\"Name\" = string:\"a\\\"b\"\n"
                                                "\"On\" = boolean:false\n"));
    // Both bits must be clear: a mode of 0600 passes, while 0640 would fail on the group's bit.
    EXPECT_EQ(QFile(File()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(FolderEntries(),
              QStringList({"current_user.reg", "current_user.reg.lock"})); // no replacement left
}

TEST_F(RegistryTest, ChangesOfAnotherWriterAreSeen) {
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), true));
    reg.WriteInteger(QStringLiteral("N"), 1);
    ASSERT_TRUE(reg.Flush());
    ASSERT_TRUE(
        WriteWholeFile(File() + ".new", "CorvelloRegistry 1\n[ \"K\" ]\n\"N\" = integer:7\n"));
    // rename() puts the new file in place in one step, as another process saving the hive would,
    // so there is no moment with half a file.
    ASSERT_EQ(::rename(QFile::encodeName(File() + ".new"), QFile::encodeName(File())), 0);
    // The same session opens the key again without ResetHives(). It must notice the replaced file
    // by itself and give 7, not the 1 it wrote earlier.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("K")));
    qint32 n = 0;
    EXPECT_TRUE(reg.ReadInteger(QStringLiteral("N"), n));
    EXPECT_EQ(n, 7);
}

TEST_F(RegistryTest, DamagedFileKeepsWhatItCanAndIsKeptBeforeReplacing) {
    // Each bad line fails in its own way: a value before any key, a number that is not one, an
    // unknown type, and a header without its closing bracket.
    const QByteArray damaged = "CorvelloRegistry 1\n"
                               "\"Orphan\" = integer:1\n"
                               "[ \"K\" ]\n"
                               "\"Good\" = integer:4\n"
                               "\"Bad\" = integer:four\n"
                               "\"Weird\" = colour:red\n"
                               "[ \"K\" unterminated\n"
                               "\"Lost\" = integer:5\n";
    ASSERT_TRUE(WriteWholeFile(File(), damaged));
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), false));
    // "Lost" is missing although K was the last good key above it. A broken header ends the key
    // before it, so that values of an unknown key do not slip into K.
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Good"}));
    reg.WriteInteger(QStringLiteral("More"), 5);
    ASSERT_TRUE(reg.Flush());
    // The copy must match byte for byte, including the lines the reader could make nothing of.
    EXPECT_EQ(ReadWholeFile(File() + ".damaged"), damaged);
    // A second save has nothing more to keep.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), false));
    reg.WriteInteger(QStringLiteral("More"), 6);
    ASSERT_TRUE(reg.Flush());
    EXPECT_EQ(FolderEntries(), QStringList({"current_user.reg", "current_user.reg.damaged",
                                            "current_user.reg.lock"}));
}

TEST_F(RegistryTest, ForeignFileIsNeverOverwrittenUnkept) {
    // The first line is not the store's header, so nothing here counts as a value. Opening K with
    // the create flag gives the next Flush() something to write over the file.
    ASSERT_TRUE(WriteWholeFile(File(), "something else entirely\n"));
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), true));
    ASSERT_TRUE(reg.Flush());
    EXPECT_EQ(ReadWholeFile(File() + ".damaged"), QByteArray("something else entirely\n"));
}

TEST_F(RegistryTest, WhatCannotBeReadWholeIsToldApartFromAnEmptyHive) {
    const QByteArray file = QFile::encodeName(File());
    // A missing file counts as readable: it is simply an empty hive. False is left for something
    // that is there but cannot be read.
    EXPECT_TRUE(Registry::HiveReadable(RegistryHive::CurrentUser)) << "missing";
    ASSERT_TRUE(WriteWholeFile(File(), "CorvelloRegistry 1\n\"Orphan\" = integer:one\n"));
    EXPECT_TRUE(Registry::HiveReadable(RegistryHive::CurrentUser)) << "damaged but read";
    ASSERT_TRUE(QFile::remove(File()));
    ASSERT_TRUE(QDir().mkdir(File()));
    EXPECT_FALSE(Registry::HiveReadable(RegistryHive::CurrentUser)) << "a folder";
    ASSERT_TRUE(QDir().rmdir(File()));

    // A FIFO is refused at once. Should the store wait on it, a writer opens it after three
    // seconds, so that the test ends and says so.
    ASSERT_EQ(::mkfifo(file.constData(), 0600), 0);
    std::atomic<bool> done{false};
    // The thread uses done and file by reference and must be joined before they go. The checks
    // until then are EXPECT, not ASSERT: an early return would destroy a running std::thread,
    // which ends the whole program.
    std::thread writer([&] {
        for (int waited = 0; !done; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waited < 3000)
                continue;
            // With O_NONBLOCK, opening a FIFO that has no reader fails at once, so the loop goes
            // on and can still see done. If a reader is waiting, the open succeeds and releases
            // it, and the close gives it an end of file.
            const int fd = ::open(file.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    });
    QElapsedTimer timer;
    timer.start();
    Registry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("K")));
    EXPECT_FALSE(Registry::HiveReadable(RegistryHive::CurrentUser)) << "a FIFO";
    // The limit lies below the writer's three seconds, so a store that was freed only by the
    // writer fails here. The time covers both calls above.
    EXPECT_LT(timer.elapsed(), 2000);
    // This must come before join(), since the writer's loop ends on nothing else.
    done = true;
    writer.join();
}

TEST_F(RegistryTest, AbandonedSaveLeavesTheOldFile) {
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), true));
        reg.WriteString(QStringLiteral("V"), QStringLiteral("old"));
    }
    const QByteArray before = ReadWholeFile(File());
    // A hook that returns false makes the store give up the save in progress, which Flush() must
    // then report.
    Registry::SetSaveHook([](const QString&) { return false; });
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), false));
    // The new text is far longer than the old, so a store that wrote into the file itself would be
    // caught by the comparison below.
    reg.WriteString(QStringLiteral("V"), QString(10000, u'n'));
    EXPECT_FALSE(reg.Flush());
    EXPECT_EQ(ReadWholeFile(File()), before);
    EXPECT_EQ(FolderEntries(), QStringList({"current_user.reg", "current_user.reg.lock"}));
}

// A process that dies in the middle of a save.
CHILD_ROLE(registry_dies_while_saving) {
    // The child shares no memory with the test, so it has to be told the folder of the hive, which
    // comes as its first argument.
    Registry::SetHiveFolder(RegistryHive::CurrentUser, args.value(0));
    // _exit() runs no destructors and no exit handlers, so the store gets no chance to tidy up,
    // just as in a crash. The return type is spelled out because the body returns nothing to
    // deduce bool from.
    Registry::SetSaveHook([](const QString&) -> bool { ::_exit(9); });
    Registry reg;
    // The codes 2 and 3 differ from the hook's 9: one means that the key was not found, the other
    // that Flush() came back without the process dying.
    if (!reg.OpenKey(QStringLiteral("K"), false))
        return 2;
    reg.WriteString(QStringLiteral("V"), QString(100000, u'n'));
    reg.Flush();
    return 3;
}

TEST_F(RegistryTest, ProcessDyingDuringSaveLeavesTheOldFile) {
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), true));
        reg.WriteString(QStringLiteral("V"), QStringLiteral("old"));
    }
    const QByteArray before = ReadWholeFile(File());
    QProcess child;
    testing_support::StartChild(child, QStringLiteral("registry_dies_while_saving"),
                                {HiveFolder()});
    ASSERT_TRUE(testing_support::PumpUntilFinished(child));
    // Only the hook gives 9, so this proves that the child died inside a save and not before it.
    EXPECT_EQ(child.exitCode(), 9);
    EXPECT_EQ(ReadWholeFile(File()), before);
    // The files are counted and not named: the hive, its lock file and one replacement, whose name
    // this test does not rely on.
    EXPECT_EQ(FolderEntries().size(), 3) << "the dead save's replacement";
    // Forgets what this process holds in memory, so that "old" below has to come from the file the
    // child left.
    Registry::ResetHives();
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("K"), false));
    QString v;
    EXPECT_TRUE(reg.ReadString(QStringLiteral("V"), v));
    EXPECT_EQ(v, QStringLiteral("old"));
    // The next save removes what the dead one left.
    reg.WriteString(QStringLiteral("V"), QStringLiteral("new"));
    // The lock file is still there after the child's death, yet the save goes through: a lock
    // file's mere presence must not count as a held lock.
    ASSERT_TRUE(reg.Flush());
    EXPECT_EQ(FolderEntries(), QStringList({"current_user.reg", "current_user.reg.lock"}));
}

TEST_F(RegistryTest, DepthIsBounded) {
    QString deep;
    // The loop includes the limit itself, so the path gets one level more than allowed.
    for (int i = 0; i < host::kRegistryDepthLimit + 1; ++i)
        deep += QStringLiteral("k\\");
    Registry reg;
    EXPECT_FALSE(reg.OpenKey(deep, true));
    // Each level is two characters, "k" and a backslash, so this takes off exactly one level. With
    // a limit of 3, four levels are refused above and three are accepted below.
    deep.chop(2);
    EXPECT_TRUE(reg.OpenKey(deep, true));
}

} // namespace

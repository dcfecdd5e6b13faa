// The installer of Corvello as it is built, made to fail: the disk full at its first file, a
// folder of the user's in the place of its last file, a log too large to be saved, a folder of
// the user's where its uninstaller goes with every step let fail silently. Each installation
// is told as failed. A first installation that fails leaves the home and the registry store
// as they were: a home without a settings store (nor settings folder) keeps none, an empty
// store stays; a reinstallation that fails leaves the earlier installation (its files as they
// were where nothing new could be written), which the command of its entry in the list of
// installed programs then removes whole.
#include "setup/engine/install_engine.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/uninstall_log.h"
#include "setup/script/file_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>

using namespace XInstall;
using namespace testing_support;
using XInstallTests::InstallCorvello;
using XInstallTests::RunOffscreen;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

enum class Fault { FullDiskAtTheFirstFile, FolderAtTheLastFile, LogOverTheLimit, NoUninstaller };
// Holding someone else's value, holding nothing, or none (nor a settings folder) at all.
enum class Store { SomeoneElsesValue, Empty, None };

struct FailureCase {
    const char* Name;
    Fault What;
    bool Reinstall; // over a genuine installation
    // The registry store as the installation finds it.
    Store Before = Store::SomeoneElsesValue;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

// Which file is at Path: its device, inode and size.
std::tuple<dev_t, ino_t, off_t> FileAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_size};
}

class FailedInstallation : public XInstallTests::TemporaryHome,
                           public testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        for (const char* standard : {"Desktop", "Documents"})
            ASSERT_TRUE(QDir().mkpath(Path(S(standard))));
        if (GetParam().Before == Store::SomeoneElsesValue)
            StoreSomeoneElsesValue();
        if (GetParam().Before == Store::Empty) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(HiveFile()).path()));
            ASSERT_TRUE(WriteWholeFile(HiveFile(), host::FormatRegistryFile({})));
        }
    }

public:
    QString Folder() const { return Path(S("Programs/Corvello/")); }

    // Runs the command of the installation's entry in the list of installed programs; its
    // exit status.
    int RunEntrysCommand() {
        const QString command = ReadRegString(
            kHKeyCurrentUser, QLatin1String(kUninstallKey) + S("\\Corvello"), S("UninstallString"));
        const QStringList words = QProcess::splitCommand(command);
        if (words.size() != 2) {
            ADD_FAILURE() << "the entry's command: " << command.toStdString();
            return -1;
        }
        const auto run = RunOffscreen(words[0], words.mid(1), 120);
        host::Registry::ResetHives();
        uninstallErrors = run.Errors;
        return run.Code;
    }

    // What the last uninstaller run wrote to its standard error.
    QString uninstallErrors;
};

TEST_P(FailedInstallation, IsToldAndLeavesNothingItsEntryCannotRemove) {
    const FailureCase& c = GetParam();
    const std::string fresh = HomeAndStore();
    // The earlier installation is of a version without qvscan: what the reinstallation adds
    // is in no earlier log.
    if (c.Reinstall) {
        ASSERT_TRUE(InstallCorvello([](TXInstallEngine& e) {
            TXUIItemList& items = e.Script()->Items();
            for (int i = items.Count() - 1; i >= 0; --i)
                if (auto* file = dynamic_cast<TXUIFileItem*>(items.Items(i)))
                    if (file->FileName.endsWith(S("qvscan")))
                        items.Delete(i);
            e.Script()->Prepare();
        }));
        ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
        ASSERT_FALSE(QFileInfo::exists(Folder() + S("qvscan")));
    }
    const auto program = FileAt(Folder() + S("corvel"));

    std::optional<FileSizeLimit> fullDisk;
    std::function<void(TXInstallEngine&)> before;
    QString message;
    const QString stops = S("\r\nSetup cannot go on and stops here.");
    const QString usersFolder = Folder() + S("lang/en.lng");
    switch (c.What) {
    case Fault::FullDiskAtTheFirstFile:
        before = [&](TXInstallEngine&) { fullDisk.emplace(1 << 20); };
        message = S("A file could not be written:\r\n") + Folder() + S("corvel") + stops;
        break;
    case Fault::FolderAtTheLastFile:
        if (c.Reinstall) {
            ASSERT_TRUE(QFile::remove(usersFolder));
        }
        ASSERT_TRUE(QDir().mkpath(usersFolder));
        ASSERT_TRUE(WriteWholeFile(usersFolder + S("/mine.txt"), "mine"));
        message = S("A file could not be written:\r\n") + usersFolder + stops;
        break;
    case Fault::NoUninstaller: {
        // A folder of the user's where the uninstaller goes, and a script that lets that
        // failure pass.
        const QString uninstaller = Folder() + S("kwuninstall");
        ASSERT_TRUE(QDir().mkpath(uninstaller));
        ASSERT_TRUE(WriteWholeFile(uninstaller + S("/mine.txt"), "mine"));
        before = [](TXInstallEngine& e) {
            TXUIItemList& items = e.Script()->Items();
            for (int i = 0; i < items.Count(); ++i)
                items.Items(i)->ErrorOptions = eoIgnore;
        };
        message = SafeFormat(LgText(S("ymfqxoluwdnc")), {uninstaller}) + stops;
        break;
    }
    case Fault::LogOverTheLimit:
        // A banner picture that does not compress, which the log keeps with the design.
        before = [](TXInstallEngine& e) {
            QByteArray bytes(int(kUninstallLogLimit + (1 << 20)), '\0');
            QRandomGenerator(75).fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                           bytes.size() / 4);
            host::MemoryStream* picture = e.Script()->Design()->TopImage()->DataStream();
            picture->Clear();
            picture->WriteBuffer(bytes.constData(), bytes.size());
        };
        message = LgText(S("ymxueqqcarub"));
        break;
    }
    const std::string faulty = HomeAndStore();

    EXPECT_FALSE(InstallCorvello(before));
    fullDisk.reset();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, message);
    EXPECT_EQ(shown[0].Icon, miError);

    if (!c.Reinstall) {
        EXPECT_EQ(HomeAndStore(), faulty);
        return;
    }
    // Where the reinstallation's log could not be saved, what the earlier log does not hold
    // is taken back.
    if (c.What == Fault::LogOverTheLimit) {
        EXPECT_FALSE(QFileInfo::exists(Folder() + S("qvscan")));
    }
    // The program that could not be replaced is the earlier one, untouched.
    if (c.What == Fault::FullDiskAtTheFirstFile) {
        EXPECT_EQ(FileAt(Folder() + S("corvel")), program);
    }
    if (c.What == Fault::FolderAtTheLastFile) {
        ASSERT_TRUE(QDir(usersFolder).removeRecursively());
    }
    EXPECT_EQ(RunEntrysCommand(), 0) << uninstallErrors.toStdString();
    EXPECT_EQ(HomeAndStore(), fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedInstallation,
    testing::Values(
        FailureCase{"first_installation_full_disk_at_the_first_file", Fault::FullDiskAtTheFirstFile,
                    false},
        FailureCase{"first_installation_folder_at_the_last_file", Fault::FolderAtTheLastFile,
                    false},
        FailureCase{"first_installation_log_over_the_limit", Fault::LogOverTheLimit, false},
        FailureCase{"first_installation_without_its_uninstaller", Fault::NoUninstaller, false},
        FailureCase{"first_installation_log_over_the_limit_in_a_home_without_settings",
                    Fault::LogOverTheLimit, false, Store::None},
        FailureCase{"first_installation_log_over_the_limit_beside_an_empty_store",
                    Fault::LogOverTheLimit, false, Store::Empty},
        FailureCase{"first_installation_without_its_uninstaller_in_a_home_without_settings",
                    Fault::NoUninstaller, false, Store::None},
        FailureCase{"reinstallation_full_disk_at_the_first_file", Fault::FullDiskAtTheFirstFile,
                    true},
        FailureCase{"reinstallation_folder_at_the_last_file", Fault::FolderAtTheLastFile, true},
        FailureCase{"reinstallation_log_over_the_limit", Fault::LogOverTheLimit, true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// Nothing read during a run can make it wait. The user's folder list is read once, by the
// check at the start of each program: a FIFO swapped in at its place after that is never
// opened, and the installation (of Corvello as it is built) or the uninstallation ends as it
// would have. The settings store is read each time it is used, without waiting: a FIFO swapped
// in there ends the installation at once, with a message naming it.
#include "setup/engine/install_engine.h"
#include "setup/engine/uninstall_engine.h"

#include "setup/base/string_functions.h"
#include "setup/base/xparameters.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace XInstall;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// While it stands, opens the FIFO at Path for writing whenever someone has it open for
// reading, and closes it again at once: a reader waiting in its open goes on (and reads
// nothing). Opens counts those readers.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : path_(QFile::encodeName(path)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++Opens;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    std::atomic<int> Opens{0};

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Puts a FIFO in the place of the file at Path, as one rename.
void SwapInAFifo(const QString& path) {
    const QByteArray fifo = QFile::encodeName(path + S(".fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(::rename(fifo.constData(), QFile::encodeName(path).constData()), 0);
}

enum class Program { Installer, Uninstaller };
enum class Place { FolderList, Store };

struct WaitCase {
    const char* Name;
    Program Runs;
    Place Fifo;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.Name;
}

class RunWithAFifoSwappedIn : public XInstallTests::TemporaryHome,
                              public testing::WithParamInterface<WaitCase> {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        StoreSomeoneElsesValue();
        ASSERT_TRUE(QDir().mkpath(Path(S("Desktop"))));
        ASSERT_TRUE(
            testing_support::WriteWholeFile(FolderList(), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"));
    }
    void TearDown() override {
        GetParameters().Items = savedParameters_;
        TemporaryHome::TearDown();
    }

public:
    QString Folder() const { return Path(S("Programs/Corvello/")); }
    QString FolderList() const { return Path(S(".config/user-dirs.dirs")); }
    QString PlaceOf(Place place) const {
        return place == Place::FolderList ? FolderList() : HiveFile();
    }

private:
    QStringList savedParameters_ = GetParameters().Items;
};

TEST_P(RunWithAFifoSwappedIn, EndsAsItWouldHaveWithoutWaiting) {
    const WaitCase& c = GetParam();
    const QString fifo = PlaceOf(c.Fifo);
    std::unique_ptr<FifoWatch> watch;
    const auto swap = [&] {
        SwapInAFifo(fifo);
        watch = std::make_unique<FifoWatch>(fifo);
    };
    bool done = false;
    if (c.Runs == Program::Installer) {
        done = XInstallTests::InstallCorvello([&](TXInstallEngine&) { swap(); });
    } else {
        ASSERT_TRUE(XInstallTests::InstallCorvello());
        ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
        // The uninstaller is a program of its own: it reads the list again at its start.
        ResetPathValues();
        GetParameters().Items = {S("kwuninstall"), S("/file:\"") + Folder() + S("Corvello.xui\"")};
        host::Owned<TXCustomUninstallEngine> engine(
            host::Construct<TXCustomUninstallEngine>(nullptr));
        engine->OnLoaded = [&](host::Object*, bool&) { swap(); };
        engine->Run();
        host::Registry::ResetHives();
        done = engine->Uninstalled() && engine->Log()->Items().Count() == 0 &&
               engine->Refused().isEmpty();
    }
    ASSERT_TRUE(watch) << "the run ended before its start check was done";
    const int opens = watch->Opens;
    watch.reset();

    if (c.Fifo == Place::Store) {
        EXPECT_FALSE(done);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].Text.contains(fifo)) << shown[0].Text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Folder()));
        return;
    }
    EXPECT_EQ(opens, 0) << "the folder list was opened during the run";
    EXPECT_TRUE(done);
    EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    EXPECT_EQ(QFileInfo::exists(Folder() + S("kwuninstall")), c.Runs == Program::Installer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunWithAFifoSwappedIn,
    testing::Values(WaitCase{"installer_folder_list", Program::Installer, Place::FolderList},
                    WaitCase{"installer_store", Program::Installer, Place::Store},
                    WaitCase{"uninstaller_folder_list", Program::Uninstaller, Place::FolderList}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

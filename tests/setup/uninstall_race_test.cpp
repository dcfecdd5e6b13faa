// An uninstallation raced by someone who can write into the installation folder: while it
// deletes, a folder of the installation is swapped again and again for a link to a folder of
// the user's that holds files of the same names. Not one of the user's files may go.
#include "setup/engine/install_engine.h"
#include "setup/engine/uninstall_engine.h"

#include "setup/base/xfiler.h"
#include "setup/base/xparameters.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

constexpr int kPhotos = 200;
constexpr int kRuns = 10;

QString PhotoName(int i) {
    return QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0'));
}

// Swaps Folder and a link beside it that points at Target, over and over, until it is
// stopped; then Folder is a folder again (when it is still there) and the link is gone.
class FolderSwapper {
public:
    FolderSwapper(const QString& folder, const QString& target)
        : folder_(QFile::encodeName(folder)), link_(QFile::encodeName(folder + S(".swap"))) {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), link_.constData()), 0);
        thread_ = std::thread([this] {
            while (!stop_)
                if (::renameat2(AT_FDCWD, folder_.constData(), AT_FDCWD, link_.constData(),
                                RENAME_EXCHANGE) == 0)
                    ++swaps;
        });
    }
    ~FolderSwapper() {
        stop_ = true;
        thread_.join();
        struct stat st {};
        if (::lstat(folder_.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            ::renameat2(AT_FDCWD, folder_.constData(), AT_FDCWD, link_.constData(),
                        RENAME_EXCHANGE);
        ::unlink(link_.constData());
    }

    std::atomic<int> swaps = 0;

private:
    QByteArray folder_, link_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class RacedUninstall : public XInstallTests::TemporaryHome {
protected:
    void TearDown() override {
        SetInstallDialogs({});
        GetParameters().Items = savedParameters_;
        XInstallTests::TemporaryHome::TearDown();
    }

public:
    // Installs Corvel<Run> into its own folder with its photos, as a vendor's script does.
    QString Install(int run) {
        host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
        TXInstall& script = *payload->PayloadScript();
        const QString title = S("Corvel") + QString::number(run);
        script.Title = title;
        script.DefaultFolderName = S("<wpf>") + title;
        XInstallTests::AddLoggedApp(script, title, S("<install>kwuninstall"));
        XInstallTests::AddLoggedItem<TXUIFolderItem>(script)->FolderName = S("<install>photos/");
        XInstallTests::AddLoggedFile(script, S("<install>kwuninstall"), "#!/bin/sh\n");
        for (int i = 0; i < kPhotos; ++i)
            XInstallTests::AddLoggedFile(script, S("<install>photos/") + PhotoName(i), "sample");
        const QString payloadFile = Path(S("payload.bin"));
        EXPECT_TRUE(SaveFilerToFile(payloadFile, TXInstallFiler::StaticClass(), payload.get()));
        host::Owned<TXInstallEngine> engine(host::Construct<TXInstallEngine>(nullptr));
        GetParameters().Items = {S("kwsetup"), S("/file:\"") + payloadFile + u'"', S("/start:0")};
        SetInstallDialogs({{}, {}, [](TXInstallEngine& e) { return e.Install(); }});
        EXPECT_TRUE(engine->Run());
        host::Registry::ResetHives();
        QFile::remove(payloadFile);
        return Path(S("Programs/") + title + u'/');
    }

    // Removes the installation in Folder as its entry's command does, in this process.
    void Uninstall(const QString& folder) {
        GetParameters().Items = {S("kwuninstall"), S("/file:\"") + folder + S("corvel.xui\"")};
        host::Owned<TXCustomUninstallEngine> engine(
            host::Construct<TXCustomUninstallEngine>(nullptr));
        engine->Run();
        host::Registry::ResetHives();
    }

private:
    QStringList savedParameters_ = GetParameters().Items;
};

TEST_F(RacedUninstall, NeverDeletesThroughAFolderSwappedForALink) {
    const QString important = Path(S("important/"));
    ASSERT_TRUE(QDir().mkpath(important));
    for (int i = 0; i < kPhotos; ++i)
        ASSERT_TRUE(WriteWholeFile(important + PhotoName(i), "mine"));
    int swaps = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString folder = Install(run);
        ASSERT_TRUE(QFile::exists(folder + S("photos/") + PhotoName(0)));
        FolderSwapper swapper(folder + S("photos"), important);
        Uninstall(folder);
        swaps += swapper.swaps;
    }
    EXPECT_GT(swaps, 0);
    int lost = 0;
    for (int i = 0; i < kPhotos; ++i)
        if (ReadWholeFile(important + PhotoName(i)) != "mine")
            ++lost;
    EXPECT_EQ(lost, 0) << "of " << kPhotos << " files, over " << kRuns << " runs";
}

} // namespace

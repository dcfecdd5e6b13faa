// The corvel program as a user starts it: with the English language compiled in it shows the
// wizard, ends cleanly when the installer asks it to and writes its settings under the
// program's key; a second start while a copy holds the session's lock makes nothing, shows
// nothing and exits at once; a lock left by a dead process does not block.
#include "host/channel.h"
#include "host/instance_lock.h"
#include "host/registered_messages.h"
#include "tests/support/runtime_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kLockName = QStringLiteral("Local\\Velmora Corvello");
const QString kTitle = QStringLiteral("Velmora Corvello");

class CorvelProgram : public ::testing::Test {
protected:
    // Runs corvel offscreen with a home and settings folder of the test's own; its exit code.
    // A running wizard is asked to end as the installer asks it, once it listens.
    int Run(qint64& milliseconds) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        program.start(QStringLiteral(CORVEL_PATH), {});
        const host::ChannelMessage terminate{
            host::RegisterWindowMessage(QStringLiteral("KWMActivateApplication")), 2, 0, QString()};
        while (!program.waitForFinished(100)) {
            int32_t reply = 0;
            if (host::ChannelSend(kTitle, terminate, reply, 5000))
                asked = true;
            if (timer.elapsed() > 60000) {
                ADD_FAILURE() << "corvel did not end";
                program.kill();
                program.waitForFinished();
            }
        }
        milliseconds = timer.elapsed();
        return program.exitCode();
    }
    // The settings the program wrote, as the text of its registry store.
    QByteArray Settings() const {
        QByteArray all;
        QDirIterator it(home.filePath(QStringLiteral("config")), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    bool asked = false;
    testing_support::PrivateRuntimeFolder runtime;
    QTemporaryDir home;
};

TEST_F(CorvelProgram, ShowsTheWizardEndsWhenTheInstallerAsksAndWritesItsSettings) {
    qint64 ms = 0;
    EXPECT_EQ(Run(ms), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Settings().contains("KVT7")) << Settings().toStdString();
    // It let go of the session's lock when it ended.
    EXPECT_FALSE(host::InstanceLock::IsHeld(kLockName));
}

TEST_F(CorvelProgram, ASecondStartExitsAtOnceAndLeavesTheFirstAlone) {
    std::unique_ptr<host::InstanceLock> first;
    ASSERT_EQ(host::InstanceLock::Acquire(kLockName, first), host::InstanceLock::Outcome::Acquired);
    qint64 ms = 0;
    EXPECT_EQ(Run(ms), 0);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Settings().isEmpty()) << "the second start wrote settings";
    EXPECT_TRUE(host::InstanceLock::IsHeld(kLockName));
    EXPECT_TRUE(QFile::exists(first->Path()));
}

// A copy that was killed leaves its lock file behind, but no lock: the next start runs.
TEST_F(CorvelProgram, ALockFileOfADeadCopyDoesNotBlock) {
    {
        std::unique_ptr<host::InstanceLock> dead;
        ASSERT_EQ(host::InstanceLock::Acquire(kLockName, dead),
                  host::InstanceLock::Outcome::Acquired);
        ASSERT_TRUE(QFile::exists(dead->Path()));
    }
    qint64 ms = 0;
    EXPECT_EQ(Run(ms), 0);
    EXPECT_TRUE(Settings().contains("KVT7"));
}

} // namespace

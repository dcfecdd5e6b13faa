/*
 * Runs system tools to build loop devices and mounts for a test, and takes them down afterwards.
 * Each set-up method calls RunTool and, only when that succeeds, appends the opposite command to
 * undo_, with the program first and its arguments after it. TearDown replays that list from the
 * end, because a mount may lie on a loop device set up before it. A new kind of set-up must record
 * its undo step in the same way, or it outlives the test.
 */
#include "tests/recovery/mount_lab.h"

#include "tests/support/test_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace testing_support {

bool RunTool(const QString& program, const QStringList& args, QByteArray* out) {
    QProcess process;
    process.start(program, args);
    // This is also false for a program that could not be started. The second wait lets a killed
    // process end before QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Filled even when the program then turns out to have failed; after a timeout it is left
    // untouched.
    if (out)
        *out = process.readAllStandardOutput().trimmed();
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray DigestOf(const QString& file) {
    return QCryptographicHash::hash(ReadWholeFile(file), QCryptographicHash::Sha1);
}

QStringList Listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << path + QLatin1Char(' ') + QString::number(QFileInfo(path).size());
    }
    // The iterator promises no order, and two listings can be compared only when both are sorted.
    entries.sort();
    return entries;
}

void MountLab::SetUp() {
    // A skip here returns from SetUp and keeps the test body from running. TearDown still runs,
    // with nothing to undo.
    if (::geteuid() != 0)
        GTEST_SKIP() << "loop devices and mounts need root";
    if (!QFileInfo::exists("/dev/loop-control"))
        GTEST_SKIP() << "this machine has no loop devices";
    // A tool missing from PATH is looked for in the sbin folders too, which a PATH may leave out.
    for (const char* tool : {"losetup", "mount", "umount", "mkfs.ext2"})
        if (QStandardPaths::findExecutable(tool).isEmpty() &&
            QStandardPaths::findExecutable(tool, {"/sbin", "/usr/sbin"}).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    ASSERT_TRUE(dir_.isValid());
}

void MountLab::TearDown() {
    // Results are ignored so that one failing step does not keep the remaining ones from running.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        RunTool(it->first(), it->mid(1));
    undo_.clear();
}

QString MountLab::Folder(const QString& name) {
    QDir(dir_.path()).mkpath(name);
    return Path(name);
}

QString MountLab::Loop(const QString& file, bool readOnly) {
    QByteArray device;
    const QStringList args =
        readOnly ? QStringList{"-r", "-f", "--show", file} : QStringList{"-f", "--show", file};
    if (!RunTool("losetup", args, &device))
        return QString();
    undo_.push_back({"losetup", "-d", QString::fromUtf8(device)});
    return QString::fromUtf8(device);
}

bool MountLab::Mount(const QStringList& args, const QString& mountPoint) {
    if (!RunTool("mount", args + QStringList{mountPoint}))
        return false;
    // The lazy unmount detaches the folder even while something still has a file open in it.
    undo_.push_back({"umount", "-l", mountPoint});
    return true;
}

bool MountLab::FuseFat(const QString& source, const QString& mountPoint) {
    if (QStandardPaths::findExecutable("fusefat").isEmpty() || !QFileInfo::exists("/dev/fuse"))
        return false;
    if (!RunTool("fusefat", {"-o", "rw+", source, mountPoint}))
        return false;
    undo_.push_back({"fusermount", "-u", "-z", mountPoint});
    return true;
}

bool MountLab::FaultyDisk(const QString& backing, int64_t badOffset, int64_t badLength,
                          const QString& mountPoint) {
#ifdef FAULTY_DISK_FS_PATH
    if (!QFileInfo::exists("/dev/fuse"))
        return false;
    if (!RunTool(FAULTY_DISK_FS_PATH,
                 {backing, QString::number(badOffset), QString::number(badLength), mountPoint}))
        return false;
    undo_.push_back({"fusermount", "-u", "-z", mountPoint});
    return true;
#else
    Q_UNUSED(backing);
    Q_UNUSED(badOffset);
    Q_UNUSED(badLength);
    Q_UNUSED(mountPoint);
    return false;
#endif
}

} // namespace testing_support

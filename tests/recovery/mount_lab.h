#pragma once
// Loop devices, mounts and FUSE mounts made for one test and undone after it. Setting them up
// needs root and loop devices; a test skips (saying why) where the machine allows neither.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

// Runs a program to its end; True when it exited with 0. Its output, trimmed, goes to Out.
bool RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr);

// The SHA-1 of a file's bytes.
QByteArray DigestOf(const QString& file);

// Every entry under Folder with its size: what a write there would change.
QStringList Listing(const QString& folder);

class MountLab : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A folder of that name in the lab, made when missing.
    QString Folder(const QString& name);
    // A loop device over File (read-only when asked); empty when none can be set up.
    QString Loop(const QString& file, bool readOnly = false);
    bool Mount(const QStringList& args, const QString& mountPoint);
    // File (an image or a device) mounted writable through fusefat; False without FUSE.
    bool FuseFat(const QString& source, const QString& mountPoint);
    // MountPoint/disk.img: the bytes of Backing, with reads of [BadOffset, +BadLength)
    // failing; False where the helper file system is not built or FUSE is missing.
    bool FaultyDisk(const QString& backing, int64_t badOffset, int64_t badLength,
                    const QString& mountPoint);

private:
    QTemporaryDir dir_;
    std::vector<QStringList> undo_;
};

} // namespace testing_support

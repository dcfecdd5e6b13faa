/*
 * Reads the kernel's mount table, space figures and device names afresh on each call; nothing is
 * cached. The device number ties the lookups together: DeviceOfPath yields it, and FindMount and
 * DeviceNode take it. Failures come back as an empty result, false or 0, not as exceptions.
 */
#include "host/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace host {

namespace {

// mountinfo escapes blanks and backslashes in paths as octal sequences ("\040").
QString unescapeMountField(const QByteArray& field) {
    // Works on bytes and converts to UTF-8 at the end. In "a\040b" the backslash at index 1 is
    // followed by "040", octal for 32, so a blank is appended; i moves on by 3, and the loop's own
    // step lands on "b". A backslash without three octal digits after it is copied as it stands.
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int code =
            i + 3 < field.size() && field[i] == '\\' ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal) {
            out.append(char(code));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

std::vector<MountEntry> ReadMounts() {
    std::vector<MountEntry> mounts;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return mounts;
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - FSTYPE SOURCE SUPEROPTIONS
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The number of optional fields varies, so the fields after the lone "-" are found
        // relative to it. In "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" dash is 7, the type is
        // field 8 and the source field 9. The empty piece after the last newline has no dash and
        // is skipped here.
        const int dash = int(f.indexOf("-"));
        if (f.size() < 7 || dash < 6 || dash + 2 >= f.size())
            continue;
        const QList<QByteArray> mm = f[2].split(':');
        if (mm.size() != 2)
            continue;
        MountEntry m;
        m.Device = makedev(mm[0].toUInt(), mm[1].toUInt());
        m.MountPoint = unescapeMountField(f[4]);
        m.FileSystemType = QString::fromUtf8(f[dash + 1]);
        m.Source = unescapeMountField(f[dash + 2]);
        if (dash + 3 < f.size())
            m.Options = unescapeMountField(f[dash + 3]);
        mounts.push_back(m);
    }
    return mounts;
}

bool FindMount(uint64_t device, MountEntry& mount) {
    for (const MountEntry& m : ReadMounts())
        if (m.Device == device) {
            mount = m;
            return true;
        }
    return false;
}

QString SystemFileSystemName(const QString& kernelType, int64_t clusters) {
    // The kernel serves every FAT width as "vfat"; the width follows from the cluster count.
    if (kernelType == QLatin1String("vfat"))
        return clusters >= 65525 ? QStringLiteral("FAT32") : QStringLiteral("FAT");
    // Several drivers share one name: both "ntfs" and "ntfs3" become "NTFS". The comparison is
    // case-sensitive, and a type without an entry, such as "ext4", is returned unchanged.
    static const std::pair<const char*, const char*> names[] = {
        {"msdos", "FAT"},  {"exfat", "exFAT"},  {"ntfs", "NTFS"},
        {"ntfs3", "NTFS"}, {"fuseblk", "NTFS"}, {"iso9660", "CDFS"},
        {"udf", "UDF"},    {"hfs", "HFS"},      {"hfsplus", "HFS"}};
    for (const auto& [kernel, system] : names)
        if (kernelType == QLatin1String(kernel))
            return QString::fromLatin1(system);
    return kernelType;
}

bool QuerySpace(const QString& path, SpaceFacts& facts) {
    struct statvfs s {};
    if (::statvfs(path.toLocal8Bit().constData(), &s) != 0)
        return false;
    // The block counts are in units of f_frsize, so that is the size to multiply them by; f_bsize
    // stands in only when it is zero.
    facts.BlockSize = uint32_t(s.f_frsize ? s.f_frsize : s.f_bsize);
    facts.TotalBlocks = int64_t(s.f_blocks);
    facts.FreeBlocks = int64_t(s.f_bfree);
    facts.AvailableBlocks = int64_t(s.f_bavail);
    facts.MaxNameLength = uint32_t(s.f_namemax);
    return true;
}

uint64_t DeviceOfPath(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link yields the device of its target. Any failure gives 0,
    // not just a missing path.
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? uint64_t(st.st_dev) : 0;
}

QString DeviceNode(uint64_t device) {
    // Device 8:1 is looked up in /sys/dev/block/8:1/uevent; a line "DEVNAME=sda1" there gives
    // "/dev/sda1" once its 8-character key is cut off. Numbers that belong to no block device have
    // no such entry, and the open fails.
    QFile uevent(
        QStringLiteral("/sys/dev/block/%1:%2/uevent").arg(major(device)).arg(minor(device)));
    if (!uevent.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : uevent.readAll().split('\n'))
        if (line.startsWith("DEVNAME="))
            return QStringLiteral("/dev/") + QString::fromUtf8(line.mid(8));
    return QString();
}

} // namespace host

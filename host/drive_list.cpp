#include "host/drive_list.h"

#include "host/file_system.h"
#include "host/mounts.h"
#include "host/raw_volume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/sysmacros.h>

namespace host {

namespace {

QByteArray readSysFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// udev names labels in /dev/disk/by-label, escaping unsafe characters as "\xNN".
QString udevLabel(const QString& device) {
    const QDir dir(QStringLiteral("/dev/disk/by-label"));
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files)) {
        if (link.canonicalFilePath() != QFileInfo(device).canonicalFilePath())
            continue;
        const QByteArray name = link.fileName().toUtf8();
        QByteArray label;
        for (int i = 0; i < name.size(); ++i) {
            bool ok = false;
            const int c = name.mid(i, 2) == "\\x" ? name.mid(i + 2, 2).toInt(&ok, 16) : 0;
            if (ok) {
                label += char(c);
                i += 3;
            } else {
                label += name[i];
            }
        }
        return QString::fromUtf8(label);
    }
    return QString();
}

DriveKind kindOf(const QString& name, const QString& sysPath, bool partition) {
    if (name.startsWith(QLatin1String("sr")))
        return DriveKind::CDROM;
    if (name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram")))
        return DriveKind::RamDisk;
    if (name.startsWith(QLatin1String("nbd")))
        return DriveKind::Remote;
    // A partition is as removable as the disk that holds it.
    const QString disk =
        partition ? QFileInfo(QFileInfo(sysPath).canonicalFilePath()).path() : sysPath;
    return readSysFile(disk + QStringLiteral("/removable")) == "1" ? DriveKind::Removable
                                                                   : DriveKind::Fixed;
}

bool hasPartitions(const QString& sysPath, const QString& name) {
    const QDir dir(QFileInfo(sysPath).canonicalFilePath());
    for (const QString& child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (child.startsWith(name) &&
            QFileInfo::exists(dir.filePath(child) + QStringLiteral("/partition")))
            return true;
    return false;
}

} // namespace

std::vector<DriveInfo> ListDrives() {
    std::vector<DriveInfo> drives;
    const QDir classDir(QStringLiteral("/sys/class/block"));
    const std::vector<MountEntry> mounts = ReadMounts();
    for (const QString& name :
         classDir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString sysPath = classDir.filePath(name);
        const bool partition = QFileInfo::exists(sysPath + QStringLiteral("/partition"));
        if (!partition && hasPartitions(sysPath, name))
            continue; // the disk's volumes are its partitions
        DriveInfo d;
        d.Device = QStringLiteral("/dev/") + name;
        d.Size = readSysFile(sysPath + QStringLiteral("/size")).toLongLong() * 512;
        d.Kind = kindOf(name, sysPath, partition);
        // Unused loop and RAM devices are not drives; an empty card reader is.
        if (d.Size == 0 && d.Kind != DriveKind::Removable && d.Kind != DriveKind::CDROM)
            continue;
        const QList<QByteArray> mm = readSysFile(sysPath + QStringLiteral("/dev")).split(':');
        const uint64_t device = mm.size() == 2 ? makedev(mm[0].toUInt(), mm[1].toUInt()) : 0;
        for (const MountEntry& m : mounts)
            if (m.Device == device) {
                d.MountPoint = m.MountPoint;
                SpaceFacts space;
                QuerySpace(m.MountPoint, space);
                d.FileSystemName = SystemFileSystemName(m.FileSystemType, space.TotalBlocks);
                break;
            }
        int error = 0;
        FileSystemFacts facts;
        if (d.Size > 0)
            // The name and label are enough here: no walk over the FAT for a free count.
            if (std::unique_ptr<RawVolume> volume = OpenRawVolume(d.Device, error);
                volume && ReadFileSystemFacts(*volume, facts, false)) {
                d.FileSystemName = facts.Name;
                d.Label = facts.Label;
            }
        if (d.Label.isEmpty())
            d.Label = udevLabel(d.Device);
        drives.push_back(d);
    }
    return drives;
}

} // namespace host

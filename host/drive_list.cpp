#include "host/drive_list.h"

#include "host/file_system.h"
#include "host/raw_volume.h"
#include "host/same_disk.h"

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

// udev names labels in the by-label folder, escaping unsafe characters as "\xNN".
QString udevLabel(const QString& labelFolder, const QString& device) {
    const QDir dir(labelFolder);
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return QString(); // no such node: a dangling link must not lend it a label
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files)) {
        if (link.canonicalFilePath() != target)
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

// The whole disks under the system's root file system: those of the class entry whose
// device number is the root's.
QSet<QString> systemDisks(const QDir& classDir, const QString& sysRoot, uint64_t root) {
    if (root == 0)
        return {};
    for (const QString& name :
         classDir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QList<QByteArray> mm =
            readSysFile(classDir.filePath(name) + QStringLiteral("/dev")).split(':');
        if (mm.size() == 2 && makedev(mm[0].toUInt(), mm[1].toUInt()) == root)
            return WholeDisksOf(classDir.filePath(name), sysRoot);
    }
    return {};
}

} // namespace

std::vector<DriveInfo> ListDrives(const DriveListSource& source) {
    std::vector<DriveInfo> drives;
    std::vector<bool> onSystemDisk;
    const QDir classDir(source.BlockClass);
    const std::vector<MountEntry> mounts =
        source.Mounts ? source.Mounts() : std::vector<MountEntry>();
    // The class folder is <sys>/class/block.
    const QString sysRoot = QFileInfo(QFileInfo(source.BlockClass).path()).path();
    const QSet<QString> system =
        systemDisks(classDir, sysRoot, source.RootDevice ? source.RootDevice() : 0);
    for (const QString& name :
         classDir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString sysPath = classDir.filePath(name);
        const bool partition = QFileInfo::exists(sysPath + QStringLiteral("/partition"));
        if (!partition && hasPartitions(sysPath, name))
            continue; // the disk's volumes are its partitions
        DriveInfo d;
        d.Device = QDir(source.DeviceFolder).filePath(name);
        d.Size = readSysFile(sysPath + QStringLiteral("/size")).toLongLong() * 512;
        d.Kind = kindOf(name, sysPath, partition);
        // Unused loop and RAM devices are not drives; an empty card reader is.
        if (d.Size == 0 && d.Kind != DriveKind::Removable && d.Kind != DriveKind::CDROM)
            continue;
        const QList<QByteArray> mm = readSysFile(sysPath + QStringLiteral("/dev")).split(':');
        d.DeviceNumber = mm.size() == 2 ? makedev(mm[0].toUInt(), mm[1].toUInt()) : 0;
        for (const MountEntry& m : mounts)
            if (d.DeviceNumber != 0 && m.Device == d.DeviceNumber) {
                d.MountPoint = m.MountPoint;
                SpaceFacts space;
                QuerySpace(m.MountPoint, space);
                d.FileSystemName = SystemFileSystemName(m.FileSystemType, space.TotalBlocks);
                break;
            }
        // Only opened, never asked for more rights: a device this user may not read is
        // listed as not ready, as is a reader without a medium.
        d.Ready = d.Size > 0;
        int error = 0;
        FileSystemFacts facts;
        if (d.Ready) {
            // The name and label are enough here: no walk over the FAT for a free count.
            std::unique_ptr<RawVolume> volume = OpenRawVolume(d.Device, error);
            d.Ready = volume != nullptr;
            d.OpenError = volume ? 0 : error;
            if (volume && ReadFileSystemFacts(*volume, facts, false)) {
                d.FileSystemName = facts.Name;
                d.Label = facts.Label;
            }
        }
        if (d.Label.isEmpty())
            d.Label = udevLabel(source.LabelFolder, d.Device);
        drives.push_back(d);
        onSystemDisk.push_back(WholeDisksOf(sysPath, sysRoot).intersects(system));
    }
    std::vector<DriveInfo> ordered;
    for (bool systemPass : {false, true})
        for (size_t i = 0; i < drives.size(); ++i)
            if (onSystemDisk[i] == systemPass)
                ordered.push_back(drives[i]);
    return ordered;
}

} // namespace host

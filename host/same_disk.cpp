#include "host/same_disk.h"

#include "host/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace host {

namespace {

// Device stacks and file systems kept in files are shallow; the bound only guards against
// a looping tree.
constexpr int maxDepth = 16;

void addDisksOf(const QString& sysNode, const QString& sysRoot, QSet<QString>& disks, int depth) {
    const QString real = QFileInfo(sysNode).canonicalFilePath();
    if (real.isEmpty() || depth > maxDepth)
        return;
    if (QFileInfo::exists(real + QStringLiteral("/partition"))) {
        addDisksOf(QFileInfo(real).dir().path(), sysRoot, disks, depth + 1);
        return;
    }
    const QStringList below =
        QDir(real + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (below.isEmpty()) {
        disks.insert(real);
        return;
    }
    for (const QString& name : below)
        addDisksOf(sysRoot + QStringLiteral("/class/block/") + name, sysRoot, disks, depth + 1);
}

QSet<QString> disksOfDevice(dev_t device) {
    return WholeDisksOf(
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(device)).arg(minor(device)));
}

bool statPath(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The places a write can land on: whole disks (sysfs folders) and files (device, inode).
struct Places {
    QSet<QString> Disks;
    QSet<QPair<quint64, quint64>> Files;
    bool Untraceable = false;

    bool Meets(const Places& other) const {
        return Disks.intersects(other.Disks) || Files.intersects(other.Files);
    }
};

void addFileSystem(dev_t device, Places& places, int depth);

// The file a loop device reads, from its sysfs folder; empty for any other disk.
QString loopBackingFile(const QString& diskFolder) {
    QFile file(diskFolder + QStringLiteral("/loop/backing_file"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString path = QString::fromLocal8Bit(file.readAll()).trimmed();
    // A backing file removed after the set-up is shown with this mark.
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return path;
}

// A file and everything writing into it touches: the file itself and the file system
// (and with it the disks) that holds it.
void addFile(const struct stat& st, Places& places, int depth) {
    places.Files.insert({quint64(st.st_dev), quint64(st.st_ino)});
    addFileSystem(st.st_dev, places, depth + 1);
}

// The disks of a block device; a loop device also stands for the file it reads and, when
// Holders is set, for what holds that file (a write into the loop device lands there too).
void addBlockDevice(dev_t device, Places& places, int depth, bool holders = true) {
    if (depth > maxDepth)
        return;
    for (const QString& disk : disksOfDevice(device)) {
        if (places.Disks.contains(disk))
            continue;
        places.Disks.insert(disk);
        struct stat backing {};
        const QString file = loopBackingFile(disk);
        if (file.isEmpty() || !statPath(file, backing) || !S_ISREG(backing.st_mode))
            continue;
        if (holders)
            addFile(backing, places, depth + 1);
        else
            places.Files.insert({quint64(backing.st_dev), quint64(backing.st_ino)});
    }
}

// Where writes into the file system with the device number Device land. One without a block
// device of its own (btrfs subvolumes, FUSE, overlays) is followed to the device, file or
// folder its mount names; a FUSE mount that names none cannot be traced.
void addFileSystem(dev_t device, Places& places, int depth) {
    if (depth > maxDepth)
        return;
    const qsizetype known = places.Disks.size();
    addBlockDevice(device, places, depth);
    if (places.Disks.size() > known || !disksOfDevice(device).isEmpty())
        return;
    for (const MountEntry& mount : ReadMounts()) {
        if (mount.Device != uint64_t(device))
            continue;
        struct stat source {};
        const bool path =
            mount.Source.startsWith(QLatin1Char('/')) && statPath(mount.Source, source);
        if (path && S_ISBLK(source.st_mode))
            addBlockDevice(source.st_rdev, places, depth + 1);
        else if (path && S_ISREG(source.st_mode))
            addFile(source, places, depth + 1);
        else if (path && S_ISDIR(source.st_mode) && source.st_dev != device)
            addFileSystem(source.st_dev, places, depth + 1);
        else if (mount.FileSystemType.startsWith(QLatin1String("fuse")) &&
                 !IsRemoteFuseType(mount.FileSystemType))
            places.Untraceable = true;
        // An overlay writes into its upper folder.
        for (const QString& option : mount.Options.split(QLatin1Char(','))) {
            struct stat upper {};
            if (option.startsWith(QLatin1String("upperdir=")) && statPath(option.mid(9), upper) &&
                upper.st_dev != device)
                addFileSystem(upper.st_dev, places, depth + 1);
        }
    }
}

// The nearest existing folder or file of Path, followed through symlinks by stat.
bool statNearest(const QString& path, struct stat& st) {
    QString existing = QFileInfo(path).absoluteFilePath();
    while (!statPath(existing, st)) {
        const QString parent = QFileInfo(existing).dir().absolutePath();
        if (parent == existing)
            return false;
        existing = parent;
    }
    return true;
}

} // namespace

QSet<QString> WholeDisksOf(const QString& sysNode, const QString& sysRoot) {
    QSet<QString> disks;
    addDisksOf(sysNode, sysRoot, disks, 0);
    return disks;
}

bool IsRemoteFuseType(const QString& type) {
    static const char* const remote[] = {
        "fuse.sshfs",        "fuse.rclone",     "fuse.s3fs",
        "fuse.gcsfuse",      "fuse.gvfsd-fuse", "fuse.portal",
        "fuse.lxcfs",        "fuse.kio-fuse",   "fuse.jmtpfs",
        "fuse.simple-mtpfs", "fuse.go-mtpfs",   "fuse.curlftpfs",
        "fuse.davfs",        "fuse.onedriver",  "fuse.google-drive-ocamlfuse"};
    for (const char* name : remote)
        if (type == QLatin1String(name))
            return true;
    return false;
}

TargetPlace PlaceOfTarget(const QString& path, const QString& source) {
    struct stat src {};
    if (!statPath(source, src))
        return TargetPlace::Elsewhere;
    Places sourcePlaces;
    if (S_ISBLK(src.st_mode)) {
        // A loop device stands for its file, not for the disk that file is kept on.
        addBlockDevice(src.st_rdev, sourcePlaces, 0, false);
    } else if (S_ISREG(src.st_mode)) {
        // The image itself and every loop device that reads it (and so every mount of those).
        sourcePlaces.Files.insert({quint64(src.st_dev), quint64(src.st_ino)});
        for (const QFileInfo& loop : QDir(QStringLiteral("/sys/block"))
                                         .entryInfoList({QStringLiteral("loop*")}, QDir::Dirs)) {
            struct stat backing {};
            const QString folder = loop.canonicalFilePath();
            const QString file = loopBackingFile(folder);
            if (!file.isEmpty() && statPath(file, backing) && backing.st_dev == src.st_dev &&
                backing.st_ino == src.st_ino)
                sourcePlaces.Disks.insert(folder);
        }
    } else {
        return TargetPlace::Elsewhere;
    }

    struct stat target {};
    if (!statNearest(path, target))
        return TargetPlace::Elsewhere;
    Places targetPlaces;
    if (S_ISREG(target.st_mode) || S_ISBLK(target.st_mode)) {
        // The target itself: the image file or the device being read.
        if (S_ISBLK(target.st_mode))
            addBlockDevice(target.st_rdev, targetPlaces, 0);
        else
            targetPlaces.Files.insert({quint64(target.st_dev), quint64(target.st_ino)});
    }
    addFileSystem(target.st_dev, targetPlaces, 0);
    if (targetPlaces.Meets(sourcePlaces))
        return TargetPlace::OnSource;
    return targetPlaces.Untraceable ? TargetPlace::Untraceable : TargetPlace::Elsewhere;
}

bool LiesOnDevice(const QString& path, const QString& devicePath) {
    struct stat dev {};
    if (!statPath(devicePath, dev) || !S_ISBLK(dev.st_mode))
        return false;
    return PlaceOfTarget(path, devicePath) == TargetPlace::OnSource;
}

} // namespace host

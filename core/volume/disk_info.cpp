/*
 * Fills one record with the facts of a volume from the file system's own structures, from the
 * kernel's view of a mounted file system, or from the device's geometry. The volume readers apply
 * the structures first and the mounted view second, so current counts replace the stored ones
 * while label, serial and sector size stay. The geometry path is separate and does not clear the
 * record. The text form keeps only the basic figures; loading it derives the byte totals from them
 * again.
 */
#include "core/volume/disk_info.h"

#include "core/text/tag_text.h"
#include "host/file_system.h"
#include "host/mounts.h"
#include "host/raw_volume.h"

#include <QFileInfo>

namespace XCore {

namespace {

QString withDelimiter(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The free-space facts of a mounted file system; the cluster is its allocation unit.
bool applySpace(TXDiskInfoRecord& r, const QString& mountPoint) {
    host::SpaceFacts space;
    if (!host::QuerySpace(mountPoint, space))
        return false;
    r.ClusterSize = space.BlockSize;
    r.TotalClusters = space.TotalBlocks;
    // The clusters count all free blocks, the bytes only the available ones, so FreeBytes need not
    // equal FreeClusters times ClusterSize.
    r.FreeClusters = space.FreeBlocks;
    r.TotalBytes = space.TotalBlocks * space.BlockSize;
    r.FreeBytes = space.AvailableBlocks * space.BlockSize;
    r.MaxComponentLength = space.MaxNameLength;
    // The mounted view gives no sector size here, so 512 stands in and also keeps the division
    // below from dividing by zero. A 4096-byte block then gives 8 sectors per cluster.
    if (r.BytesPerSector == 0)
        r.BytesPerSector = 512;
    r.SectorsPerCluster = r.ClusterSize / r.BytesPerSector;
    return true;
}

void applyFileSystem(TXDiskInfoRecord& r, const host::FileSystemFacts& fs) {
    r.FileSystemName = fs.Name;
    r.VolumeName = fs.Label;
    r.VolumeSerial = fs.Serial;
    r.BytesPerSector = fs.BytesPerSector;
    r.SectorsPerCluster = fs.SectorsPerCluster;
    r.ClusterSize = fs.BytesPerSector * fs.SectorsPerCluster;
    r.TotalClusters = fs.TotalClusters;
    r.TotalBytes = fs.TotalClusters * r.ClusterSize;
    // A negative count becomes 0, so that FreeBytes cannot turn negative either.
    r.FreeClusters = std::max<int64_t>(fs.FreeClusters, 0);
    r.FreeBytes = r.FreeClusters * r.ClusterSize;
    r.MaxComponentLength = 255;
}

} // namespace

bool TXDiskInfoRecord::ReadVolume(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir()) {
        int error = 0;
        std::unique_ptr<host::RawVolume> volume = host::OpenRawVolume(path, error);
        if (!volume) {
            // A failed open still wipes the old facts; only Root tells which path was tried.
            Clear();
            Root = path;
            return false;
        }
        return ReadVolumeFrom(path, *volume);
    }
    // A folder: the file system that holds it, and its device's boot sector when readable.
    Clear();
    Root = withDelimiter(path);
    const uint64_t device = host::DeviceOfPath(path);
    const QString node = host::DeviceNode(device);
    int error = 0;
    // Without a node, or when the device cannot be opened, the volume stays null and the folder is
    // described by the mounted view alone.
    std::unique_ptr<host::RawVolume> volume =
        node.isEmpty() ? nullptr : host::OpenRawVolume(node, error);
    host::FileSystemFacts fs;
    if (volume && host::ReadFileSystemFacts(*volume, fs))
        applyFileSystem(*this, fs);
    // This must follow applyFileSystem, because both set the cluster counts and the later one
    // wins. Its failure makes the whole call fail, even when the boot sector was read.
    if (!applySpace(*this, path))
        return false;
    host::MountEntry mount;
    // The mount's type is used only when the boot sector gave no name. It runs after applySpace
    // because the name lookup also takes TotalClusters.
    if (FileSystemName.isEmpty() && host::FindMount(device, mount))
        FileSystemName = host::SystemFileSystemName(mount.FileSystemType, TotalClusters);
    DiskSize = TotalBytes;
    return true;
}

bool TXDiskInfoRecord::ReadVolumeFrom(const QString& path, host::RawVolume& volume) {
    Clear();
    Root = path;
    host::FileSystemFacts fs;
    const bool known = host::ReadFileSystemFacts(volume, fs);
    if (known)
        applyFileSystem(*this, fs);
    // A mounted volume: the kernel's view of its space is the current one.
    host::MountEntry mount;
    // The order of the tests matters: FindMount fills the mount entry whose MountPoint applySpace
    // then uses. A device number of 0 skips the lookup, leaving only what the volume's own
    // structures told.
    const bool mounted = volume.DeviceNumber() != 0 &&
                         host::FindMount(volume.DeviceNumber(), mount) &&
                         applySpace(*this, mount.MountPoint);
    if (mounted && !known)
        FileSystemName = host::SystemFileSystemName(mount.FileSystemType, TotalClusters);
    // Readers use the whole volume, not only its clusters (which leave out the tail).
    DiskSize = known || mounted ? volume.Size() : 0;
    return known || mounted;
}

bool TXDiskInfoRecord::ReadGeometry(const QString& devicePath) {
    int error = 0;
    std::unique_ptr<host::RawVolume> volume = host::OpenRawVolume(devicePath, error);
    if (!volume)
        return false;
    ReadGeometryFrom(*volume);
    return true;
}

// Sets only the size and geometry fields; names, serial and free space keep whatever the record
// held before.
void TXDiskInfoRecord::ReadGeometryFrom(host::RawVolume& volume) {
    // A cluster is a track of the device's geometry; a device that reports none reads as
    // tracks of one sector.
    host::DriveGeometry geometry;
    if (!volume.Geometry(geometry))
        geometry = host::DriveGeometry{1, 1};
    BytesPerSector = volume.SectorSize();
    SectorsPerCluster = geometry.SectorsPerTrack;
    ClusterSize = BytesPerSector * SectorsPerCluster;
    // Widened to 64 bits before multiplying. With 512-byte sectors, 63 per track and 255 tracks, a
    // cluster is 32256 bytes and a cylinder 8225280.
    const int64_t cylinderBytes = int64_t(ClusterSize) * geometry.TracksPerCylinder;
    // The division comes first so that only whole cylinders count: 10000000 bytes at 8225280 per
    // cylinder give 1 cylinder, thus 255 clusters. A zero sector size or geometry gives 0 instead
    // of a division by zero.
    TotalClusters = cylinderBytes ? volume.Size() / cylinderBytes * geometry.TracksPerCylinder : 0;
    // Readers take the whole device: whole cylinders would leave out its last sectors.
    TotalBytes = volume.Size();
    DiskSize = volume.Size();
}

namespace {

// A missing, malformed, negative or more than 32-bit number reads as 0, so a damaged trailer loads
// with gaps and reports no error.
uint32_t unsignedValue(const QByteArray& text, const char* name) {
    bool ok = false;
    const uint32_t v = TagValueA(name, text).trimmed().toUInt(&ok);
    return ok ? v : 0;
}

int64_t signedValue(const QByteArray& text, const char* name) {
    bool ok = false;
    const qlonglong v = TagValueA(name, text).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Entities are resolved on the raw bytes first, and the result is then decoded as UTF-8.
QString textValue(const QByteArray& text, const char* name) {
    return QString::fromUtf8(XmlUnescapeA(TagValueA(name, text)));
}

// Clusters times their size; a product beyond 64 bits (only in a damaged trailer) gives 0.
int64_t bytesOf(int64_t clusters, uint32_t clusterSize) {
    int64_t bytes = 0;
    return __builtin_mul_overflow(clusters, int64_t(clusterSize), &bytes) ? 0 : bytes;
}

} // namespace

// Root, the flags, SectorsPerCluster and the byte sizes are not written. DiskSize can therefore
// come back smaller after a reload, as it is then computed from whole clusters without the
// volume's tail.
QByteArray TXDiskInfoRecord::SaveToText() const {
    const QString elements = MakeTagUInt(QStringLiteral("volume_serial"), VolumeSerial) +
                             MakeTagUInt(QStringLiteral("volume_max_length"), MaxComponentLength) +
                             MakeTag(QStringLiteral("volume_name"), VolumeName) +
                             MakeTag(QStringLiteral("file_system"), FileSystemName) +
                             MakeTagUInt(QStringLiteral("sector_size"), BytesPerSector) +
                             MakeTagUInt(QStringLiteral("cluster_size"), ClusterSize) +
                             MakeTagInt64(QStringLiteral("total_clusters"), TotalClusters) +
                             MakeTagInt64(QStringLiteral("free_clusters"), FreeClusters);
    return MakeTagBlock(QStringLiteral("xml"), elements).toUtf8();
}

void TXDiskInfoRecord::LoadFromText(const QByteArray& text) {
    Clear();
    VolumeSerial = unsignedValue(text, "volume_serial");
    MaxComponentLength = unsignedValue(text, "volume_max_length");
    VolumeName = textValue(text, "volume_name");
    FileSystemName = textValue(text, "file_system");
    BytesPerSector = unsignedValue(text, "sector_size");
    ClusterSize = unsignedValue(text, "cluster_size");
    TotalClusters = signedValue(text, "total_clusters");
    FreeClusters = signedValue(text, "free_clusters");
    // Without a sector size the ratio stays at the 0 that Clear left.
    if (BytesPerSector != 0)
        SectorsPerCluster = ClusterSize / BytesPerSector;
    TotalBytes = bytesOf(TotalClusters, ClusterSize);
    DiskSize = TotalBytes;
    FreeBytes = bytesOf(FreeClusters, ClusterSize);
}

} // namespace XCore

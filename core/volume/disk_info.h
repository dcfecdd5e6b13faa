#pragma once
// What the system reports about a volume, read from the volume itself or from the device,
// and its text form: the trailer that follows the raw bytes of a disk image file.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace host {
class RawVolume;
}

namespace XCore {

struct TXDiskInfoRecord {
    QString Root;
    uint32_t VolumeSerial = 0;
    uint32_t FileSystemFlags = 0;
    uint32_t MaxComponentLength = 0;
    QString VolumeName;
    QString FileSystemName;
    uint32_t BytesPerSector = 0;
    uint32_t SectorsPerCluster = 0;
    uint32_t ClusterSize = 0;
    int64_t TotalClusters = 0;
    int64_t TotalBytes = 0;
    int64_t FreeClusters = 0;
    int64_t FreeBytes = 0;
    int64_t DiskSize = 0; // the size that readers of the volume or image use

    void Clear() { *this = TXDiskInfoRecord(); }
    uint32_t GetClusterSize() const { return ClusterSize ? ClusterSize : 1024; }

    // The facts of Path: a folder (the file system that holds it), or a device or image
    // file (its boot sector, and the mounted file system's free space when it is mounted).
    // False when nothing could be learned.
    bool ReadVolume(const QString& path);
    // The same for a volume that is already open.
    bool ReadVolumeFrom(const QString& path, host::RawVolume& volume);
    // The device's own size, sector size and geometry, a cluster being one of its tracks;
    // False (the record unchanged) when the device cannot be opened.
    bool ReadGeometry(const QString& devicePath);
    void ReadGeometryFrom(host::RawVolume& volume);

    // The trailer text, UTF-8.
    QByteArray SaveToText() const;
    // Clears the record and fills it from trailer text.
    void LoadFromText(const QByteArray& text);

    bool operator==(const TXDiskInfoRecord&) const = default;
};

} // namespace XCore

#pragma once
// Raw, read-only access to a volume: a block device, a partition or a regular image file.
// Every read of a medium goes through this interface, so a test volume that injects faults
// can stand in for a device. Nothing here ever opens a medium for writing.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace host {

// What a failed open or read means for the system, numbered as its error codes.
enum VolumeFault : int {
    vfNone = 0,
    vfSystem = 4,        // another system error
    vfAccessDenied = 10, // no permission, or the device is held exclusively
    vfGone = 11,         // absent, removed or not ready
    vfSeek = 13,         // the offset is not valid for the device
    vfRead = 44,         // unreadable data on a medium that is still there
};

// The geometry a device reports: the heads (tracks per cylinder) and the sectors of a track.
// Flash media report made-up figures, which still tell the unit the system reads them in.
struct DriveGeometry {
    uint32_t TracksPerCylinder = 0;
    uint32_t SectorsPerTrack = 0;
};

class RawVolume {
public:
    virtual ~RawVolume() = default;
    RawVolume(const RawVolume&) = delete;
    RawVolume& operator=(const RawVolume&) = delete;

    const QString& Path() const { return path_; }
    // The size in bytes (the kernel's size for a device, the file size for an image).
    virtual int64_t Size() const = 0;
    // The logical sector size: the smallest chunk that can fail on its own.
    virtual uint32_t SectorSize() const = 0;
    // Reads up to Count bytes at Offset; fewer only at the end of the volume. On failure
    // returns -1 and leaves the system's error number in Error.
    virtual int64_t ReadAt(int64_t offset, void* buffer, int64_t count, int& error) = 0;
    // ReadAt past the system's cache, straight from the medium (Offset and Count multiples
    // of SectorSize), so that a sector next to an unreadable one is read on its own and not
    // as part of a cached page or read-ahead that failed. Media that cannot be read that way
    // read as ReadAt does.
    virtual int64_t ReadUncachedAt(int64_t offset, void* buffer, int64_t count, int& error) {
        return ReadAt(offset, buffer, count, error);
    }
    // False once the medium has gone (a card pulled out of its reader).
    virtual bool IsPresent() = 0;
    // The device number of a block device (0 for an image file).
    virtual uint64_t DeviceNumber() const { return 0; }
    // The device's geometry; False when it reports none (an image file, a device whose
    // driver knows no geometry).
    virtual bool Geometry(DriveGeometry&) const { return false; }

protected:
    explicit RawVolume(QString path) : path_(std::move(path)) {}

private:
    QString path_;
};

// The fault an open that failed with the system error Error stands for.
VolumeFault OpenFault(int error);
// The fault a read that failed with Error stands for; an I/O error on a device that is no
// longer present means the device has gone.
VolumeFault ReadFault(int error, bool present);

// Whether Path may be read as a medium: a block device or a regular file. Anything else (a
// FIFO, a socket, a character device, a folder) is refused at once, with ENOTBLK (EISDIR for
// a folder) in Error, rather than read, which could block for ever. A missing path gives its
// errno.
bool IsMediumPath(const QString& path, int& error);

// Opens a volume read-only through the installed opener (the system's by default).
// On failure returns nullptr and leaves the system's error number in Error.
std::unique_ptr<RawVolume> OpenRawVolume(const QString& path, int& error);
// The system's own opener: open(2) with O_RDONLY|O_CLOEXEC and pread(2).
std::unique_ptr<RawVolume> OpenSystemVolume(const QString& path, int& error);

using RawVolumeOpener = std::function<std::unique_ptr<RawVolume>(const QString& path, int& error)>;
// Installs another opener (tests put fault-injecting volumes behind device names); an empty
// opener restores the system's. Returns the opener that was installed before.
RawVolumeOpener SetRawVolumeOpener(RawVolumeOpener opener);

} // namespace host

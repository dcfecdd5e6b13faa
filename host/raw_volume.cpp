/*
 * Opens block devices and regular files read-only, reads byte ranges from them and sorts system
 * error numbers into faults. OpenRawVolume passes a path to the installed opener, or to
 * OpenSystemVolume when there is none; that one checks the opened descriptor and hands it to a
 * SystemVolume, which closes it on destruction. Size, sector size and device number are taken
 * once, at construction. Plain reads go through the first descriptor, uncached ones through a
 * second that is opened when first needed, falling back to the first where direct reading is not
 * possible.
 */
#include "host/raw_volume.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace host {

// An error number not listed, 0 and the EISDIR or ENOTBLK of a refused path included, gives
// vfSystem; vfNone is never returned.
VolumeFault OpenFault(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTDIR:
        return vfGone;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EROFS:
        return vfAccessDenied;
    default:
        return vfSystem;
    }
}

// Present matters only for errors not listed: EIO gives vfRead (44) with it true and vfGone (11)
// with it false, while ENXIO gives vfGone either way.
VolumeFault ReadFault(int error, bool present) {
    switch (error) {
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ENOENT:
        return vfGone;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
        return vfSeek;
    default:
        return present ? vfRead : vfGone;
    }
}

namespace {

class SystemVolume : public RawVolume {
public:
    // Takes over fd; st must be the status of that same descriptor, as it decides between device
    // and image.
    SystemVolume(QString path, int fd, const struct stat& st)
        : RawVolume(std::move(path)), fd_(fd) {
        if (S_ISBLK(st.st_mode)) {
            device_ = st.st_rdev;
            uint64_t bytes = 0;
            // A device's st_size does not tell its capacity, so the kernel is asked; if it does
            // not answer, the size stays 0.
            if (::ioctl(fd_, BLKGETSIZE64, &bytes) == 0)
                size_ = int64_t(bytes);
            int sector = 0;
            if (::ioctl(fd_, BLKSSZGET, &sector) == 0 && sector > 0)
                sector_ = uint32_t(sector);
        } else {
            size_ = st.st_size;
        }
        // Scans read the medium front to back; let the kernel read ahead generously.
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~SystemVolume() override {
        // Both -1 (not tried) and -2 (refused) mean there is no second descriptor to close.
        if (directFd_ >= 0)
            ::close(directFd_);
        ::close(fd_);
    }

    int64_t Size() const override { return size_; }
    uint32_t SectorSize() const override { return sector_; }
    uint64_t DeviceNumber() const override { return device_; }

    bool Geometry(DriveGeometry& geometry) const override {
        struct hd_geometry g {};
        // An image is turned away before the ioctl. Zero heads or sectors count as no geometry,
        // and the caller's structure is then left untouched.
        if (device_ == 0 || ::ioctl(fd_, HDIO_GETGEO, &g) != 0 || g.heads == 0 || g.sectors == 0)
            return false;
        geometry.TracksPerCylinder = g.heads;
        geometry.SectorsPerTrack = g.sectors;
        return true;
    }

    int64_t ReadAt(int64_t offset, void* buffer, int64_t count, int& error) override {
        if (offset < 0) {
            error = EINVAL;
            return -1;
        }
        // One pread may return less than asked, so the rest is asked for again: 600 of 1000 bytes
        // at 4096 leave 400 to read at 4696. A failure after that still returns -1, though the
        // buffer already holds the first part.
        int64_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, size_t(count - done),
                                      off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                return -1;
            }
            // Zero bytes means the end of the volume, the one case that returns a short count.
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

    int64_t ReadUncachedAt(int64_t offset, void* buffer, int64_t count, int& error) override {
        // A count of 0 or less must not reach the size_t conversion below; a negative offset ends
        // in ReadAt, which reports EINVAL.
        if (offset < 0 || count <= 0 || openDirect() < 0)
            return readDropped(offset, buffer, count, error);
        // Direct reads need a buffer aligned to the sector; the page size serves every one.
        constexpr size_t alignment = 4096;
        // The allocation is a whole number of alignment units: 512 gives 4096 and 4097 gives 8192.
        // The read itself still asks for count bytes.
        const size_t bytes = (size_t(count) + alignment - 1) / alignment * alignment;
        void* aligned = std::aligned_alloc(alignment, bytes);
        if (!aligned)
            return readDropped(offset, buffer, count, error);
        ssize_t n;
        do
            n = ::pread(directFd_, aligned, size_t(count), off_t(offset));
        while (n < 0 && errno == EINTR);
        // Kept at once, because the calls that follow may change errno.
        const int readError = errno;
        if (n >= 0)
            std::memcpy(buffer, aligned, size_t(n));
        std::free(aligned);
        // Other errors, such as EIO, go to the caller without a cached retry.
        if (n < 0 && readError == EINVAL) // this medium takes no direct reads of this size
            return readDropped(offset, buffer, count, error);
        if (n < 0)
            error = readError;
        return n;
    }

    bool IsPresent() override {
        if (device_ == 0)
            return true;
        uint64_t bytes = 0;
        // Asked afresh, since size_ keeps its value from construction after the medium has gone.
        if (::ioctl(fd_, BLKGETSIZE64, &bytes) != 0 || bytes == 0)
            return false;
        const QByteArray node = QStringLiteral("/sys/dev/block/%1:%2")
                                    .arg(major(device_))
                                    .arg(minor(device_))
                                    .toLocal8Bit();
        // The device must also still be known to sysfs: major 8, minor 1 is looked up as
        // /sys/dev/block/8:1.
        return ::access(node.constData(), F_OK) == 0;
    }

private:
    // The second handle that reads past the cache, opened on first use; -2 when the medium
    // cannot be opened that way (a file on tmpfs, for one).
    int openDirect() {
        if (directFd_ == -1) {
            // Opening through /proc reaches the file already open, even if its path now names
            // another. It also gives a separate open file description, so O_DIRECT does not affect
            // fd_.
            const QByteArray self = QByteArray("/proc/self/fd/") + QByteArray::number(fd_);
            directFd_ = ::open(self.constData(), O_RDONLY | O_CLOEXEC | O_DIRECT);
            // Remembered as -2 so that later reads do not try again.
            if (directFd_ < 0)
                directFd_ = -2;
        }
        return directFd_;
    }

    // A cached read after the cache of the range was dropped, so that the bytes come from
    // the medium again and not from pages of a failed read.
    int64_t readDropped(int64_t offset, void* buffer, int64_t count, int& error) {
        ::posix_fadvise(fd_, off_t(offset), off_t(count), POSIX_FADV_DONTNEED);
        return ReadAt(offset, buffer, count, error);
    }

    int fd_;
    int directFd_ = -1;
    int64_t size_ = 0;
    uint32_t sector_ = 512;
    // Stays 0 for an image, which IsPresent and Geometry use to tell it from a device.
    uint64_t device_ = 0;
};

std::mutex g_openerMutex;
RawVolumeOpener g_opener;

} // namespace

bool IsMediumPath(const QString& path, int& error) {
    struct stat st {};
    // stat follows symbolic links, so a link to a device or image is accepted.
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) {
        error = errno;
        return false;
    }
    if (S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))
        return true;
    error = S_ISDIR(st.st_mode) ? EISDIR : ENOTBLK;
    return false;
}

std::unique_ptr<RawVolume> OpenSystemVolume(const QString& path, int& error) {
    const QByteArray name = path.toLocal8Bit();
    // Not blocking: opening a FIFO for reading would wait for a writer for ever. The kind is
    // checked on the open file, so a path swapped in between is refused too.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))) {
        error = S_ISDIR(st.st_mode) ? EISDIR : ENOTBLK;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<SystemVolume>(path, fd, st);
}

std::unique_ptr<RawVolume> OpenRawVolume(const QString& path, int& error) {
    RawVolumeOpener opener;
    {
        // The opener is copied under the lock and called outside it, so a slow open holds nobody
        // up and an opener may itself install another.
        std::lock_guard lock(g_openerMutex);
        opener = g_opener;
    }
    error = 0;
    return opener ? opener(path, error) : OpenSystemVolume(path, error);
}

RawVolumeOpener SetRawVolumeOpener(RawVolumeOpener opener) {
    std::lock_guard lock(g_openerMutex);
    // After the swap the parameter holds the former opener, ready to be passed back later.
    std::swap(g_opener, opener);
    return opener;
}

} // namespace host

/*
 * Supplies a window-buffered stream with the bytes of a raw volume. The constructor opens the
 * device, learns its size and hands that to the base class, whose window filling then calls back
 * into the overrides here for reads, rereads, fault codes and the sector size. There is no inner
 * stream, so the data comes through device_.
 */
#include "core/volume/buf_disk_stream.h"

#include "core/errors/thread_errors.h"

#include <chrono>
#include <cstring>

namespace XCore {

X_DEFINE_CLASS(TXBufDiskStream)

namespace {

uint64_t steadyTicks() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

QString devicePath(const QString& volume) {
    QString path = volume;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

int32_t roundedBufferSize(int32_t size) {
    // Rounds down, so 1300 becomes 1024, while 100 is raised to 512. The minimum also keeps the
    // clamp bounds in SectorSize in order.
    return std::max<int32_t>(size - size % 512, 512);
}

} // namespace

TXBufDiskStream::TXBufDiskStream(const QString& volume, uint8_t options, int32_t bufferSize)
    : TXCustomBufStream(nullptr, false, roundedBufferSize(bufferSize)), volumeName_(volume),
      ticks_(steadyTicks) {
    ClearThreadError();
    // The medium being recovered is never written.
    if (options & OptionWrite)
        SetThreadError(xecAccessDenied, 0, volume, 1);
    int error = 0;
    device_ = host::OpenRawVolume(devicePath(volume), error);
    if (!device_) {
        const host::VolumeFault fault = host::OpenFault(error);
        // The two fault values are passed on as thread error codes, so both sets of numbers must
        // stay in step.
        if (fault == host::vfGone || fault == host::vfAccessDenied)
            SetThreadError(fault, error, volume, 1);
        SetThreadError(xecSystem, error, volume);
        throw host::EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                      .arg(volume, QString::fromLocal8Bit(std::strerror(error))),
                                  error);
    }
    diskInfo_.ReadVolumeFrom(volume, *device_);
    if (diskInfo_.DiskSize == 0)
        diskInfo_.ReadGeometryFrom(*device_);
    // The base was built without an inner stream and so starts with size 0, at which Read reports
    // the end of the data.
    SetSize(diskInfo_.DiskSize);
}

TXBufDiskStream::~TXBufDiskStream() = default;

int64_t TXBufDiskStream::ReadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) {
    // The timing covers the whole call, which may span several windows, and includes reads that
    // fail.
    const uint64_t started = ticks_();
    const int64_t got = device_->ReadAt(offset, buffer, count, error);
    const uint64_t elapsed = ticks_() - started;
    if (elapsed > SlowReadMs && OnSlowRead())
        OnSlowRead()(this, uint32_t(std::min<uint64_t>(elapsed, UINT32_MAX)));
    return got;
}

int64_t TXBufDiskStream::RereadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) {
    return device_->ReadUncachedAt(offset, buffer, count, error);
}

int32_t TXBufDiskStream::FaultCode(int error) {
    // A not-ready code makes the base drop its window and raise; after another code a failed
    // window is reread sector by sector.
    const host::VolumeFault fault = host::ReadFault(error, device_->IsPresent());
    return fault == host::vfGone ? xecDeviceNotReady : fault == host::vfSeek ? xecSeek : xecRead;
}

int32_t TXBufDiskStream::SectorSize() const {
    return int32_t(std::clamp<uint32_t>(device_->SectorSize(), 512, uint32_t(BufferSize())));
}

} // namespace XCore

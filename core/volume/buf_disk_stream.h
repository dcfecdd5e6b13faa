#pragma once
// The buffered stream over a raw volume: a device, a partition or an image file, opened
// read-only. A bad sector reads as zeros with code 44; a medium that has gone ends every
// read with code 11, whatever RaiseErrors says.
#include "core/volume/buf_stream.h"
#include "core/volume/disk_info.h"
#include "host/raw_volume.h"

#include <functional>
#include <memory>

namespace XCore {

class TXBufDiskStream : public TXCustomBufStream {
    X_OBJECT(TXBufDiskStream, TXCustomBufStream)
public:
    // Access options of Create.
    enum : uint8_t { OptionRead = 4, OptionWrite = 8 };
    // A device read that takes longer than this is reported through OnSlowRead.
    static constexpr uint32_t SlowReadMs = 1000;

    ~TXBufDiskStream() override;

    const QString& Volume() const { return volumeName_; }
    const TXDiskInfoRecord& DiskInfo() const { return diskInfo_; }
    host::RawVolume* Device() const { return device_.get(); }
    // The device is never resized: only the size the stream reads up to changes.
    void SetSize(qint64 newSize) override { TXCustomBufStream::SetSize(newSize); }
    // Milliseconds of a monotonic clock; tests put a simulated clock here.
    void SetTickSource(std::function<uint64_t()> ticks) { ticks_ = std::move(ticks); }

protected:
    // Opens Volume (a device path such as "/dev/sdb1", or an image file) read-only and
    // reads its facts. Records and raises 11 when it does not exist or is not ready, 10
    // when access is denied or write access is asked for; any other failure records 4 and
    // raises the file-creation error.
    TXBufDiskStream(const QString& volume, uint8_t options, int32_t bufferSize);

    int64_t ReadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) override;
    int64_t RereadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) override;
    int32_t FaultCode(int error) override;
    int32_t SectorSize() const override;
    bool CanWrite() const override { return false; }

private:
    QString volumeName_;
    std::unique_ptr<host::RawVolume> device_;
    TXDiskInfoRecord diskInfo_;
    std::function<uint64_t()> ticks_;
};

} // namespace XCore

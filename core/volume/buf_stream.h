#pragma once
// Buffered streams that read one aligned window at a time: over a file, and (in
// buf_disk_stream.h) over a raw volume. Byte-wise scanners read the window memory directly
// through WindowData/WindowStart/WindowEnd and FillWindowAt.
#include "core/errors/error_codes.h"
#include "core/volume/blocks.h"
#include "core/volume/stream_wrapper.h"
#include "host/file_stream.h"
#include "host/method.h"

#include <vector>

namespace XCore {

class TXCustomBufStream : public TXStreamWrapper {
    X_OBJECT(TXCustomBufStream, TXStreamWrapper)
public:
    using TXFillEvent = host::Method<void(host::Object* sender, int64_t windowStart)>;
    using TXSlowReadEvent = host::Method<void(host::Object* sender, uint32_t elapsedMs)>;

    // At or beyond the end: records 39 (not raised unless the thread's policy says so) and
    // returns 0. Never hands out bytes past the end of the data.
    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    // Positions stay within [0, Size]; an End origin counts a positive offset back.
    qint64 Seek(qint64 offset, host::SeekOrigin origin) override;
    qint64 GetSize() override { return size_; }
    void SetSize(qint64 newSize) override { size_ = std::max<qint64>(newSize, 0); }

    int32_t BufferSize() const { return bufferSize_; }
    // Reallocates and empties the window.
    void SetBufferSize(int32_t size);
    bool RaiseErrors() const { return raiseErrors_; }
    void SetRaiseErrors(bool value) { raiseErrors_ = value; }
    const TXFillEvent& OnFill() const { return onFill_; }
    void SetOnFill(const TXFillEvent& event) { onFill_ = event; }
    const TXSlowReadEvent& OnSlowRead() const { return onSlowRead_; }
    void SetOnSlowRead(const TXSlowReadEvent& event) { onSlowRead_ = event; }

    // The current window: its bytes from WindowStart up to WindowEnd (never beyond Size).
    const uint8_t* WindowData() const { return buffer_.data(); }
    int64_t WindowStart() const { return windowStart_; }
    int32_t Valid() const { return valid_; }
    int64_t WindowEnd() const { return std::min<int64_t>(windowStart_ + valid_, size_); }
    bool InWindow(int64_t position) const {
        return position >= windowStart_ && position < WindowEnd();
    }
    // Moves to Position and makes sure the window holds it. False (nothing recorded) when
    // Position lies outside [0, Size); a failed fill raises as Read does.
    bool FillWindowAt(int64_t position);
    // The byte ranges of the current window that could not be read and are handed out as
    // zeros (stream positions); empty after a clean fill.
    const TXBlocks& Unreadable() const { return unreadable_; }

protected:
    TXCustomBufStream(host::Stream* inner, bool ownsInner, int32_t bufferSize);

    // Fills the window that holds the current position.
    virtual void FillBuffer();
    // Reads Count bytes at Offset for a fill; -1 with the system error in Error on failure.
    virtual int64_t ReadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error);
    // Reads one sector again after a failed window read; media with a cache read it past
    // the cache, so that a readable sector is not taken for part of the failure.
    virtual int64_t RereadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) {
        return ReadAt(offset, buffer, count, error);
    }
    // The code a failed read stands for: 11 (gone, always raised), 13 or 44.
    virtual int32_t FaultCode(int /*error*/) { return xecRead; }
    // The unit in which a failed window is read again.
    virtual int32_t SectorSize() const { return 512; }
    // Writes through to the medium; False where the medium is never written.
    virtual bool CanWrite() const { return Inner() != nullptr; }

private:
    // Reads whole windows from the current (window-aligned) position straight into Out, at
    // most Wanted bytes, and adds them to Done; False (nothing taken) when no whole window
    // fits or the read fell short.
    bool readWindowsDirect(uint8_t* out, int64_t wanted, qint64& done);
    void rereadBySectors(int64_t count, int32_t code, int error);
    [[noreturn]] void deviceGone(int error);

    std::vector<uint8_t> buffer_;
    int32_t bufferSize_ = 0;
    int32_t valid_ = 0;
    int64_t windowStart_ = 0;
    int64_t position_ = 0;
    int64_t size_ = 0;
    bool raiseErrors_ = true;
    TXFillEvent onFill_;
    TXSlowReadEvent onSlowRead_;
    TXBlocks unreadable_;
};

class TXBufFileStream : public TXCustomBufStream {
    X_OBJECT(TXBufFileStream, TXCustomBufStream)
public:
    // Opens FileName and owns the file. When that fails, records 31 (no such file), 33
    // (access denied or in use) or 4 with the file name, unless an error is already
    // recorded, and raises EXError with the recorded code.
    static TXBufFileStream* CreateFromFile(const QString& fileName, host::FileMode mode,
                                           host::ShareMode share, int32_t bufferSize);

protected:
    using TXCustomBufStream::TXCustomBufStream;
};

} // namespace XCore

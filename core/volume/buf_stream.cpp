#include "core/volume/buf_stream.h"

#include "core/errors/thread_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace XCore {

X_DEFINE_CLASS(TXCustomBufStream)
X_DEFINE_CLASS(TXBufFileStream)

TXCustomBufStream::TXCustomBufStream(host::Stream* inner, bool ownsInner, int32_t bufferSize)
    : TXStreamWrapper(inner, ownsInner) {
    SetBufferSize(bufferSize);
    size_ = inner ? std::max<qint64>(inner->Size(), 0) : 0;
}

void TXCustomBufStream::SetBufferSize(int32_t size) {
    bufferSize_ = std::max<int32_t>(size, 1);
    buffer_.assign(size_t(bufferSize_), 0);
    windowStart_ = 0;
    valid_ = 0;
    unreadable_.Clear();
}

qint64 TXCustomBufStream::Seek(qint64 offset, host::SeekOrigin origin) {
    switch (origin) {
    case host::SeekOrigin::Beginning:
        position_ = std::min<qint64>(offset, size_);
        break;
    case host::SeekOrigin::Current:
        position_ = position_ + offset < size_ ? position_ + offset : size_;
        break;
    case host::SeekOrigin::End:
        position_ = size_ - offset;
        break;
    default:
        break;
    }
    // No position before the start: nothing may be read from outside the window buffer.
    position_ = std::max<int64_t>(position_, 0);
    return position_;
}

bool TXCustomBufStream::FillWindowAt(int64_t position) {
    if (position < 0 || position >= size_)
        return false;
    position_ = position;
    if (!InWindow(position))
        FillBuffer();
    return true;
}

qint64 TXCustomBufStream::Read(void* buffer, qint64 count) {
    if (count <= 0)
        return 0;
    if (position_ >= size_) {
        SetThreadError(xecEndOfData);
        CheckThreadError();
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    qint64 done = 0;
    while (done < count) {
        if (!InWindow(position_)) {
            if (readWindowsDirect(out + done, count - done, done))
                continue;
            FillBuffer();
        }
        const int64_t n = std::min<int64_t>(count - done, WindowEnd() - position_);
        if (n <= 0)
            break;
        std::memcpy(out + done, buffer_.data() + (position_ - windowStart_), size_t(n));
        done += n;
        Seek(position_ + n, host::SeekOrigin::Beginning);
        if (position_ >= size_)
            break;
    }
    return done;
}

qint64 TXCustomBufStream::Write(const void* buffer, qint64 count) {
    if (count <= 0 || position_ > size_ || !CanWrite())
        return 0;
    if (position_ == size_) {
        valid_ = 0;
        Inner()->Seek(position_, host::SeekOrigin::Beginning);
        const qint64 written = std::max<qint64>(Inner()->Write(buffer, count), 0);
        position_ += written;
        size_ = position_;
        return written;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    qint64 done = 0;
    while (done < count && position_ < size_) {
        if (!InWindow(position_))
            FillBuffer();
        const int64_t n = std::min<int64_t>(count - done, WindowEnd() - position_);
        if (n <= 0)
            break;
        // Only the caller's bytes go to the medium: the rest of the window may hold zeros
        // for sectors that could not be read, and they must not overwrite those sectors.
        Inner()->Seek(position_, host::SeekOrigin::Beginning);
        const qint64 written = std::max<qint64>(Inner()->Write(in + done, n), 0);
        std::memcpy(buffer_.data() + (position_ - windowStart_), in + done, size_t(written));
        done += written;
        Seek(position_ + written, host::SeekOrigin::Beginning);
        if (written < n)
            break;
    }
    return done;
}

int64_t TXCustomBufStream::ReadAt(int64_t offset, uint8_t* buffer, int64_t count, int& error) {
    if (!Inner())
        return 0;
    errno = 0;
    if (Inner()->Seek(offset, host::SeekOrigin::Beginning) != offset) {
        error = errno ? errno : EINVAL;
        return -1;
    }
    const qint64 got = Inner()->Read(buffer, count);
    if (got < 0)
        error = errno ? errno : EIO;
    return got;
}

bool TXCustomBufStream::readWindowsDirect(uint8_t* out, int64_t wanted, qint64& done) {
    // A read of several windows seldom fails; the span stays short enough that a slow medium
    // still reports its pace and a scan its progress.
    constexpr int64_t kMaxDirectWindows = 16;
    if (position_ % bufferSize_ != 0)
        return false;
    const int64_t span = std::min({wanted, size_ - position_, kMaxDirectWindows * bufferSize_}) /
                         bufferSize_ * bufferSize_;
    if (span <= 0)
        return false;
    int error = 0;
    // What a failed or short read left is read again through the window, which reads a
    // failing window sector by sector.
    if (ReadAt(position_, out, span, error) != span)
        return false;
    const int64_t start = position_;
    done += span;
    Seek(position_ + span, host::SeekOrigin::Beginning);
    if (onFill_)
        for (int64_t window = start; window < start + span; window += bufferSize_)
            onFill_(this, window);
    return true;
}

void TXCustomBufStream::FillBuffer() {
    unreadable_.Clear();
    valid_ = 0;
    windowStart_ = position_ - position_ % bufferSize_;
    // Never ask for bytes past the end of the data.
    const int64_t count = std::clamp<int64_t>(size_ - windowStart_, 0, bufferSize_);
    int error = 0;
    const int64_t got = ReadAt(windowStart_, buffer_.data(), count, error);
    if (got >= 0) {
        valid_ = int32_t(got);
    } else {
        const int32_t code = FaultCode(error);
        if (code == xecDeviceNotReady)
            deviceGone(error);
        rereadBySectors(count, code, error);
    }
    // Only a window that gave no bytes at all is handed out as zeros; what a read filled is
    // not zeroed before.
    if (valid_ < 1) {
        std::fill(buffer_.begin(), buffer_.end(), uint8_t(0));
        valid_ = bufferSize_;
    }
    if (onFill_)
        onFill_(this, windowStart_);
}

// A failed window is read again sector by sector, so that only the sectors that cannot be
// read become zeros and readable neighbours are handed out as they are.
void TXCustomBufStream::rereadBySectors(int64_t count, int32_t code, int error) {
    const int64_t sector = std::max<int32_t>(SectorSize(), 1);
    for (int64_t at = 0; at < count; at += sector) {
        const int64_t n = std::min(sector, count - at);
        int sectorError = 0;
        const int64_t got = RereadAt(windowStart_ + at, buffer_.data() + at, n, sectorError);
        if (got >= 0) {
            // A sector cut short at the end of the data ends in zeros.
            std::memset(buffer_.data() + at + got, 0, size_t(n - std::min(got, n)));
            continue;
        }
        const int32_t sectorCode = FaultCode(sectorError);
        if (sectorCode == xecDeviceNotReady)
            deviceGone(sectorError);
        std::memset(buffer_.data() + at, 0, size_t(n));
        unreadable_.Add(windowStart_ + at, n);
        code = sectorCode;
        error = sectorError;
    }
    valid_ = int32_t(count);
    if (unreadable_.IsEmpty())
        return; // the second attempt read every sector
    SetThreadError(code == xecSeek ? xecSeek : xecRead, error);
    if (raiseErrors_)
        RaiseThreadError();
    CheckThreadError();
}

// The medium has gone: the window is dropped, so no later read takes its zeros for data.
void TXCustomBufStream::deviceGone(int error) {
    valid_ = 0;
    windowStart_ = 0;
    SetThreadError(xecDeviceNotReady, error);
    RaiseThreadError();
}

TXBufFileStream* TXBufFileStream::CreateFromFile(const QString& fileName, host::FileMode mode,
                                                 host::ShareMode share, int32_t bufferSize) {
    host::FileStream* file = nullptr;
    try {
        file = host::Construct<host::FileStream>(fileName, mode, share);
    } catch (const host::EStreamError& e) {
        const int error = e.SystemCode();
        const int32_t code = error == ENOENT                     ? xecFileNotFound
                             : error == EACCES || error == EPERM ? xecFileAccessDenied
                                                                 : xecSystem;
        SetThreadErrorIfEmpty(code, error, fileName);
        RaiseThreadError();
    }
    return host::Construct<TXBufFileStream>(file, true, bufferSize);
}

} // namespace XCore

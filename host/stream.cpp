#include "host/stream.h"

#include "host/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace host {

X_DEFINE_CLASS(Stream)
X_DEFINE_CLASS(MemoryStream)

qint64 Stream::GetSize() {
    const qint64 position = Seek(0, SeekOrigin::Current);
    const qint64 size = Seek(0, SeekOrigin::End);
    Seek(position, SeekOrigin::Beginning);
    return size;
}

void Stream::SetSize(qint64) {}

void Stream::ReadBuffer(void* buffer, qint64 count) {
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void Stream::WriteBuffer(const void* buffer, qint64 count) {
    if (count <= 0)
        return;
    // The system's reason goes with the error, so that a full disk can be told as such.
    errno = 0;
    if (Write(buffer, count) != count)
        throw EWriteError(QStringLiteral("Stream write error"), errno);
}

qint64 Stream::CopyFrom(Stream* source, qint64 count) {
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    const qint64 total = count;
    // Every byte of the buffer is read before it is written on: it needs no zeroing. It
    // stays below the size the allocator maps on its own, so copying many small files
    // reuses one piece of the heap instead of mapping and faulting in a fresh one each time.
    const qint64 size = std::min<qint64>(count, 512 << 10);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(size));
    while (count > 0) {
        const qint64 n = std::min(count, size);
        source->ReadBuffer(buffer.get(), n);
        WriteBuffer(buffer.get(), n);
        count -= n;
    }
    return total;
}

qint64 MemoryStream::Read(void* buffer, qint64 count) {
    if (count <= 0 || position_ < 0 || position_ >= data_.size())
        return 0;
    const qint64 n = std::min<qint64>(count, data_.size() - position_);
    std::memcpy(buffer, data_.constData() + position_, size_t(n));
    position_ += n;
    return n;
}

qint64 MemoryStream::Write(const void* buffer, qint64 count) {
    if (count <= 0 || position_ < 0)
        return 0;
    const qint64 end = position_ + count;
    grow(end);
    std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ = end;
    return count;
}

void MemoryStream::grow(qint64 end) {
    if (end <= data_.size())
        return;
    // Only a gap between the end of the data and the position is zeroed; the bytes about to
    // be written are not.
    if (position_ > data_.size())
        data_.resize(position_, '\0');
    data_.resize(end);
}

void MemoryStream::Reserve(qint64 capacity) {
    if (capacity > data_.capacity())
        data_.reserve(capacity);
}

void MemoryStream::ReadFrom(Stream* source, qint64 count) {
    if (count <= 0 || position_ < 0)
        return;
    const qint64 start = position_;
    const qint64 before = data_.size();
    grow(start + count);
    try {
        source->ReadBuffer(data_.data() + start, count);
    } catch (...) {
        // What was not read is not data of this stream.
        data_.resize(before);
        throw;
    }
    position_ = start + count;
}

qint64 MemoryStream::Seek(qint64 offset, SeekOrigin origin) {
    switch (origin) {
    case SeekOrigin::Beginning:
        position_ = offset;
        break;
    case SeekOrigin::Current:
        position_ += offset;
        break;
    case SeekOrigin::End:
        position_ = data_.size() + offset;
        break;
    }
    return position_;
}

void MemoryStream::SetSize(qint64 newSize) {
    data_.resize(std::max<qint64>(newSize, 0), '\0');
    if (position_ > data_.size())
        position_ = data_.size();
}

void MemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void MemoryStream::LoadFromStream(Stream* source) {
    source->SetPosition(0);
    const qint64 size = source->Size();
    data_.resize(size);
    position_ = 0;
    source->ReadBuffer(data_.data(), size);
}

void MemoryStream::SaveToStream(Stream* dest) {
    dest->WriteBuffer(data_.constData(), data_.size());
}

} // namespace host

/*
 * Reads and writes raw or UTF-8 text through the host stream interface and provides an in-memory
 * stream over a byte string. The two readers share ReadBytes and differ in how they report
 * failure: one swallows it, the other lets the exception out. The memory stream keeps its position
 * between 0 and the data size, and its reads and writes rely on that.
 */
#include "core/text/stream_text.h"

#include "host/exceptions.h"

#include <algorithm>
#include <cstring>

namespace XCore {

X_DEFINE_CLASS(TXRawStringStream)

namespace {

QByteArray ReadBytes(host::Stream* stream, qint64 count) {
    if (count == -1)
        count = std::max<qint64>(stream->Size() - stream->Position(), 0);
    if (count <= 0)
        return QByteArray();
    // The count is compared with what is left before the buffer is allocated, so a huge count from
    // damaged data raises the error without claiming the memory.
    if (count > std::max<qint64>(stream->Size() - stream->Position(), 0))
        throw host::EReadError(QStringLiteral("Stream read error"));
    QByteArray bytes(count, Qt::Uninitialized);
    stream->ReadBuffer(bytes.data(), count);
    return bytes;
}

} // namespace

QString ReadStreamText(host::Stream* stream, qint64 count) {
    try {
        return QString::fromUtf8(ReadBytes(stream, count));
    } catch (...) {
        return QString();
    }
}

QByteArray ReadStreamUTF8(host::Stream* stream, qint64 count) {
    if (count != -1 && count <= 0)
        return QByteArray();
    return ReadBytes(stream, count);
}

void WriteStreamRaw(host::Stream* stream, const QByteArray& s) {
    if (!s.isEmpty())
        stream->WriteBuffer(s.constData(), s.size());
}

void TXRawStringStream::Clear() {
    data_.clear();
    position_ = 0;
}

qint64 TXRawStringStream::Read(void* buffer, qint64 count) {
    const qint64 n = std::min(count, data_.size() - position_);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, data_.constData() + position_, size_t(n));
    position_ += n;
    return n;
}

qint64 TXRawStringStream::Write(const void* buffer, qint64 count) {
    if (count < 0)
        return 0;
    // The data ends where the write ends: with "abcdef" and position 2, writing "X" leaves "abX".
    // A write of 0 bytes also cuts at the position.
    data_.resize(position_ + count);
    if (count > 0)
        std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ += count;
    return count;
}

qint64 TXRawStringStream::Seek(qint64 offset, host::SeekOrigin origin) {
    qint64 target = offset;
    if (origin == host::SeekOrigin::Current)
        target = position_ + offset;
    else if (origin == host::SeekOrigin::End)
        target = data_.size() - offset;
    // Targets outside the data move to the nearest end instead of failing.
    position_ = std::clamp<qint64>(target, 0, data_.size());
    return position_;
}

void TXRawStringStream::SetSize(qint64 newSize) {
    data_.resize(std::max<qint64>(newSize, 0));
    // Shrinking the data may leave the position past the end, so it is pulled back.
    position_ = std::min<qint64>(position_, data_.size());
}

} // namespace XCore

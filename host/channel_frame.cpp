/*
 * Translates between ChannelFrame values and the byte stream. Encoding writes the fields in header
 * order, while the reader buffers whatever pieces arrive and hands out one frame per Next call,
 * until a bad header stops it for good.
 */
#include "host/channel_frame.h"

#include <QtEndian>
#include <cstring>

namespace host {

namespace {

constexpr char kMagic[4] = {'K', 'W', 'M', '1'};

template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T get(const char* at) {
    return qFromLittleEndian<T>(at);
}

} // namespace

QByteArray EncodeChannelFrame(const ChannelFrame& frame) {
    // The cap counts bytes and a UTF-16 unit takes two, so text beyond 32768 units is cut off.
    const QString text = frame.Payload.left(kMaxChannelPayload / 2);
    QByteArray out;
    out.reserve(kChannelHeaderSize + text.size() * 2);
    out.append(kMagic, sizeof(kMagic));
    put(out, uint32_t(frame.Mode));
    put(out, frame.Message);
    put(out, frame.WParam);
    put(out, frame.LParam);
    put(out, uint32_t(text.size() * 2));
    for (QChar c : text)
        put(out, uint16_t(c.unicode()));
    return out;
}

void ChannelFrameReader::Append(const char* data, qsizetype size) {
    if (!garbage_ && size > 0)
        buffer_.append(data, size);
}

ChannelFrameReader::Result ChannelFrameReader::Next(ChannelFrame& frame) {
    if (garbage_)
        return Result::Garbage;
    if (buffer_.size() < kChannelHeaderSize)
        return Result::NeedMore;
    // The header is whole here. The writable data is read: the read-only data may stand for
    // Qt's shared empty array, past whose end the sanitizer build's bounds check then reads.
    const char* h = buffer_.data();
    const uint32_t mode = get<uint32_t>(h + 4);
    const uint32_t length = get<uint32_t>(h + 28);
    // Judged on the header alone, before waiting for the payload, so a huge length is refused
    // instead of being buffered.
    if (std::memcmp(h, kMagic, sizeof(kMagic)) != 0 || mode > uint32_t(ChannelMode::Send) ||
        length % 2 != 0 || length > kMaxChannelPayload) {
        garbage_ = true;
        buffer_.clear();
        return Result::Garbage;
    }
    // Nothing is consumed yet, so a later call reads the same header again once more bytes are
    // there.
    if (buffer_.size() < kChannelHeaderSize + qsizetype(length))
        return Result::NeedMore;
    frame.Mode = ChannelMode(mode);
    frame.Message = get<uint32_t>(h + 8);
    frame.WParam = get<uint64_t>(h + 12);
    frame.LParam = get<int64_t>(h + 20);
    frame.Payload.resize(length / 2);
    for (uint32_t i = 0; i < length / 2; ++i)
        frame.Payload[i] = QChar(get<uint16_t>(h + kChannelHeaderSize + 2 * i));
    // Only this frame goes: for the text "ab" the length is 4 and 36 bytes are removed, leaving
    // the start of the next frame in front.
    buffer_.remove(0, kChannelHeaderSize + length);
    return Result::Frame;
}

} // namespace host

#pragma once
// The frames of the cross-process channel. A frame is a 32-byte header followed by a text
// payload; every number is little-endian:
//   magic "KWM1" | mode u32 (0 post, 1 send) | message u32 | wParam u64 | lParam i64 |
//   payload length u32 (bytes, even, at most kMaxChannelPayload) | payload (UTF-16LE)
// A send frame is answered with one int32 (the message's result); a post frame is not.
// Registered messages (0xC000-0xFFFF) differ from process to process, so their frames carry
// the message's name as the payload; the receiver maps the name to its own number.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace host {

constexpr uint32_t WM_COPYDATA = 0x004A;
constexpr int kChannelHeaderSize = 32;
constexpr uint32_t kMaxChannelPayload = 64 * 1024;

enum class ChannelMode : uint32_t { Post = 0, Send = 1 };

struct ChannelFrame {
    ChannelMode Mode = ChannelMode::Post;
    uint32_t Message = 0;
    uint64_t WParam = 0;
    int64_t LParam = 0;
    QString Payload;
};

QByteArray EncodeChannelFrame(const ChannelFrame& frame);

// Collects the bytes of one connection and cuts frames out of them. Garbage (a wrong magic
// or mode, an odd or oversized length) is final: the connection is to be dropped.
class ChannelFrameReader {
public:
    enum class Result { NeedMore, Frame, Garbage };

    void Append(const char* data, qsizetype size);
    // The next complete frame; Garbage stays Garbage for every later call.
    Result Next(ChannelFrame& frame);
    // Bytes waiting; never more than one header and one capped payload plus what the last
    // Append brought.
    qsizetype Buffered() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    bool garbage_ = false;
};

} // namespace host

// Channel frames come from other processes: any bytes, in any pieces, must give frames that
// respect the cap and encode back to themselves, or garbage that ends the connection, while
// the bytes held stay bounded.
#include "host/channel_frame.h"

#include <cstdint>
#include <cstdlib>

using host::ChannelFrame;
using host::ChannelFrameReader;

namespace {

void checkFrame(const ChannelFrame& frame) {
    if (qsizetype(frame.Payload.size()) * 2 > qsizetype(host::kMaxChannelPayload))
        std::abort();
    const QByteArray again = host::EncodeChannelFrame(frame);
    ChannelFrameReader reader;
    reader.Append(again.constData(), again.size());
    ChannelFrame copy;
    if (reader.Next(copy) != ChannelFrameReader::Result::Frame || copy.Mode != frame.Mode ||
        copy.Message != frame.Message || copy.WParam != frame.WParam ||
        copy.LParam != frame.LParam || copy.Payload != frame.Payload || reader.Buffered() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const size_t piece = size_t(data[0]) * 7 + 1;
    ++data;
    --size;
    ChannelFrameReader reader;
    for (size_t at = 0; at < size;) {
        const size_t n = std::min(piece, size - at);
        reader.Append(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        ChannelFrame frame;
        ChannelFrameReader::Result result;
        while ((result = reader.Next(frame)) == ChannelFrameReader::Result::Frame)
            checkFrame(frame);
        if (result == ChannelFrameReader::Result::Garbage)
            break;
        if (reader.Buffered() > host::kChannelHeaderSize + qsizetype(host::kMaxChannelPayload))
            std::abort();
    }
    return 0;
}

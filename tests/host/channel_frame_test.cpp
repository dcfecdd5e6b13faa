// Channel frames: what goes out comes back whole, however the bytes arrive, and garbage is
// final.
#include "host/channel_frame.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace host;

namespace {

// Encodes frames with EncodeChannelFrame and feeds the bytes to a ChannelFrameReader, which takes
// them through Append and hands out at most one frame for each call of Next. Next answers Frame,
// NeedMore or Garbage, and the tests pin when each is due. The parameterised suites run one body
// over a table of named cases, one for sound frames and one for spoilt headers.
ChannelFrame frame(ChannelMode mode, uint32_t message, uint64_t wParam, int64_t lParam,
                   const QString& payload) {
    ChannelFrame f;
    f.Mode = mode;
    f.Message = message;
    f.WParam = wParam;
    f.LParam = lParam;
    f.Payload = payload;
    return f;
}

struct RoundTrip {
    const char* name;
    ChannelFrame frame;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

class FrameRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(FrameRoundTrip, ComesBackWholeInOneBufferAndByteByByte) {
    const QByteArray bytes = EncodeChannelFrame(GetParam().frame);
    // The payload travels as two bytes per QChar, so "KWMActivateApplication" with 22 characters
    // adds 44 bytes. A character outside the basic plane counts as two QChars and so takes four
    // bytes.
    ASSERT_EQ(bytes.size(), kChannelHeaderSize + GetParam().frame.Payload.size() * 2);
    auto check = [&](const ChannelFrame& got) {
        const ChannelFrame& want = GetParam().frame;
        EXPECT_EQ(got.Mode, want.Mode);
        EXPECT_EQ(got.Message, want.Message);
        EXPECT_EQ(got.WParam, want.WParam);
        EXPECT_EQ(got.LParam, want.LParam);
        EXPECT_EQ(got.Payload, want.Payload);
    };
    ChannelFrameReader whole;
    whole.Append(bytes.constData(), bytes.size());
    ChannelFrame got;
    ASSERT_EQ(whole.Next(got), ChannelFrameReader::Result::Frame);
    check(got);
    // The frame must have left the buffer, or Next would return it twice.
    EXPECT_EQ(whole.Next(got), ChannelFrameReader::Result::NeedMore);

    ChannelFrameReader trickle;
    // Stops one byte short of the end: each incomplete prefix must ask for more, and only the last
    // byte completes the frame.
    for (qsizetype i = 0; i < bytes.size() - 1; ++i) {
        trickle.Append(bytes.constData() + i, 1);
        ASSERT_EQ(trickle.Next(got), ChannelFrameReader::Result::NeedMore) << "at byte " << i;
    }
    trickle.Append(bytes.constData() + bytes.size() - 1, 1);
    ASSERT_EQ(trickle.Next(got), ChannelFrameReader::Result::Frame);
    check(got);
}

// The largest payload has half as many characters as the cap has bytes, so it fills the cap
// exactly. Its extreme WParam and LParam would expose any narrowing to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Channel, FrameRoundTrip,
    ::testing::Values(
        RoundTrip{"send_activation",
                  frame(ChannelMode::Send, 0xC001, 2, 0, "KWMActivateApplication")},
        RoundTrip{"post_open_with_negative_lparam",
                  frame(ChannelMode::Post, 0xC001, 1, -7, "KWMActivateApplication")},
        RoundTrip{"copydata_without_text", frame(ChannelMode::Send, WM_COPYDATA, 0, 1, QString())},
        RoundTrip{"copydata_with_non_latin_text",
                  frame(ChannelMode::Send, WM_COPYDATA, 42, 1,
                        QString::fromUtf8("Fotos \xC3\xBC \xF0\x9F\x93\xB7"))},
        RoundTrip{"largest_payload", frame(ChannelMode::Send, WM_COPYDATA, UINT64_MAX, INT64_MIN,
                                           QString(kMaxChannelPayload / 2, u'x'))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelFrames, SeveralFramesInOneBufferComeOutInOrder) {
    QByteArray bytes = EncodeChannelFrame(frame(ChannelMode::Post, 1, 1, 1, "a")) +
                       EncodeChannelFrame(frame(ChannelMode::Send, 2, 2, 2, "bb"));
    ChannelFrameReader reader;
    reader.Append(bytes.constData(), bytes.size());
    ChannelFrame got;
    ASSERT_EQ(reader.Next(got), ChannelFrameReader::Result::Frame);
    EXPECT_EQ(got.Payload, "a");
    // No Append in between: the second frame comes from the bytes left over by the first.
    ASSERT_EQ(reader.Next(got), ChannelFrameReader::Result::Frame);
    EXPECT_EQ(got.Payload, "bb");
    EXPECT_EQ(reader.Next(got), ChannelFrameReader::Result::NeedMore);
    EXPECT_EQ(reader.Buffered(), 0);
}

TEST(ChannelFrames, TheEncoderNeverWritesMoreThanTheCap) {
    // This many characters would need twice the cap in bytes, so the encoder has to cut the text.
    const QByteArray bytes = EncodeChannelFrame(
        frame(ChannelMode::Send, WM_COPYDATA, 0, 1, QString(kMaxChannelPayload, u'y')));
    EXPECT_EQ(bytes.size(), kChannelHeaderSize + qsizetype(kMaxChannelPayload));
}

struct Garbage {
    const char* name;
    int offset;     // where the header is spoilt
    uint32_t value; // the 32-bit value written there
};
void PrintTo(const Garbage& c, std::ostream* os) {
    *os << c.name;
}

class GarbageFrames : public ::testing::TestWithParam<Garbage> {};

TEST_P(GarbageFrames, AreFinalAndDropTheBuffer) {
    QByteArray bytes = EncodeChannelFrame(frame(ChannelMode::Send, WM_COPYDATA, 0, 1, "ok"));
    // Overwrites four header bytes in place; the rest of the frame stays sound, so the spoilt
    // field alone causes the refusal.
    qToLittleEndian(GetParam().value, bytes.data() + GetParam().offset);
    ChannelFrameReader reader;
    reader.Append(bytes.constData(), bytes.size());
    ChannelFrame got;
    EXPECT_EQ(reader.Next(got), ChannelFrameReader::Result::Garbage);
    EXPECT_EQ(reader.Buffered(), 0);
    // Nothing after garbage is ever read again, even a sound frame.
    const QByteArray sound = EncodeChannelFrame(frame(ChannelMode::Post, 1, 0, 0, "x"));
    reader.Append(sound.constData(), sound.size());
    EXPECT_EQ(reader.Next(got), ChannelFrameReader::Result::Garbage);
    EXPECT_EQ(reader.Buffered(), 0);
}

// The header has its magic at offset 0, the mode at 4 and the payload length at 28. Length 3 fails
// because characters take two bytes. The cap plus 2 is even, so only the cap check can refuse it.
// The huge length must be garbage at once, not a NeedMore that waits for bytes that never come.
INSTANTIATE_TEST_SUITE_P(
    Channel, GarbageFrames,
    ::testing::Values(Garbage{"wrong_magic", 0, 0x50545448}, Garbage{"unknown_mode", 4, 2},
                      Garbage{"odd_length", 28, 3},
                      Garbage{"length_over_the_cap", 28, kMaxChannelPayload + 2},
                      Garbage{"huge_length", 28, 0xFFFFFFFE}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Text over streams, the raw string stream, the field record, the bit routines and the
// ANSI codec.
#include "core/text/ansi_codec.h"
#include "core/text/bit_bytes.h"
#include "core/text/str_fields.h"
#include "core/text/stream_text.h"
#include "host/exceptions.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

class RawStream : public ::testing::Test {
protected:
    // The stream is held by a raw pointer, so it is freed here. GoogleTest builds a new fixture
    // for each test, so each one starts with the ten digits, where a byte's value is also its
    // offset.
    void TearDown() override { stream_->Free(); }
    TXRawStringStream* stream_ = host::Construct<TXRawStringStream>(QByteArray("0123456789"));
};

TEST_F(RawStream, SeekFromTheEndCountsBackAndWriteCutsTheRest) {
    // A positive offset from the end counts backwards: 10 - 3 = 7. Writing two bytes there ends
    // the data at 9, so the old last byte is gone.
    EXPECT_EQ(stream_->Seek(3, host::SeekOrigin::End), 7);
    stream_->WriteBuffer("ab", 2);
    EXPECT_EQ(stream_->Size(), 9);
    EXPECT_EQ(stream_->Data(), "0123456ab");
    // Seeks outside the data are clamped to 0 and to the size, which is 9 after the write.
    EXPECT_EQ(stream_->Seek(-5, host::SeekOrigin::Beginning), 0);
    EXPECT_EQ(stream_->Seek(50, host::SeekOrigin::Current), 9);
}

TEST_F(RawStream, ReadCopiesWhatIsThereAndSetSizeLowersThePosition) {
    stream_->SetPosition(8);
    char buffer[4] = {};
    EXPECT_EQ(stream_->Read(buffer, 4), 2);
    // The read left the position at 10, beyond the new size, so it must drop to 5.
    stream_->SetSize(5);
    EXPECT_EQ(stream_->Position(), 5);
    stream_->Clear();
    EXPECT_EQ(stream_->Size(), 0);
    EXPECT_EQ(stream_->Position(), 0);
}

TEST_F(RawStream, StreamTextReadsCountsAndNeverRaises) {
    stream_->SetPosition(2);
    EXPECT_EQ(ReadStreamText(stream_, 3), "234");
    // A count of -1 means the rest of the stream, here from position 5, where the previous read
    // stopped.
    EXPECT_EQ(ReadStreamText(stream_, -1), "56789");
    stream_->SetPosition(8);
    // Two bytes are left but five are asked for, so the result is empty and the position stays at
    // 8. The "89" read below depends on that.
    EXPECT_EQ(ReadStreamText(stream_, 5), ""); // short stream
    EXPECT_EQ(ReadStreamText(stream_, 0), "");
    EXPECT_EQ(ReadStreamUTF8(stream_, -1), "89");
    EXPECT_EQ(ReadStreamUTF8(stream_, -2), "");
    stream_->SetPosition(8);
    // The UTF-8 reader raises on a short stream, where ReadStreamText returns an empty text.
    EXPECT_THROW(ReadStreamUTF8(stream_, 3), host::EReadError);
    stream_->SetPosition(10);
    WriteStreamRaw(stream_, "xy");
    EXPECT_EQ(stream_->Data(), "0123456789xy");
}

TEST(StrFields, SplitsJoinsAndGrows) {
    TXStrFields f;
    f.Split("a||b|", "|");
    EXPECT_EQ(f.Fields, TXStringArray({"a", "", "b", ""}));
    EXPECT_EQ(f.Join(";"), "a;;b;");
    f.Split("a::b", "::");
    EXPECT_EQ(f.Fields, TXStringArray({"a", "b"}));
    // Empty text gives no fields at all, not a single empty one.
    f.Split("", "|");
    EXPECT_TRUE(f.Fields.isEmpty());
    EXPECT_EQ(f.Join("|"), "");
    f.SetField(-1, "x");
    EXPECT_TRUE(f.Fields.isEmpty());
    // Setting an index past the end grows the array and fills the gap with empty texts; a negative
    // index is ignored.
    f.SetField(2, "c");
    EXPECT_EQ(f.Fields, TXStringArray({"", "", "c"}));
    EXPECT_EQ(StringArrayItem(f.Fields, 2), "c");
    EXPECT_EQ(StringArrayItem(f.Fields, 3), "");
    EXPECT_EQ(StringArrayItem(f.Fields, -1), "");
    ClearStringArray(f.Fields);
    EXPECT_TRUE(f.Fields.isEmpty());
}

TEST(BitBytes, ReadsPackedTwelveBitEntries) {
    const unsigned char group[] = {0x01, 0x23, 0x45};
    // Two entries share three bytes. With false, the low half of the second byte goes above the
    // first: 0x3 and 0x01 give 0x301. With true, the third byte goes above the high half of the
    // second: 0x45 and 0x2 give 0x452.
    EXPECT_EQ(ReadUInt12(group, false), 0x301);
    EXPECT_EQ(ReadUInt12(group, true), 0x452);
}

TEST(BitBytes, BitArraysIgnoreIndexesOutsideTheData) {
    unsigned char buffer[2] = {0, 0};
    // Bits count from the lowest bit of byte 0, so bit 9 is bit 1 of byte 1, mask 0x02.
    SetByteArrayBit(buffer, 2, 9, true);
    SetByteArrayBit(buffer, 2, 16, true);
    SetByteArrayBit(buffer, 2, -1, true);
    EXPECT_EQ(buffer[1], 0x02);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(GetByteArrayBit(buffer, 2, 9));
    EXPECT_FALSE(GetByteArrayBit(buffer, 2, 16));
    // The 1 is the index of the last byte to copy, not a count, so both bytes arrive and bit 9 can
    // be read.
    const QByteArray bytes = BufferToBytes(buffer, 1);
    EXPECT_TRUE(GetBytesBit(bytes, 9));
    EXPECT_EQ(HighestSetBit(bytes), 9);
    EXPECT_EQ(HighestSetBit(QByteArray(3, '\0')), -1);
    EXPECT_EQ(HighestSetBit(QByteArray()), -1);
    SetByteArrayBit(buffer, 2, 9, false);
    EXPECT_EQ(buffer[1], 0);
}

TEST(BitBytes, ThirtyTwoBitSets) {
    EXPECT_EQ(SetBit32(0, 31, true), 0x80000000u);
    EXPECT_EQ(SetBit32(0xFF, 0, false), 0xFEu);
    EXPECT_EQ(SetBit32(5, 32, true), 5u);
    // Bits 0 and 3 give 1 + 8 = 9; 40 and -2 lie outside the word and are skipped.
    EXPECT_EQ(SetBitList32(0, {0, 3, 40, -2}, true), 9u);
    EXPECT_TRUE(TestBit32(8, 3));
    EXPECT_FALSE(TestBit32(0xFFFFFFFF, 32));
    TXByteArrays list;
    AppendByteArray("abc", 1, list);
    // The number is a last index here too, so -1 appends an empty entry instead of nothing.
    AppendByteArray("abc", -1, list);
    EXPECT_EQ(list, TXByteArrays({"ab", ""}));
}

TEST(AnsiCodec, EveryByteRoundTripsAndTheHighRangeIsWindows1252) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = AnsiToText(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Windows-1252 assigns no character to 0x81. Mapping it to the control character of the same
    // number keeps the round trip lossless.
    EXPECT_EQ(text[0x81], QChar(0x0081));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    EXPECT_EQ(TextToAnsi(text), all);
    // A character without a byte in the code page becomes a question mark.
    EXPECT_EQ(TextToAnsi(QStringLiteral("\u20ac\u4e2d")), QByteArray("\x80?"));
}

} // namespace

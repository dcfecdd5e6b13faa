// The digit code: its alphabet, number digits, byte groups that round-trip any bytes, the
// pass-through and skip sets, and the reordering of ends.
#include "core/text/radix_codec.h"
#include "core/text/stream_text.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Thirty-six different characters, all from 0-9 and A-Z, can only be a reordering of that set.
// Apart from the leading zero the order is left open, so other tests look digits up in
// kRadixAlphabet and do not spell them out.
TEST(RadixCodec, AlphabetHoldsEveryDigitOnceWithZeroFirst) {
    const QByteArray alphabet(kRadixAlphabet);
    ASSERT_EQ(alphabet.size(), 36);
    EXPECT_EQ(alphabet[0], '0');
    QSet<char> seen(alphabet.begin(), alphabet.end());
    EXPECT_EQ(seen.size(), 36);
    for (char c : alphabet)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
}

TEST(RadixCodec, NumbersWriteAndReadBack) {
    EXPECT_EQ(IntToRadixStrA(0, 36), "0");
    EXPECT_EQ(IntToRadixStrA(0, 36, 3), "000");
    // Padding uses the zero digit on the left.
    EXPECT_EQ(IntToRadixStrA(1, 2, 4), QByteArray("000") + kRadixAlphabet[1]);
    // The width of 12 is a minimum: 4294967295 needs 32 digits in base 2 and still has to come
    // back whole.
    for (quint32 v : {1u, 35u, 36u, 1295u, 4294967295u})
        for (int base : {2, 8, 10, 16, 25, 36})
            EXPECT_EQ(RadixStrToIntA(IntToRadixStrA(v, base, 12), base), v)
                << v << " base " << base;
    // 1295 is 35 * 36 + 35, the largest number with two digits in base 36.
    EXPECT_EQ(IntToRadixStr(1295, 36), QString::fromLatin1(QByteArray(2, kRadixAlphabet[35])));
    // Base 1 cannot express numbers, and the result is an empty string.
    EXPECT_EQ(IntToRadixStrA(5, 1), "");
    // A foreign character weighs -1: "?0" in base 10 is -10.
    EXPECT_EQ(RadixStrToIntA("?0", 10), quint32(-10));
}

TEST(RadixCodec, DigitsPerByteFollowTheBase) {
    EXPECT_EQ(RadixDigitsPerByte(2), 16);
    EXPECT_EQ(RadixDigitsPerByte(8), 4);
    EXPECT_EQ(RadixDigitsPerByte(10), 4);
    // Two digits of base 15 reach only 225 values, too few for the 256 of a byte; base 16 just
    // reaches them. The count is not always the smallest possible: base 8 uses 4 although 3 digits
    // hold 512 values.
    EXPECT_EQ(RadixDigitsPerByte(15), 3);
    EXPECT_EQ(RadixDigitsPerByte(16), 2);
    EXPECT_EQ(RadixDigitsPerByte(36), 2);
    EXPECT_EQ(RadixDigitsPerByte(0), 0);
}

class RadixRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RadixRoundTrip, EveryByteAndTextComesBack) {
    const int base = GetParam();
    // All 256 values, including the zero byte, which must not end the text early.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(DecodeRadixA(EncodeRadixA(all, base), base), all);
    const QByteArray text = QStringLiteral("Gr\u00fc\u00dfe").toUtf8();
    EXPECT_EQ(QString::fromUtf8(DecodeRadixA(EncodeRadixA(text, base), base)),
              QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_EQ(EncodeRadixA(QByteArray(), base), "");
    EXPECT_EQ(DecodeRadixA(QByteArray(), base), "");
}

INSTANTIATE_TEST_SUITE_P(Bases, RadixRoundTrip, ::testing::Values(2, 3, 8, 10, 15, 16, 25, 36),
                         [](const auto& info) { return "Base" + std::to_string(info.param); });

TEST(RadixCodec, ShortLastGroupStillDecodes) {
    const QByteArray encoded = EncodeRadixA("AB", 36);
    // Three digits are one full group and a lone digit, and the lone digit becomes a byte with its
    // own value.
    EXPECT_EQ(DecodeRadixA(encoded.left(3), 36),
              QByteArray("A") + char(RadixStrToIntA(encoded.mid(2, 1), 36)));
    EXPECT_EQ(DecodeOctalA(EncodeRadixA("www", 8)), "www");
}

TEST(RadixCodec, Utf8DecoderCopiesPassThroughCharactersAndJoinsCodeUnits) {
    // Code units above 255 do not fit two digits of base 16; base 10 groups of four hold
    // values up to 9999.
    const QByteArray text = IntToRadixStrA(0x47, 10, 4) + " -" + IntToRadixStrA(0xFC, 10, 4) + "." +
                            IntToRadixStrA(0x20AC, 10, 4);
    EXPECT_EQ(QString::fromUtf8(DecodeRadixUTF8A(text, 10)), QStringLiteral("G -\u00fc.\u20ac"));
}

TEST(RadixCodec, StreamDecoderSkipsLineBreaks) {
    const QByteArray encoded = EncodeRadixA("hello", 36);
    // Five bytes give ten digits, two for each byte, so both breaks fall between groups.
    QByteArray wrapped = encoded.left(4) + "\r\n" + encoded.mid(4, 4) + " \t" + encoded.mid(8);
    TXRawStringStream* stream = host::Construct<TXRawStringStream>();
    DecodeRadixToStream(wrapped, stream, 36);
    EXPECT_EQ(stream->Data(), "hello");
    stream->Free();
}

TEST(RadixCodec, DecimalTripletsAreCharacterCodes) {
    EXPECT_EQ(DecodeDecimalTriplets("072105252"), QStringLiteral("Hi\u00fc"));
    // The trailing "10" is not a full triplet and is dropped.
    EXPECT_EQ(DecodeDecimalTriplets("07210"), "H");
}

TEST(InterleaveEnds, ReordersAndRestores) {
    // Characters are taken in turn from the front and the back: a, e, b, d, and last the middle c.
    EXPECT_EQ(InterleaveEndsA("abcde"), "aebdc");
    EXPECT_EQ(DeinterleaveEndsA("aebdc"), "abcde");
    // Covers lengths with no pair to swap as well as an even length, which has no middle
    // character.
    for (const QByteArray& s :
         {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abcd")})
        EXPECT_EQ(DeinterleaveEndsA(InterleaveEndsA(s)), s);
}

} // namespace

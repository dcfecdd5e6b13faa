// CRC-32, raw and compressed sections with their checks, and the bounded reads.
#include "core/container/crc32.h"
#include "core/container/safe_reads.h"
#include "core/container/sections.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"
#include "host/stream.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace XCore;

namespace {

// The fixed seed makes the bytes the same on each run, so a failing case can be repeated. Masking
// to six bits leaves 64 values, so an entropy coder can bring 8 bits down to about 6.
QByteArray randomBytes(qsizetype size, uint32_t seed) {
    std::mt19937 gen(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(gen() & 0x3F); // compressible, yet not trivially so
    return bytes;
}

// Tests run one after another on one thread, so an error recorded by one would still be there for
// the next. Resetting on both sides lets a test assert code 0 without regard to what ran before
// it.
class Sections : public ::testing::Test {
protected:
    void SetUp() override {
        StartupErrorRegistry();
        ClearThreadError();
    }
    void TearDown() override { StartupErrorRegistry(); }
};

// A stream whose reads raise once the position reaches FailAt.
// Reads past FailAt fail with the given code recorded, as a volume reports a bad sector
// (44) or a medium that is gone (11).
class FailingStream : public host::MemoryStream {
public:
    FailingStream(QByteArray data, qint64 failAt, int32_t code = xecRead)
        : MemoryStream(std::move(data)), failAt_(failAt), code_(code) {}
    qint64 Read(void* buffer, qint64 count) override {
        // The end of the request is compared, not its start: with failAt 50, a read of 50 bytes
        // from 0 passes and one of 51 raises. A read that crosses the limit delivers no bytes at
        // all and does not move the position.
        if (Position() + count > failAt_) {
            // The code has to be recorded before the throw, because whoever catches the exception
            // looks for the cause in the thread error.
            SetThreadError(code_);
            throw host::EReadError(QStringLiteral("bad sector"));
        }
        return MemoryStream::Read(buffer, count);
    }

private:
    qint64 failAt_;
    int32_t code_;
};

// A stream that cannot tell its size, as a device that went away.
class SizelessStream : public host::MemoryStream {
public:
    using MemoryStream::MemoryStream;
    // Only the size query raises; the bytes themselves stay readable. That separates a failure to
    // learn the length from a failure to read.
    qint64 GetSize() override { throw host::EStreamError(QStringLiteral("no size")); }
};

} // namespace

TEST_F(Sections, CRCOfKnownVectorsBuffersStreamsAndRanges) {
    const QByteArray check("123456789");
    // Starts at 1 to show that the variable is output only: were it used as a running value, the
    // result would not be the standard check value of CRC-32 for these nine digits.
    uint32_t crc = 1;
    ASSERT_TRUE(CRC32OfBuffer(crc, check.constData(), uint32_t(check.size())));
    EXPECT_EQ(crc, 0xCBF43926u);
    // A null pointer is accepted with a length of zero, and the result overwrites the CRC of the
    // previous call with 0.
    ASSERT_TRUE(CRC32OfBuffer(crc, nullptr, 0));
    EXPECT_EQ(crc, 0u);

    host::MemoryStream empty;
    ASSERT_TRUE(CRC32OfStream(crc, &empty));
    EXPECT_EQ(crc, 0u);

    host::MemoryStream framed(QByteArray("xx") + check + QByteArray("yy"));
    // Skips the two leading bytes and covers the nine digits, so the stream is left at 2 + 9 = 11,
    // just before "yy".
    ASSERT_TRUE(CRC32OfStreamRange(crc, &framed, 2, 9));
    EXPECT_EQ(crc, 0xCBF43926u);
    EXPECT_EQ(framed.Position(), 11);

    // A range that runs past the end covers the bytes up to the end.
    host::MemoryStream tail(QByteArray("ab") + check);
    // The stream holds 11 bytes, so only 9 of the 1000 requested remain after offset 2. The call
    // still succeeds, unlike a section read, which refuses such a range.
    ASSERT_TRUE(CRC32OfStreamRange(crc, &tail, 2, 1000));
    EXPECT_EQ(crc, 0xCBF43926u);
}

TEST_F(Sections, ChecksRecordMismatchAndASuccessClearsAnEarlierError) {
    const QByteArray data("123456789");
    // Plants an error first, so that the 0 expected below can only come from the successful check
    // resetting it.
    SetThreadError(xecRead);
    EXPECT_TRUE(CheckBufferCRC32(0xCBF43926u, data.constData(), uint32_t(data.size())));
    EXPECT_EQ(GetThreadErrorCode(), 0);
    EXPECT_FALSE(CheckBufferCRC32(0x12345678u, data.constData(), uint32_t(data.size())));
    EXPECT_EQ(GetThreadErrorCode(), xecChecksumMismatch);
    host::MemoryStream stream(data);
    // The last argument turns the failure into an exception. The expected CRC of 1 cannot match
    // these digits.
    EXPECT_THROW(CheckStreamCRC32(1, &stream, true), EXError);
}

TEST_F(Sections, ReadFaultGivesCRCZeroAndCode40) {
    // The data is 100 bytes long and reading fails beyond 50. The stream records xecRead, yet the
    // code expected at the end is xecChecksumUnavailable: the CRC function replaces the cause with
    // its own code, and sets the 7 in crc to 0.
    FailingStream stream(QByteArray(100, 'a'), 50);
    uint32_t crc = 7;
    EXPECT_FALSE(CRC32OfStream(crc, &stream));
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(GetThreadErrorCode(), xecChecksumUnavailable);
}

TEST_F(Sections, UnknownSizeGivesCRCZeroAndCode40) {
    SizelessStream stream(QByteArray(100, 'a'));
    uint32_t crc = 7;
    EXPECT_FALSE(CRC32OfStream(crc, &stream));
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(GetThreadErrorCode(), xecChecksumUnavailable);
    // With the raising flag set, the same failure arrives as EXError instead of a false result.
    EXPECT_THROW(CRC32OfStream(crc, &stream, true), EXError);
}

struct RoundTripCase {
    const char* name;
    // 0 stores the bytes as they are; the other levels used here produce a zlib stream.
    uint8_t level;
    qsizetype size;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface is used because Sections already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class SectionRoundTrip : public Sections, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SectionRoundTrip, CheckedStreamSectionComesBackAndInflatesWithPlainZlib) {
    const RoundTripCase& c = GetParam();
    const QByteArray plain = randomBytes(c.size, uint32_t(c.size));
    host::MemoryStream source(plain);
    host::MemoryStream dest(QByteArray("prefix"));
    // Moves behind the six existing bytes, since the section is written where the stream stands.
    // The offset reported must then be 6 and the prefix must survive.
    dest.Seek(0, host::SeekOrigin::End);
    uint32_t crc = 0;
    // Starts from impossible values, so an output that the call leaves unset is noticed.
    int64_t offset = -1, stored = -1;
    ASSERT_TRUE(WriteStreamSectionCRC(&dest, crc, offset, stored, &source, 0, c.size, c.level,
                                      nullptr, false));
    EXPECT_EQ(offset, 6);
    EXPECT_EQ(dest.Size(), 6 + stored);
    uint32_t expected = 0;
    // The CRC covers the plain bytes, not the stored ones, so it is the same at every level.
    CRC32OfBuffer(expected, plain.constData(), uint32_t(plain.size()));
    EXPECT_EQ(crc, expected);

    const QByteArray storedBytes = dest.Data().mid(6);
    // Empty input stores nothing even at a compressing level, not even a zlib header, so it is
    // compared like a raw section.
    if (c.level == 0 || c.size == 0) {
        EXPECT_EQ(storedBytes, plain);
    } else {
        ASSERT_GE(storedBytes.size(), 2);
        EXPECT_EQ(uint8_t(storedBytes[0]), 0x78); // zlib header, window bits 15
        QByteArray inflated(plain.size(), '\0');
        // uncompress takes the capacity of the buffer in this variable and returns the length
        // written. The capacity is the exact plain size, so output that is any longer gives
        // Z_BUF_ERROR.
        uLongf length = uLongf(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                             reinterpret_cast<const Bytef*>(storedBytes.constData()),
                             uLong(storedBytes.size())),
                  Z_OK);
        EXPECT_EQ(inflated, plain);
    }

    host::MemoryStream back;
    // Here the length is the stored one and the CRC the plain one. The decompress flag has to
    // agree with the level the section was written with, as the caller passes it in.
    ASSERT_TRUE(
        ReadStreamSectionCheckCRC(&dest, crc, &back, offset, stored, c.level != 0, nullptr, false));
    EXPECT_EQ(back.Data(), plain);
    EXPECT_EQ(GetThreadErrorCode(), 0);
}

// The sizes cover nothing, a single byte, one byte over 64 KiB and a full mebibyte. The lambda
// turns each name into a part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndSizes, SectionRoundTrip,
    ::testing::Values(RoundTripCase{"raw_empty", 0, 0}, RoundTripCase{"raw_one", 0, 1},
                      RoundTripCase{"raw_block_and_one", 0, 65537},
                      RoundTripCase{"raw_mebibyte", 0, 1 << 20}, RoundTripCase{"fastest_one", 1, 1},
                      RoundTripCase{"default_empty", 2, 0}, RoundTripCase{"default_one", 2, 1},
                      RoundTripCase{"default_block_and_one", 2, 65537},
                      RoundTripCase{"default_mebibyte", 2, 1 << 20},
                      RoundTripCase{"max_mebibyte", 3, 1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sections, CompressedBufferReadWithoutDecompressGivesStoredBytesAndCode41) {
    const QByteArray plain = randomBytes(5000, 3);
    host::MemoryStream dest;
    uint32_t crc = 0;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(WriteSectionCRC(&dest, crc, offset, stored, plain.constData(),
                                int32_t(plain.size()), 2, nullptr, false));
    QByteArray back(plain.size(), '\0');
    // For a buffer read with decompression the length is the plain size, 5000 here, whereas the
    // stream variant takes the stored size.
    EXPECT_TRUE(
        ReadSectionCheckCRC(&dest, crc, back.data(), offset, plain.size(), true, nullptr, false));
    EXPECT_EQ(back, plain);

    QByteArray raw(stored, '\0');
    // Without decompression the length is the stored size. The CRC was taken over the plain bytes,
    // so the check fails, but the buffer has been filled with the stored bytes by then.
    EXPECT_FALSE(
        ReadSectionCheckCRC(&dest, crc, raw.data(), offset, stored, false, nullptr, false));
    EXPECT_EQ(GetThreadErrorCode(), xecChecksumMismatch);
    EXPECT_EQ(raw, dest.Data());
}

TEST_F(Sections, CorruptShortAndOversizedSectionsFailWithoutCrashing) {
    const QByteArray plain = randomBytes(100000, 4);
    host::MemoryStream dest;
    uint32_t crc = 0;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(WriteSectionCRC(&dest, crc, offset, stored, plain.constData(),
                                int32_t(plain.size()), 2, nullptr, false));
    host::MemoryStream back;

    // Works on a copy, because the checks further down need the section in dest intact.
    host::MemoryStream flipped(dest.Data());
    flipped.Memory()[stored / 2] ^= 0x5A;
    EXPECT_FALSE(ReadStreamSectionCheckCRC(&flipped, crc, &back, 0, stored, true, nullptr, false));
    // Both codes are right: the changed byte may break the deflate stream, which is a read error,
    // or still decode to other bytes, which only a checksum notices.
    EXPECT_TRUE(GetThreadErrorCode() == xecRead || GetThreadErrorCode() == xecChecksumMismatch);

    // A raw section longer than what the stream holds reads nothing.
    EXPECT_FALSE(ReadStreamSection(&dest, &back, false, 10, stored, nullptr, false));
    // Starting at 10 with the full stored length, the range ends ten bytes past the end of the
    // stream.
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    EXPECT_EQ(back.Size(), 0);
    EXPECT_FALSE(ReadStreamSection(&dest, &back, false, 0, int64_t(1) << 40, nullptr, false));

    // Decompression stops at the limit.
    EXPECT_FALSE(ReadStreamSection(&dest, &back, true, 0, stored, nullptr, false, 65536));
    // The section inflates to 100000 bytes, more than the 65536 allowed, so the read fails
    // although the data is intact.
    EXPECT_EQ(GetThreadErrorCode(), xecRead);

    EXPECT_THROW(ReadStreamSection(&dest, &back, false, 0, int64_t(1) << 40, nullptr, true),
                 EXError);
}

TEST_F(Sections, ReusedDestinationIsTruncatedBeforeTheSection) {
    const QByteArray plain("short");
    host::MemoryStream dest;
    uint32_t crc = 0;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(WriteSectionCRC(&dest, crc, offset, stored, plain.constData(),
                                int32_t(plain.size()), 2, nullptr, false));
    // The section yields five bytes; without truncation 995 of the old ones would follow them.
    host::MemoryStream reused(QByteArray(1000, 'z'));
    ASSERT_TRUE(
        ReadStreamSectionCheckCRC(&dest, crc, &reused, offset, stored, true, nullptr, false));
    EXPECT_EQ(reused.Data(), plain);
}

TEST_F(Sections, EmptySectionsWriteNothingAndReadBackEmpty) {
    host::MemoryStream source, dest;
    // The nines must be overwritten: an empty section has CRC 0 and stored length 0.
    uint32_t crc = 9;
    int64_t offset = 0, stored = 9;
    ASSERT_TRUE(
        WriteStreamSectionCRC(&dest, crc, offset, stored, &source, 0, 0, 2, nullptr, false));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(dest.Size(), 0);
    host::MemoryStream back;
    // Decompression is asked for, yet with zero stored bytes there is no zlib header to expect,
    // and the CRC of nothing matches the 0 passed in.
    EXPECT_TRUE(ReadStreamSectionCheckCRC(&dest, 0, &back, 0, 0, true, nullptr, false));
    QString text = QStringLiteral("old");
    EXPECT_TRUE(ReadStringSection(&dest, text, 0, 0, false, nullptr, false));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(Sections, StringSectionsAreUtf8RawAndSingleByteCompressed) {
    const QString text = QStringLiteral("Grüße");
    host::MemoryStream raw(text.toUtf8());
    QString back;
    ASSERT_TRUE(ReadWholeStringSection(&raw, back, false, nullptr, false));
    EXPECT_EQ(back, text);
    // A section that runs past the end of the stream is refused and leaves no text.
    EXPECT_FALSE(ReadStringSection(&raw, back, 2, 100, false, nullptr, false));
    // The previous read left "Grüße" in back, so a refused read has to clear it. The stream holds
    // seven bytes, as ü and ß take two each in UTF-8.
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(GetThreadErrorCode(), xecRead);

    // The literal is split because a hex escape takes as many hex digits as follow: "\xdfe" would
    // be read as one character.
    const QByteArray single("Gr\xfc\xdf"
                            "e");
    host::MemoryStream packed;
    uint32_t crc = 0;
    int64_t offset = 0, stored = 0;
    ASSERT_TRUE(WriteSectionCRC(&packed, crc, offset, stored, single.constData(),
                                int32_t(single.size()), 2, nullptr, false));
    ASSERT_TRUE(ReadStringSection(&packed, back, offset, stored, true, nullptr, false));
    EXPECT_EQ(back, text);
}

struct BoundedCase {
    const char* name;
    int64_t position; // where the stream stands, or the position argument
    int64_t count;
    bool accepted;
};
void PrintTo(const BoundedCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundedReads : public Sections, public ::testing::WithParamInterface<BoundedCase> {};

// A read is accepted when position plus count does not exceed the ten bytes: 6 + 4 = 10 passes, 7
// + 4 = 11 is refused.
TEST_P(BoundedReads, RefuseOnlyPastTheEnd) {
    const BoundedCase& c = GetParam();
    host::MemoryStream stream(QByteArray("0123456789"));
    QByteArray buffer(int(std::max<int64_t>(c.count, 1)), '\0');
    stream.SetPosition(c.position);
    EXPECT_EQ(SafeRead(&stream, buffer.data(), c.count), c.accepted);
    if (c.count == 1) {
        uint8_t byte = 0;
        // The read above may have moved the stream, so it is put back before the single-byte
        // variant.
        stream.SetPosition(c.position);
        EXPECT_EQ(SafeReadByte(&stream, byte), c.accepted);
        EXPECT_EQ(SafeReadByteAt(&stream, byte, c.position), c.accepted);
        if (c.accepted) {
            // Each byte of the stream is the digit of its own position, so the value shows where
            // it was read from.
            EXPECT_EQ(byte, uint8_t('0' + c.position));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, BoundedReads,
                         ::testing::Values(BoundedCase{"last_four", 6, 4, true},
                                           BoundedCase{"one_past", 7, 4, false},
                                           BoundedCase{"last_byte", 9, 1, true},
                                           BoundedCase{"at_size", 10, 1, false},
                                           BoundedCase{"first_byte", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sections, AcceptedReadThatFailsGivesZerosAndFollowsThePolicy) {
    FailingStream stream(QByteArray(100, 'a'), 50);
    QByteArray buffer(8, 'x');
    // True means that the range was accepted, not that the bytes were read: 60 lies below the size
    // of 100, the read then raises, and the buffer comes back zeroed.
    EXPECT_TRUE(SafeReadAt(&stream, buffer.data(), 8, 60));
    EXPECT_EQ(buffer, QByteArray(8, '\0'));
    // SafeReadAt accepts a start below the size even when Count runs past it.
    QByteArray tail(8, 'x');
    host::MemoryStream shortStream(QByteArray(4, 'b'));
    EXPECT_TRUE(SafeReadAt(&shortStream, tail.data(), 8, 0));
    // Even the four bytes that exist are not delivered; a short read counts as a failed one and
    // zeroes the whole buffer.
    EXPECT_EQ(tail, QByteArray(8, '\0'));
    // Seeking needs a byte to stand on, so the size itself is refused and 99, the last byte, is
    // accepted.
    EXPECT_FALSE(SafeSeek(&stream, 100));
    EXPECT_TRUE(SafeSeek(&stream, 99));

    // Codes listed in the policy are raised from a failed read; others still end in zeros and a
    // true result.
    SetThreadErrorPolicy(TXErrorPolicy::Of({11}));
    ClearThreadError();
    EXPECT_TRUE(SafeReadAt(&stream, buffer.data(), 8, 60)); // a bad sector is not in the policy
    FailingStream gone(QByteArray(100, 'a'), 50, xecDeviceNotReady);
    EXPECT_THROW(SafeReadAt(&gone, buffer.data(), 8, 60), EXError);
    // Empties the policy, so that later reads on this thread do not raise because of this test.
    SetThreadErrorPolicy({});
}

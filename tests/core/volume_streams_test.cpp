// Streams over files and extents: the forwarding wrapper, windows over a stream, the
// logical stream over an extent list, and the buffered file stream, checked against dd.
#include "core/errors/thread_errors.h"
#include "core/volume/block_stream.h"
#include "core/volume/buf_stream.h"
#include "core/volume/sub_stream.h"
#include "host/owned.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace XCore;

namespace {

using host::Owned;

QByteArray patterned(int size, uint32_t seed) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator rng(seed);
    // fillRange counts 32-bit words, so size / 4 rounds down and up to three tail bytes stay
    // unset; the loop below gives them their own index. With size 10 the generator covers bytes 0
    // to 7 and the loop sets 8 and 9.
    rng.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    for (int i = size / 4 * 4; i < size; ++i)
        data[i] = char(i);
    return data;
}

// The bytes dd reads from Path at Offset (Count bytes).
QByteArray ddRead(const QString& path, int64_t offset, int64_t count) {
    QProcess dd;
    // dd takes skip and count in blocks unless the two iflag words are given; with them both are
    // bytes, so an odd offset such as 511 can be asked for while bs stays large.
    dd.start(QStringLiteral("dd"),
             {QStringLiteral("if=") + path, QStringLiteral("bs=65536"),
              QStringLiteral("iflag=skip_bytes,count_bytes"), QStringLiteral("skip=%1").arg(offset),
              QStringLiteral("count=%1").arg(count), QStringLiteral("status=none")});
    dd.waitForFinished(30000);
    return dd.readAllStandardOutput();
}

QByteArray readAt(host::Stream* s, int64_t offset, int64_t count) {
    QByteArray out(int(count), '\0');
    s->Seek(offset, host::SeekOrigin::Beginning);
    out.resize(int(s->Read(out.data(), count)));
    return out;
}

class FileFixture : public ::testing::Test {
protected:
    // Errors are kept per thread and outlive a test, so the code is cleared before each one. The
    // QFile is local: it is flushed and closed when SetUp returns, before a test opens the path
    // again.
    void SetUp() override {
        ClearThreadError();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("medium.bin"));
        data = patterned(1 << 20, 7);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    Owned<TXBufFileStream> open(int32_t bufferSize) {
        return Owned<TXBufFileStream>(TXBufFileStream::CreateFromFile(
            path, host::FileMode::OpenRead, host::ShareMode::DenyWrite, bufferSize));
    }
    QTemporaryDir dir;
    QString path;
    QByteArray data;
};

} // namespace

TEST_F(FileFixture, BufferedReadsEqualDdAcrossWindowBoundaries) {
    for (int32_t bufferSize : {512, 262144}) {
        auto s = open(bufferSize);
        // The rows are chosen for the window edges: {511, 2} straddles the first 512-byte edge,
        // {262143, 3} the first 262144-byte edge, and {262100, 262200} ends at 524300, so it
        // touches three of the large windows. The last row ends exactly at the end of the file.
        const std::vector<std::pair<int64_t, int64_t>> rows = {
            {0, 1},           {511, 2},       {262143, 3},
            {262100, 262200}, {1000, 600000}, {(1 << 20) - 700, 700}};
        QRandomGenerator rng(bufferSize);
        std::vector<std::pair<int64_t, int64_t>> all = rows;
        for (int i = 0; i < 6; ++i) {
            const int64_t offset = rng.bounded(1 << 20);
            // bounded(n) gives 0 to n - 1, so adding 1 makes the count run from 1 to the bytes
            // left after offset: no random row is empty or reaches past the end.
            all.emplace_back(offset, rng.bounded(int((1 << 20) - offset)) + 1);
        }
        for (auto [offset, count] : all)
            ASSERT_EQ(readAt(s.get(), offset, count), ddRead(path, offset, count))
                << bufferSize << " " << offset << " " << count;
    }
}

TEST_F(FileFixture, ReadNearTheEndReturnsWhatIsLeftThenRecords39) {
    auto s = open(512);
    char buffer[10];
    s->Seek(s->Size() - 4, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Read(buffer, 10), 4);
    EXPECT_EQ(QByteArray(buffer, 4), data.right(4));
    // A short read is a normal result and records nothing. Only the next read, which starts at the
    // end and gets 0 bytes, records xecEndOfData.
    EXPECT_EQ(GetThreadErrorCode(), xecNone);
    EXPECT_EQ(s->Read(buffer, 10), 0);
    EXPECT_EQ(GetThreadErrorCode(), xecEndOfData);
}

TEST_F(FileFixture, FillEventReportsEveryWindowAndTheWindowIsReadableInPlace) {
    auto s = open(4096);
    struct Recorder {
        std::vector<int64_t> starts;
        void OnFill(host::Object*, int64_t start) { starts.push_back(start); }
    } recorder;
    s->SetOnFill(TXCustomBufStream::TXFillEvent(&recorder, &Recorder::OnFill));
    QByteArray all(int(s->Size()), '\0');
    // One Read of the whole file still reports each window: 1048576 / 4096 gives 256 fills, the
    // last one starting at 255 * 4096 = 1044480.
    ASSERT_EQ(s->Read(all.data(), all.size()), all.size());
    EXPECT_EQ(all, data);
    ASSERT_EQ(recorder.starts.size(), size_t(256));
    EXPECT_EQ(recorder.starts[255], 255 * 4096);

    // The window start is the offset rounded down to a multiple of the buffer size: 10000 / 4096
    // is 2, so the window is [8192, 12288) and the byte wanted is at index 1808. Size() is already
    // one past the last byte, so it is refused like -1.
    ASSERT_TRUE(s->FillWindowAt(10000));
    EXPECT_EQ(s->WindowStart(), 8192);
    EXPECT_EQ(s->WindowEnd(), 12288);
    EXPECT_EQ(s->WindowData()[10000 - 8192], uint8_t(data[10000]));
    EXPECT_FALSE(s->FillWindowAt(s->Size()));
    EXPECT_FALSE(s->FillWindowAt(-1));
}

TEST_F(FileFixture, OpenFailuresRecordTheirCodeAndRaise) {
    ClearThreadError();
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    try {
        TXBufFileStream::CreateFromFile(missing, host::FileMode::OpenRead,
                                        host::ShareMode::DenyNone, 512);
        FAIL() << "no exception";
    } catch (const EXError& e) {
        EXPECT_EQ(e.Code(), xecFileNotFound);
    }
    EXPECT_EQ(GetThreadError().Text, missing);

    ClearThreadError();
    // held must stay open until the second attempt: its DenyWrite handle is what makes the
    // Exclusive open fail with xecFileAccessDenied.
    auto held = open(512);
    auto* exclusive = [&]() -> TXBufFileStream* {
        try {
            return TXBufFileStream::CreateFromFile(path, host::FileMode::OpenRead,
                                                   host::ShareMode::Exclusive, 512);
        } catch (const EXError& e) {
            EXPECT_EQ(e.Code(), xecFileAccessDenied);
            return nullptr;
        }
    }();
    EXPECT_EQ(exclusive, nullptr);
}

TEST_F(FileFixture, WritesGoThroughTheWindowAndAppendAtTheEnd) {
    auto s = Owned<TXBufFileStream>(TXBufFileStream::CreateFromFile(
        path, host::FileMode::OpenReadWrite, host::ShareMode::Exclusive, 512));
    s->Seek(1000, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Write("abcdef", 6), 6);
    s->Seek(0, host::SeekOrigin::End);
    EXPECT_EQ(s->Write("xyz", 3), 3);
    EXPECT_EQ(s->Size(), data.size() + 3);
    // The stream is destroyed first, which ends the exclusive hold, so that dd reads the file as
    // it was left on disk.
    s.reset();
    QByteArray expected = data;
    expected.replace(1000, 6, "abcdef");
    expected += "xyz";
    EXPECT_EQ(ddRead(path, 0, expected.size()), expected);
}

namespace {

// An in-memory medium whose bytes in [BadStart, BadEnd) cannot be read; it logs every write.
class BadSectorMedium : public host::MemoryStream {
public:
    BadSectorMedium(QByteArray data, qint64 badStart, qint64 badEnd)
        : MemoryStream(std::move(data)), badStart_(badStart), badEnd_(badEnd) {}
    qint64 Read(void* buffer, qint64 count) override {
        // Half-open ranges overlap when each starts before the other ends. With a bad range of
        // [512, 1024), reading 512 bytes at 0 succeeds and 513 bytes fails. An overlapping read
        // fails as a whole, with no bytes copied and the position unmoved.
        if (Position() < badEnd_ && Position() + count > badStart_)
            return -1;
        return MemoryStream::Read(buffer, count);
    }
    qint64 Write(const void* buffer, qint64 count) override {
        writes.append({Position(), count});
        return MemoryStream::Write(buffer, count);
    }
    QList<QPair<qint64, qint64>> writes;

private:
    qint64 badStart_;
    qint64 badEnd_;
};

} // namespace

TEST(BufferedWrite, OnlyTheCallersBytesReachTheInnerStreamNeverAZeroedBadSector) {
    BadSectorMedium inner(QByteArray(2048, 'a'), 512, 1024);
    // inner lives on the stack, so the stream is told not to own it. The window of 2048 bytes
    // spans the entire medium, so filling it for the write at 100 meets the bad range.
    Owned<TXBufFileStream> s(host::Construct<TXBufFileStream>(&inner, false, 2048));
    s->SetRaiseErrors(false);
    s->Seek(100, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Write("xyz", 3), 3);
    // A single write of three bytes proves that the window is not written back as a whole: that
    // would put the zeros standing in for the unreadable sector over the 'a' bytes at 512 to 1023.
    EXPECT_EQ(inner.writes, (QList<QPair<qint64, qint64>>{{100, 3}}));
    QByteArray expected(2048, 'a');
    expected.replace(100, 3, "xyz");
    EXPECT_EQ(inner.Data(), expected);
    // The window holds the written bytes too.
    char out[3];
    s->Seek(100, host::SeekOrigin::Beginning);
    ASSERT_EQ(s->Read(out, 3), 3);
    EXPECT_EQ(QByteArray(out, 3), "xyz");
    ClearThreadError();
}

// Reads of many windows go past the window, but a failing one is read again window by window
// and sector by sector: only the unreadable sector becomes zeros.
TEST(BufferedRead, AReadOfManyWindowsOverABadSectorKeepsTheReadableBytes) {
    BadSectorMedium inner(QByteArray(64 * 512, 'a'), 20 * 512, 21 * 512);
    Owned<TXBufFileStream> s(host::Construct<TXBufFileStream>(&inner, false, 512));
    s->SetRaiseErrors(false);
    ClearThreadError();
    QByteArray out(64 * 512, 'x');
    // The full count comes back although sector 20, bytes 10240 to 10751, can't be read; the loss
    // shows only in the zeros and in the recorded xecRead.
    ASSERT_EQ(s->Read(out.data(), out.size()), out.size());
    QByteArray expected(64 * 512, 'a');
    expected.replace(20 * 512, 512, QByteArray(512, '\0'));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    ClearThreadError();
}

struct SeekCase {
    const char* name;
    int64_t offset;
    host::SeekOrigin origin;
    int64_t start; // position before the seek
    int64_t expected;
};
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class BufferedSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(BufferedSeek, StaysWithinTheData) {
    auto* inner = host::Construct<host::MemoryStream>(QByteArray(1000, 'x'));
    Owned<TXBufFileStream> s(host::Construct<TXBufFileStream>(inner, true, 256));
    s->Seek(GetParam().start, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Seek(GetParam().offset, GetParam().origin), GetParam().expected);
    EXPECT_EQ(s->Position(), GetParam().expected);
}

// Seek clamps instead of failing: 500 + 900 becomes 1000 and 500 - 600 becomes 0. For End the
// offset counts backwards from the size, so 10 gives 990 and 5000 gives 0. The names become test
// names, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BufferedSeek,
    ::testing::Values(SeekCase{"BeginningPastEnd", 5000, host::SeekOrigin::Beginning, 0, 1000},
                      SeekCase{"BeginningNegative", -5, host::SeekOrigin::Beginning, 10, 0},
                      SeekCase{"CurrentPastEnd", 900, host::SeekOrigin::Current, 500, 1000},
                      SeekCase{"CurrentBack", -100, host::SeekOrigin::Current, 500, 400},
                      SeekCase{"CurrentBeforeStart", -600, host::SeekOrigin::Current, 500, 0},
                      SeekCase{"EndBack", 10, host::SeekOrigin::End, 0, 990},
                      SeekCase{"EndBeyondSize", 5000, host::SeekOrigin::End, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubStream, WindowIsCutToTheInnerStreamAndReadsStopAtItsEnd) {
    QByteArray bytes(105, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    auto* inner = host::Construct<host::MemoryStream>(bytes);
    // Ten bytes are asked for at 100 but the inner stream has 105, so the window shrinks to 5.
    // Positions count from the window's start, and End counts backwards: 2 gives 3. This stream
    // owns inner; middle, declared later, borrows it and is destroyed first.
    Owned<TXSubStream> s(host::Construct<TXSubStream>(inner, true, 100, 10));
    EXPECT_EQ(s->Size(), 5);
    char buffer[10];
    EXPECT_EQ(s->Seek(0, host::SeekOrigin::Beginning), 0);
    EXPECT_EQ(s->Read(buffer, 10), 5);
    EXPECT_EQ(QByteArray(buffer, 5), bytes.mid(100, 5));
    EXPECT_EQ(s->Read(buffer, 10), 0);
    EXPECT_EQ(s->Seek(2, host::SeekOrigin::End), 3);
    s->SetSize(-4);
    EXPECT_EQ(s->Size(), 0);

    Owned<TXSubStream> middle(host::Construct<TXSubStream>(inner, false, 10, 20));
    inner->Seek(0, host::SeekOrigin::Beginning); // before the window: the read starts at its offset
    EXPECT_EQ(middle->Read(buffer, 3), 3);
    EXPECT_EQ(QByteArray(buffer, 3), bytes.mid(10, 3));
}

namespace {

TXBlocks blocksOf(std::initializer_list<TXBlock> list) {
    TXBlocks b;
    for (const TXBlock& x : list)
        b.Append(x);
    b.UpdateTotal();
    return b;
}

} // namespace

TEST(BlockStream, ReadsTheExtentsInListOrderAndSeeksTheInnerStream) {
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    host::MemoryStream inner(bytes);
    const TXBlocks blocks = blocksOf({{100, 2}, {500, 3}});
    Owned<TXBlockStream> s(host::Construct<TXBlockStream>(&inner, blocks));
    EXPECT_EQ(s->Size(), 5);
    char out[8];
    EXPECT_EQ(s->Read(out, 8), 5);
    const QByteArray expected = bytes.mid(100, 2) + bytes.mid(500, 3);
    EXPECT_EQ(QByteArray(out, 5), expected);
    EXPECT_EQ(s->Read(out, 8), 0);

    EXPECT_EQ(s->Seek(2, host::SeekOrigin::Beginning), 2);
    EXPECT_EQ(inner.Position(), 500);
    // Someone else moves the inner stream: the next read still comes from the right place.
    inner.Seek(0, host::SeekOrigin::Beginning);
    EXPECT_EQ(s->Seek(2, host::SeekOrigin::Beginning), 2);
    EXPECT_EQ(s->Read(out, 1), 1);
    EXPECT_EQ(out[0], bytes[500]);
    EXPECT_EQ(s->Seek(1, host::SeekOrigin::End), 4);
    EXPECT_EQ(s->Seek(-3, host::SeekOrigin::Beginning), 0);
    EXPECT_EQ(s->Write("x", 1), 0);

    int64_t physical = 0, length = 0;
    // Logical 3 is the second byte of the extent at 500, so the run begins at 501 and the 2 bytes
    // up to the extent's end remain. Logical 5 is the end and has no run.
    ASSERT_TRUE(s->PhysicalRun(3, physical, length));
    EXPECT_EQ(physical, 501);
    EXPECT_EQ(length, 2);
    EXPECT_FALSE(s->PhysicalRun(5, physical, length));
}

TEST(BlockStream, SeekToAnExtentAtPhysicalOffsetZeroReturnsTheLogicalPosition) {
    host::MemoryStream inner(QByteArray("0123456789"));
    // The second extent begins at physical 0, so logical 3 makes the inner position 0 while Seek
    // must still return 3; code that passes on the inner result, or takes 0 for a failure, would
    // go wrong here.
    const TXBlocks blocks = blocksOf({{5, 3}, {0, 2}});
    Owned<TXBlockStream> s(host::Construct<TXBlockStream>(&inner, blocks));
    EXPECT_EQ(s->Seek(3, host::SeekOrigin::Beginning), 3);
    EXPECT_EQ(inner.Position(), 0);
    EXPECT_EQ(s->Seek(-1, host::SeekOrigin::Current), 2);
    EXPECT_EQ(s->Seek(1, host::SeekOrigin::Current), 3);
    char out[2];
    EXPECT_EQ(s->Read(out, 2), 2);
    EXPECT_EQ(QByteArray(out, 2), "01");
}

TEST_F(FileFixture, BlockStreamOverAGappyListEqualsDdOfItsExtents) {
    TXBlocks blocks;
    QRandomGenerator rng(99);
    // Extents are at most 3999 bytes and start more than 5000 before the end, so none runs past
    // the file or meets the 10-byte extent added last. Gaps are at least 1 byte, so neighbours
    // never touch.
    for (int64_t at = 0; at < data.size() - 5000;) {
        const int64_t count = rng.bounded(1, 4000);
        blocks.Add(at, count);
        at += count + rng.bounded(1, 3000);
    }
    blocks.Add(data.size() - 10, 10);
    QByteArray expected;
    for (const TXBlock& b : blocks)
        expected += data.mid(int(b.Start), int(b.Count));
    ASSERT_EQ(expected.size(), blocks.Total());
    auto inner = open(262144);
    Owned<TXBlockStream> s(host::Construct<TXBlockStream>(inner.get(), blocks));

    QByteArray whole(int(blocks.Total()), '\0');
    ASSERT_EQ(s->Read(whole.data(), whole.size() + 100), blocks.Total());
    EXPECT_EQ(whole, expected);

    for (int i = 0; i < 12; ++i) {
        const int64_t logical = rng.bounded(int(blocks.Total()));
        const int64_t count = rng.bounded(1, 20000);
        QByteArray fromDd;
        TXBlocks part;
        // AssignRange takes physical bounds with the last byte included, hence the - 1. The
        // extents ascend on the medium, so the physical range picks the same bytes as the logical
        // one, and min cuts a count that runs past the total.
        part.AssignRange(blocks, blocks.PhysicalOffset(logical),
                         blocks.PhysicalOffset(std::min(logical + count, blocks.Total()) - 1));
        for (const TXBlock& b : part)
            fromDd += ddRead(path, b.Start, b.Count);
        ASSERT_EQ(readAt(s.get(), logical, count), fromDd) << logical << " " << count;
    }
}

// The pattern search: byte reads, the first-occurrence search with its restart rule, the
// aligned multi-pattern search with the lowest index winning, matches that span windows,
// cancellation, unreadable sectors and the copy stream.
#include "core/errors/thread_errors.h"
#include "core/volume/buf_disk_stream.h"
#include "core/workers/worker.h"
#include "host/owned.h"
#include "recovery/search/search.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace XQV;

namespace {

using host::Owned;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// A search over a memory stream of Data.
struct MemorySearch {
    // The search gets a raw pointer to the stream, so the stream is declared first and destroyed
    // last.
    Owned<host::MemoryStream> stream;
    Owned<TXSearch> search;
    explicit MemorySearch(const QByteArray& data)
        : stream(new host::MemoryStream(data)), search(host::Construct<TXSearch>()) {
        search->SetSource(stream.get());
    }
};

// Data of Size zero bytes with Bytes placed at Offset.
QByteArray placed(int size, std::initializer_list<std::pair<int, QByteArray>> at) {
    // Each entry must fit inside Size: replacing equal lengths overwrites in place, but one
    // running past the end would make the data longer.
    QByteArray data(size, 0);
    for (const auto& [offset, bytes] : at)
        data.replace(offset, bytes.size(), bytes);
    return data;
}

} // namespace

struct FindCase {
    const char* name;
    // Taken as plain text, not hex: "FFD9" is four bytes here, and offsets count characters.
    QByteArray data, pattern;
    // The limit is the last offset a match may cover, inclusive. "FFD9" at 4 covers 4 to 7, so
    // limit 7 finds it and limit 6 gives -1.
    int64_t start, limit, expected;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchFindBytes : public ::testing::TestWithParam<FindCase> {};

TEST_P(SearchFindBytes, FindsTheFirstWholeOccurrence) {
    MemorySearch m(GetParam().data);
    EXPECT_EQ(m.search->FindBytes(GetParam().pattern, GetParam().start, GetParam().limit),
              GetParam().expected);
}

// The largest offset there is, so that only the end of the data bounds a search.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

// In RestartAfterMismatch the try at 0 matches two bytes and fails on the third. The search has to
// resume at 1, not behind the bytes already read, or the match at 1 would be missed.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchFindBytes,
    ::testing::Values(FindCase{"RestartAfterMismatch", "AAAB", "AAB", 0, kNoLimit, 1},
                      FindCase{"AtTheVeryEnd", "xxxxFFD9", "FFD9", 0, kNoLimit, 4},
                      FindCase{"RunsPastTheEnd", "xxxxxFFD", "FFD9", 0, kNoLimit, -1},
                      FindCase{"LimitCutsTheMatch", "xxxxFFD9", "FFD9", 0, 6, -1},
                      FindCase{"LimitOnTheLastByte", "xxxxFFD9", "FFD9", 0, 7, 4},
                      FindCase{"StartAfterTheOnlyMatch", "FFD9xxxx", "FFD9", 1, kNoLimit, -1},
                      FindCase{"StartBeyondTheEnd", "FFD9", "FFD9", 10, kNoLimit, -1},
                      FindCase{"SecondOfTwo", "ABxABx", "ABx", 1, kNoLimit, 3},
                      FindCase{"EmptyPattern", "ABC", "", 0, kNoLimit, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct PatternCase {
    const char* name;
    QList<QByteArray> patterns;
    QByteArray data;
    // Only multiples of step are candidates, and start is rounded up to one: 1000 with step 512
    // begins at 1024.
    int64_t start, limit, step;
    int64_t expected;
    // Position in patterns of the one that matched, or -1 along with an expected offset of -1.
    int32_t index;
};
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchFirstPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(SearchFirstPattern, TakesTheFirstCandidateAndTheLowestIndex) {
    MemorySearch m(GetParam().data);
    // No case expects 99, so a passing check shows that the call wrote the index, also when
    // nothing was found.
    int32_t index = 99;
    EXPECT_EQ(m.search->FindFirstPattern(GetParam().patterns, index, GetParam().start,
                                         GetParam().limit, 0, GetParam().step),
              GetParam().expected);
    EXPECT_EQ(index, GetParam().index);
}

// At one candidate the list order decides, not the length or which pattern completes first: FF is
// complete a byte before FFD8, yet FFD8 at index 0 wins. A lower index must match in full, so
// FFD8FFE0 fails FFD8FFE1 on its last byte and falls to FFD8 at index 1. The limit cuts matches as
// well as candidates: with limit 1025, the candidate at 1024 is allowed, but its four bytes reach
// 1027 and it is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchFirstPattern,
    ::testing::Values(
        PatternCase{"ShortFirstWins",
                    {hex("FFD8"), hex("FFD8FFE1")},
                    placed(2048, {{512, hex("FFD8FFE1")}}),
                    0,
                    kNoLimit,
                    512,
                    512,
                    0},
        PatternCase{"LongFirstStillWins",
                    {hex("FFD8FFE1"), hex("FFD8")},
                    placed(2048, {{512, hex("FFD8FFE1")}}),
                    0,
                    kNoLimit,
                    512,
                    512,
                    0},
        PatternCase{"LongFirstFailsInFull",
                    {hex("FFD8FFE1"), hex("FFD8")},
                    placed(2048, {{512, hex("FFD8FFE0")}}),
                    0,
                    kNoLimit,
                    512,
                    512,
                    1},
        PatternCase{"ShorterHigherIndexCompletesFirst",
                    {hex("FFD8"), hex("FF")},
                    placed(2048, {{1024, hex("FFD8")}}),
                    0,
                    kNoLimit,
                    512,
                    1024,
                    0},
        PatternCase{"StartRoundsUpToTheNextCandidate",
                    {hex("4949"), hex("FFD8")},
                    placed(4096, {{512, hex("FFD8")}, {1024, hex("4949")}}),
                    1000,
                    kNoLimit,
                    512,
                    1024,
                    0},
        PatternCase{"OffCandidateIgnored",
                    {hex("FFD8")},
                    placed(4096, {{700, hex("FFD8")}}),
                    0,
                    kNoLimit,
                    512,
                    -1,
                    -1},
        PatternCase{"NothingFound",
                    {hex("FFD8"), hex("52494646")},
                    placed(4096, {}),
                    0,
                    kNoLimit,
                    512,
                    -1,
                    -1},
        PatternCase{"CandidateAboveLimit",
                    {hex("FFD8")},
                    placed(4096, {{1024, hex("FFD8")}}),
                    0,
                    1000,
                    512,
                    -1,
                    -1},
        PatternCase{"PartialMatchPastLimitStops",
                    {hex("FFD8FFE1")},
                    placed(4096, {{1024, hex("FFD8FFE1")}}),
                    0,
                    1025,
                    512,
                    -1,
                    -1},
        PatternCase{"PartialMatchAtTheEnd",
                    {hex("FFD8FFE1")},
                    placed(1026, {{1024, hex("FFD8")}}),
                    0,
                    kNoLimit,
                    512,
                    -1,
                    -1},
        PatternCase{
            "StepOne", {hex("0102")}, placed(100, {{37, hex("0102")}}), 0, kNoLimit, 1, 37, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Search, MatchesSpanningWindowsAreFound) {
    // The memory stream is read in windows of 256 KiB; a buffered file stream in windows of
    // its buffer size. Both see a pattern that starts in one window and ends in the next.
    const int window = 0x40000;
    const QByteArray sig = hex("00000018667479706D703432");
    // The 12-byte signature at window - 5 has five bytes in the first window and seven in the
    // second. The other copy lies whole inside the second window.
    QByteArray data = placed(3 * window, {{window - 5, sig}, {2 * window - 512, sig}});
    MemorySearch m(data);
    EXPECT_EQ(m.search->FindBytesFrom(sig, 0), window - 5);
    // Starting one byte past the first copy's beginning must skip that copy and find the next.
    EXPECT_EQ(m.search->FindBytesFrom(sig, window - 4), 2 * window - 512);
    int32_t index = -1;
    // Step 1 is needed, as window - 5 is no multiple of a larger power of two.
    EXPECT_EQ(m.search->FindFirstPattern({hex("FFD8"), sig}, index, 0, kNoLimit, 0, 1), window - 5);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(m.search->MatchBytes(sig, window - 5));
    EXPECT_FALSE(m.search->MatchBytes(sig, window - 4));
    // A run of window - 2 zeros ends at offset window - 3, the signature's third zero. One byte
    // more takes in the 0x18 at window - 2 and fails.
    EXPECT_TRUE(m.search->MatchRun(0, window - 2, 0)); // the signature starts with three zeros
    EXPECT_FALSE(m.search->MatchRun(0, window - 1, 0));
}

TEST(Search, ReadsTheBufferedStreamWindowsDirectly) {
    testing_support::FaultVolumeScope faults;
    const QByteArray sig = hex("FFD8FFE1");
    // With a 4096-byte buffer, the signature at 4094 has two bytes on either side of the first
    // window's edge. 8704 is 17 * 512 and so a candidate for the aligned search.
    auto medium = faults.Add(
        QStringLiteral("/dev/test-card"),
        placed(64 * 1024, {{4096 - 2, sig}, {8192 + 512, hex("FFD8")}, {20000, hex("CAFE")}}));
    // Covers offsets 19900 to 20411, and with them the CAFE at 20000.
    medium->AddBad(20000 - 100, 512);
    Owned<XCore::TXBufDiskStream> stream(host::Construct<XCore::TXBufDiskStream>(
        QStringLiteral("/dev/test-card"), XCore::TXBufDiskStream::OptionRead, 4096));
    // Without this the bad range could raise an error instead of reading as zeros, which the
    // checks on CAFE and offset 20000 rely on.
    stream->SetRaiseErrors(false);
    Owned<TXSearch> search(host::Construct<TXSearch>());
    search->SetSource(stream.get());
    EXPECT_EQ(search->FindBytesFrom(sig, 0), 4096 - 2);
    int32_t index = -1;
    // Starting at 4096 leaves out the signature at 4094, so the shorter pattern at index 1 is the
    // first hit.
    EXPECT_EQ(search->FindFirstPattern({sig, hex("FFD8")}, index, 4096, kNoLimit, 0, 512),
              8192 + 512);
    EXPECT_EQ(index, 1);
    // The unreadable sector reads as zeros and the search goes on past it.
    EXPECT_EQ(search->FindBytesFrom(hex("CAFE"), 0), -1);
    // Preset to a value other than zero, so that the zero below must come from the read.
    uint8_t b = 0xAA;
    EXPECT_TRUE(search->ReadByte(b, 20000));
    EXPECT_EQ(b, 0);
    // The last byte is at 65535; reading at the size itself returns false.
    EXPECT_TRUE(search->ReadByte(b, 64 * 1024 - 1));
    EXPECT_FALSE(search->ReadByte(b, 64 * 1024));
}

TEST(Search, AVanishedMediumEndsTheSearchUnderThePolicy) {
    testing_support::FaultVolumeScope faults;
    auto medium =
        faults.Add(QStringLiteral("/dev/test-card"), placed(64 * 1024, {{60000, hex("CAFE")}}));
    // The CAFE at 60000 lies in the fifteenth 4096-byte window, which three window reads from the
    // start can't reach.
    medium->VanishAfter = 3;
    Owned<XCore::TXBufDiskStream> stream(host::Construct<XCore::TXBufDiskStream>(
        QStringLiteral("/dev/test-card"), XCore::TXBufDiskStream::OptionRead, 4096));
    Owned<TXSearch> search(host::Construct<TXSearch>());
    search->SetSource(stream.get());
    // The policy belongs to the thread and would carry over into later tests, so it is saved here
    // and put back below. The checks between are EXPECTs, which don't leave the test early when
    // they fail.
    const XCore::TXErrorPolicy before = XCore::GetThreadErrorPolicy();
    XCore::SetThreadErrorPolicy(XCore::TXErrorPolicy::Of({1, 11}));
    EXPECT_THROW(search->FindBytesFrom(hex("CAFE"), 0), XCore::EXError);
    // Has to be read before ClearThreadError wipes it.
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecDeviceNotReady);
    XCore::SetThreadErrorPolicy(before);
    XCore::ClearThreadError();
}

namespace {

// The fill callback is a plain function that can capture nothing, so its worker and countdown are
// globals. Both must be set before the callback is installed.
XCore::IXWorker* g_cancelAfterFills = nullptr;
int g_fillsLeft = 0;
void cancelOnFill(host::Object*, int64_t) {
    // Equality makes it fire once: later fills would take the count below zero without terminating
    // again.
    if (--g_fillsLeft == 0)
        g_cancelAfterFills->Terminate(XCore::TXErrorData::CreateCode(1));
}

} // namespace

TEST(Search, CancellingStopsTheSearchAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    // The pattern at 1047976 lies in the last of sixteen 64 KiB windows, so a search from 0 needs
    // many fills to reach it. The offset is also a multiple of 8, so the aligned search below
    // would find it if it were not cancelled.
    ASSERT_TRUE(
        testing_support::WriteWholeFile(path, placed(1 << 20, {{(1 << 20) - 600, hex("FFD8")}})));
    Owned<XCore::TXBufFileStream> stream(XCore::TXBufFileStream::CreateFromFile(
        path, host::FileMode::OpenRead, host::ShareMode::DenyNone, 0x10000));
    XCore::Ref<XCore::IXWorker> worker(host::Construct<XCore::TXWorker>(nullptr, uint8_t(0)));
    Owned<TXSearch> search(host::Construct<TXSearch>());
    search->SetSource(stream.get());
    search->Worker = worker;
    // Starts at 0, a valid index, so that the -1 below shows the cancelled call reset it.
    int32_t index = 0;
    worker->Terminate(XCore::TXErrorData::CreateCode(1));
    EXPECT_EQ(search->FindFirstPattern({hex("FFD8")}, index, 0, kNoLimit, 0, 8), -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(search->FindBytesFrom(hex("FFD8"), 0), -1);
    // Terminated while the search runs: the window after the third fill is not searched.
    worker->Start();
    g_cancelAfterFills = worker.get();
    // Set before the callback is installed, so the count covers only fills of the next search.
    g_fillsLeft = 3;
    stream->SetOnFill(XCore::TXCustomBufStream::TXFillEvent(&cancelOnFill));
    EXPECT_EQ(search->FindBytesFrom(hex("FFD8"), 0), -1);
    // Exactly zero means no fourth fill took place; another would have left -1.
    EXPECT_EQ(g_fillsLeft, 0);
    uint8_t b = 0;
    // A terminated worker stops single byte reads as well, even at an offset that exists.
    EXPECT_FALSE(search->ReadByte(b, 0));
    stream->SetOnFill({});
    worker->Start();
    // The same search object finds the pattern once its worker is started again, so the -1 results
    // came from the cancellation and not from the data.
    EXPECT_EQ(search->FindBytesFrom(hex("FFD8"), 0), (1 << 20) - 600);
}

TEST(Search, CopiesEveryByteReadOnce) {
    MemorySearch m(QByteArray("AAAB"));
    Owned<host::MemoryStream> copy(new host::MemoryStream());
    m.search->SetCopyTo(copy.get());
    EXPECT_EQ(m.search->FindBytes("AAB", 0, kNoLimit), 1);
    // The try at 0 reads bytes 0 to 2 and the one at 1 reads 1 to 3. Copying each read would give
    // AAAAAB; only byte 3 is new the second time.
    EXPECT_EQ(copy->Data(), QByteArray("AAAB")); // the restart re-reads bytes 1 and 2
    // An offset, not a count: four bytes were copied and the last is at 3.
    EXPECT_EQ(m.search->LastCopied, 3);
}

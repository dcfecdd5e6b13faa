// Extent lists: merging on add, normalizing, gaps, ranges, logical-to-physical mapping,
// the byte iterator, and copying extents into a new file.
#include "core/errors/thread_errors.h"
#include "core/volume/blocks.h"
#include "host/file_stream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

using List = std::vector<TXBlock>;

// Builds a list with the blocks just as written. Add would merge those that touch, so Append is
// used, and the total is brought up to date once at the end.
TXBlocks make(const List& blocks) {
    TXBlocks b;
    for (const TXBlock& x : blocks)
        b.Append(x);
    b.UpdateTotal();
    return b;
}

List items(const TXBlocks& b) {
    return List(b.begin(), b.end());
}

} // namespace

namespace XCore {
// Stands in the namespace of TXBlock because GoogleTest finds it by argument-dependent lookup;
// elsewhere a failed comparison would not print the blocks this way.
void PrintTo(const TXBlock& b, std::ostream* os) {
    *os << "(" << b.Start << "," << b.Count << ")";
}
} // namespace XCore

struct AddCase {
    const char* name;
    List adds;
    List expected;
};
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class BlocksAdd : public ::testing::TestWithParam<AddCase> {};

// Adds the blocks one by one and compares the list and its running total. The total is the sum of
// the block lengths, so bytes that two unmerged blocks share count twice.
TEST_P(BlocksAdd, MergesOnlyBlocksThatTouchTheLastOne) {
    TXBlocks b;
    for (const TXBlock& x : GetParam().adds)
        b.Add(x.Start, x.Count);
    EXPECT_EQ(items(b), GetParam().expected);
    int64_t total = 0;
    for (const TXBlock& x : GetParam().expected)
        total += x.Count;
    EXPECT_EQ(b.Total(), total);
}

// {99, 5} starts one byte before {100, 50} and joins it as 99 to 149, 51 bytes. {98, 5} starts two
// bytes before and stays a block of its own although the two overlap, for a total of 55. A zero
// length or a block inside the last one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, BlocksAdd,
    ::testing::Values(AddCase{"TouchingEnd", {{100, 50}, {150, 10}}, {{100, 60}}},
                      AddCase{"OneByteBefore", {{100, 50}, {99, 5}}, {{99, 51}}},
                      AddCase{"TwoBytesBefore", {{100, 50}, {98, 5}}, {{100, 50}, {98, 5}}},
                      AddCase{"ZeroLength", {{100, 50}, {7, 0}}, {{100, 50}}},
                      AddCase{"Inside", {{100, 50}, {110, 5}}, {{100, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blocks, NormalizeSortsAndMerges) {
    TXBlocks b = make({{200, 10}, {100, 50}, {150, 10}, {120, 5}});
    // Sorted, {120, 5} lies inside {100, 50} and {150, 10} touches its end, which leaves {100,
    // 60}. The total drops from 75 to 70 because the five doubled bytes now count once.
    b.Normalize();
    EXPECT_EQ(items(b), (List{{100, 60}, {200, 10}}));
    EXPECT_EQ(b.Total(), 70);
}

struct GapCase {
    const char* name;
    List source;
    int64_t size;
    List expected;
};
void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

class BlocksGaps : public ::testing::TestWithParam<GapCase> {};

// Gaps are what the blocks leave free from 0 on: with {100, 50} and {200, 10} in 300 bytes these
// are 0 to 99, 150 to 199 and 210 to 299. In the last row the gap before a block that starts
// beyond the size runs up to that block, from 150 to 399.
TEST_P(BlocksGaps, LeavesTheUncoveredParts) {
    TXBlocks gaps;
    gaps.AssignGaps(make(GetParam().source), GetParam().size);
    EXPECT_EQ(items(gaps), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlocksGaps,
    ::testing::Values(
        GapCase{"TwoBlocks", {{100, 50}, {200, 10}}, 300, {{0, 100}, {150, 50}, {210, 90}}},
        GapCase{"Empty", {}, 300, {{0, 300}}},
        GapCase{"StartsAtZero", {{0, 10}, {20, 10}}, 40, {{10, 10}, {30, 10}}},
        GapCase{"BlockBeyondSize", {{100, 50}, {400, 10}}, 300, {{0, 100}, {150, 250}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    int64_t first, last;
    List expected;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class BlocksRange : public ::testing::TestWithParam<RangeCase> {};

// Both ends of the range belong to it, so 50 to 250 takes 51 bytes of the block at 200. A first
// byte that lies in a gap gives an empty list, even if later bytes are covered; a last byte in a
// gap or past the end only shortens the result.
TEST_P(BlocksRange, CutsTheRangeToTheBlocks) {
    TXBlocks r;
    r.AssignRange(make({{0, 100}, {200, 100}}), GetParam().first, GetParam().last);
    EXPECT_EQ(items(r), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BlocksRange,
                         ::testing::Values(RangeCase{"AcrossGap", 50, 250, {{50, 50}, {200, 51}}},
                                           RangeCase{"FirstInGap", 150, 250, {}},
                                           RangeCase{"LastInGap", 50, 150, {{50, 50}}},
                                           RangeCase{"LastBeyondEnd", 250, 1000, {{250, 50}}},
                                           RangeCase{"Reversed", 60, 50, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two blocks of 10 bytes: logical 9 is the last byte of the first one, 109, and 10 the first byte
// of the second, 500. The position just past the end, 20, still maps to 510, while a negative one
// gives -1.
TEST(Blocks, LogicalToPhysicalMapsAcrossBlocks) {
    const TXBlocks b = make({{100, 10}, {500, 10}});
    const std::vector<std::pair<int64_t, int64_t>> cases = {{0, 100},  {9, 109},  {10, 500},
                                                            {19, 509}, {20, 510}, {-1, -1}};
    for (auto [logical, physical] : cases)
        EXPECT_EQ(b.PhysicalOffset(logical), physical) << logical;
    // Starts at a value no lookup would give, to show that an empty list resets the index to 0 as
    // well as returning -1.
    int index = -5;
    EXPECT_EQ(TXBlocks().LogicalToPhysical(3, index), -1);
    EXPECT_EQ(index, 0);
}

TEST(Blocks, LogicalToPhysicalAgreesWithALinearWalkOnManyGaps) {
    TXBlocks b;
    // Blocks start 1024 bytes apart and are 512 to 518 long, so none touch and Add keeps all 5000.
    // The changing lengths rule out finding a block by plain division.
    for (int i = 0; i < 5000; ++i)
        b.Add(int64_t(i) * 1024, 512 + (i % 7));
    for (int64_t logical = 0; logical < b.Total(); logical += 997) {
        // r counts from 1 within the blocks still ahead. Logical 512 gives 513, which is more than
        // the first block's 512, so 1 is left and the second block answers with its own start,
        // 1024.
        int64_t r = logical + 1, expected = -1;
        for (const TXBlock& x : b) {
            if (x.Count >= r) {
                expected = x.Start + r - 1;
                break;
            }
            r -= x.Count;
        }
        // Stops at the first mismatch, as one wrong block could otherwise report thousands of
        // positions.
        ASSERT_EQ(b.PhysicalOffset(logical), expected) << logical;
    }
}

TEST(Blocks, IteratorVisitsEveryByteInOrder) {
    const TXBlocks b = make({{100, 2}, {500, 1}});
    TXBlocksIterator it = TXBlocksIterator::Create(b);
    std::vector<int64_t> seen;
    // Eof is asked before each read, so the position is used only while it stands on a byte. After
    // 101 the iterator steps over the gap to 500.
    while (!it.Eof()) {
        seen.push_back(it.PhysicalPosition);
        it.Next();
    }
    EXPECT_EQ(seen, (std::vector<int64_t>{100, 101, 500}));
}

// The same two extents in another order count as a different list, as they describe a file with
// its parts swapped.
TEST(Blocks, EqualityAndListOrderDependOnBlockOrder) {
    const TXBlocks a = make({{1, 1}, {5, 1}}), b = make({{5, 1}, {1, 1}});
    EXPECT_FALSE(a.Equals(b));
    EXPECT_NE(CompareBlockLists(a, b), 0);
    EXPECT_EQ(CompareBlockLists(a, make({{1, 1}, {5, 1}})), 0);
}

TEST(Blocks, SaveToFileCopiesTheFragmentsAndNeverOverwrites) {
    QTemporaryDir dir;
    // The byte pattern repeats only after 256 bytes, so reading from a slightly wrong offset gives
    // other content and not a chance match.
    QByteArray medium(4096, '\0');
    for (int i = 0; i < medium.size(); ++i)
        medium[i] = char(i * 7);
    host::MemoryStream source(medium);
    const TXBlocks fragments = make({{1000, 100}, {10, 20}});
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    ASSERT_TRUE(fragments.SaveToFile(&source, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fragments are written in list order, not by address: the 100 bytes from 1000 come before
    // the 20 from 10.
    EXPECT_EQ(f.readAll(), medium.mid(1000, 100) + medium.mid(10, 20));
    f.close();

    // The file exists by now, so the second save must fail with a write error and leave the 120
    // bytes of the first one alone.
    EXPECT_FALSE(fragments.SaveToFile(&source, path));
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    EXPECT_EQ(QFileInfo(path).size(), 120);
}

#include "core/volume/split_item.h"

// The size follows the extents as they are added, 5 + 7 = 12, and is taken over with them by
// Assign. Both items come from the collection and are not freed one by one; the test frees just
// the collection.
TEST(SplitItem, AssignCopiesTheExtentsAndSizeFollowsThem) {
    auto* collection = host::Construct<TXSplitCollection>();
    TXSplitItem* a = collection->Add();
    EXPECT_EQ(a->GetSize(), 0);
    EXPECT_TRUE(a->IsEmpty());
    a->Blocks().Add(10, 5);
    a->Blocks().Add(100, 7);
    TXSplitItem* b = collection->Add();
    b->Assign(a);
    EXPECT_EQ(b->GetSize(), 12);
    EXPECT_TRUE(b->Blocks().Equals(a->Blocks()));
    b->Clear();
    EXPECT_TRUE(b->IsEmpty());
    collection->Free();
}

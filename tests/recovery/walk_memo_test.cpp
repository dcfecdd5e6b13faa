// The chain memo of the end finders: as candidates move forward and the headers before them
// are forgotten, a remembered header is still found with the steps and marks after it, also
// once the forgotten ones have been dropped from memory and once the chain has grown.
#include "recovery/search/walk_memo.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

constexpr int kHeaders = 1000;
constexpr int64_t kStride = 12;

int64_t positionOf(int header) {
    return 100 + kStride * header;
}

bool marked(int header) {
    return header % 97 == 5;
}

// What the memo must say of Header once the headers before From are forgotten: the headers
// from it to the chain's end (Last excluded), and whether one of them carried a mark.
struct Expected {
    int64_t Steps = 0;
    bool Mark = false;
};
Expected expectedFrom(int header, int last) {
    Expected e;
    e.Steps = last - header;
    for (int h = header; h < last; ++h)
        e.Mark = e.Mark || marked(h);
    return e;
}

void record(TXChainMemo& memo, int from, int to) {
    for (int h = from; h < to; ++h)
        memo.Add(positionOf(h), uint8_t(h % 2), marked(h));
}

void expectRemembered(const TXChainMemo& memo, int first, int last) {
    for (int h = std::max(first - 3, 0); h < last; ++h) {
        const int64_t index = memo.Find(positionOf(h), uint8_t(h % 2));
        if (h < first) {
            EXPECT_EQ(index, -1) << "forgotten header " << h;
            continue;
        }
        ASSERT_GE(index, 0) << "header " << h;
        const Expected e = expectedFrom(h, last);
        EXPECT_EQ(memo.StepsFrom(index), e.Steps) << "header " << h;
        EXPECT_EQ(memo.MarkedFrom(index), e.Mark) << "header " << h;
        EXPECT_EQ(memo.Find(positionOf(h), uint8_t(1 - h % 2)), -1) << "other state " << h;
        EXPECT_EQ(memo.Find(positionOf(h) + 1, uint8_t(h % 2)), -1) << "between headers " << h;
    }
}

struct PruneCase {
    const char* name;
    int64_t step; // how far each candidate moves on
};
void PrintTo(const PruneCase& c, std::ostream* os) {
    *os << c.name;
}

class ChainMemoPrune : public ::testing::TestWithParam<PruneCase> {};

TEST_P(ChainMemoPrune, RemembersWhatLiesAheadOfEveryCandidate) {
    TXChainMemo memo;
    memo.Clear();
    record(memo, 0, kHeaders);
    memo.End(4242, true, positionOf(kHeaders), 1);
    for (int64_t start = 0; start <= positionOf(kHeaders) + 1; start += GetParam().step) {
        memo.Prune(start);
        int first = 0;
        while (first < kHeaders && positionOf(first) < start)
            ++first;
        expectRemembered(memo, first, kHeaders);
        EXPECT_EQ(memo.Result(), 4242);
        EXPECT_TRUE(memo.Capped());
        EXPECT_EQ(memo.Next(), positionOf(kHeaders));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChainMemoPrune,
                         ::testing::Values(PruneCase{"HeaderByHeader", kStride},
                                           PruneCase{"BetweenHeaders", 7},
                                           PruneCase{"ManyHeadersAtOnce", kStride * 90 + 5},
                                           PruneCase{"PastTheWholeChain", 1 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A walk that went on past the remembered chain's end grows it; the headers it added are
// found with their marks, before and after the forgotten part is dropped from memory.
TEST(ChainMemo, AChainGrownAfterPruningKeepsItsMarks) {
    TXChainMemo memo;
    memo.Clear();
    record(memo, 0, 300);
    memo.End(-1, true, positionOf(300), 0);
    memo.Prune(positionOf(100));
    memo.Extend();
    record(memo, 300, 400);
    memo.End(-1, true, positionOf(400), 0);
    expectRemembered(memo, 100, 400);
    memo.Prune(positionOf(350));
    expectRemembered(memo, 350, 400);
    memo.Extend();
    record(memo, 400, 700);
    memo.End(777, false);
    expectRemembered(memo, 350, 700);
    EXPECT_FALSE(memo.Capped());
    EXPECT_EQ(memo.Result(), 777);
}

// A new chain replaces the remembered one whole, whatever had been forgotten of it.
TEST(ChainMemo, ANewChainReplacesAPrunedOne) {
    TXChainMemo memo;
    memo.Clear();
    record(memo, 0, 500);
    memo.End(1, false);
    memo.Prune(positionOf(450));
    memo.Begin();
    record(memo, 600, 650);
    memo.End(2, false);
    EXPECT_EQ(memo.Find(positionOf(460), 0), -1);
    expectRemembered(memo, 600, 650);
    EXPECT_EQ(memo.Result(), 2);
}

} // namespace

// The light list's growth and deletion rules, pair lists, routine lists and the update counter.
#include "core/base/lists.h"
#include "core/base/lite_list.h"

#include <gtest/gtest.h>

using namespace XCore;

// Pins down the container rules that callers can observe: how capacity grows, what freed slots
// hold, which ranges raise, and how pairs and routines are matched. Each test builds its own list,
// so apart from the g_plain counter nothing is shared between them.
TEST(LiteList, GrowsToTheFirstNeedThenDoubles) {
    TXLiteList<int> list;
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        list.Add(i);
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    TXLiteList<int> bulk;
    bulk.SetCount(5);
    EXPECT_EQ(bulk.Capacity(), 5);
    // SetCount took exactly 5 slots; asking for a sixth doubles that to 10.
    bulk.Grow(6);
    EXPECT_EQ(bulk.Capacity(), 10);
}

TEST(LiteList, DeletingZeroFillsTheFreedSlots) {
    TXLiteList<int> list;
    for (int i = 1; i <= 4; ++i)
        list.Add(i * 10);
    list.Delete(3);
    // PItems reaches past Count into the slots still allocated, which is how the test sees the
    // cleared value.
    EXPECT_EQ(*list.PItems(3), 0);
    list.DeleteRange(0, 2);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), 30);
    EXPECT_EQ(*list.PItems(1), 0);
    EXPECT_EQ(*list.PItems(2), 0);
}

TEST(LiteList, RangeErrorsRaise) {
    TXLiteList<int> list;
    list.Add(1);
    EXPECT_THROW(list.SetCount(-1), host::EArgumentOutOfRange);
    EXPECT_THROW(list.Items(1), host::EArgumentOutOfRange);
    EXPECT_THROW(list.Delete(-1), host::EArgumentOutOfRange);
    EXPECT_THROW(list.DeleteRange(0, 2), host::EArgumentOutOfRange);
    // An empty range may start right at the end, while DeleteRange(0, 2) above runs past the
    // single item.
    EXPECT_NO_THROW(list.DeleteRange(1, 0));
}

TEST(LitePairs, SetValueReplacesOrAppends) {
    TXLitePairs<QString, int> pairs;
    pairs.SetValue("a", 1);
    pairs.SetValue("b", 2);
    pairs.SetValue("a", 3);
    EXPECT_EQ(pairs.Count(), 2);
    EXPECT_EQ(pairs.GetValue("a"), 3);
    // A missing key gives the default value of the type and is not added.
    EXPECT_EQ(pairs.GetValue("zz"), 0);
    pairs.Remove("a");
    EXPECT_EQ(pairs.IndexOfKey("b"), 0);
}

TEST(Pairs, GetValueGivesTheEmptyValueForAMissingKey) {
    TXPairs<uint32_t, QByteArray> pairs;
    pairs.Add({7, "seven"});
    EXPECT_EQ(pairs.GetValue(7), "seven");
    EXPECT_TRUE(pairs.GetValue(8).isEmpty());
}

namespace {
struct Counter {
    int n = 0;
    void Bump() { ++n; }
    void Other() {}
};
int g_plain = 0;
void plainBump() {
    ++g_plain;
}
} // namespace

TEST(AnyProcedures, AddUniqueComparesRoutineAndObject) {
    Counter a, b;
    TXAnyProcedureList list;
    list.AddUnique(TXAnyProcedure(&a, &Counter::Bump));
    list.AddUnique(TXAnyProcedure(&a, &Counter::Bump));
    list.AddUnique(TXAnyProcedure(&b, &Counter::Bump));
    list.AddUnique(TXAnyProcedure(&a, &Counter::Other));
    list.AddUnique(TXAnyProcedure(&plainBump));
    // Of five additions only the repeated Bump on a is dropped: another object or another method
    // makes a different entry.
    EXPECT_EQ(list.Count(), 4);
    for (const TXAnyProcedure& p : list)
        p();
    EXPECT_EQ(a.n, 1);
    EXPECT_EQ(b.n, 1);
    EXPECT_EQ(g_plain, 1);
    // A plain function has no object, so its data pointer is null.
    EXPECT_EQ(list.Items(4 - 1).Data(), nullptr);
}

TEST(UpdateCounter, IdleOnlyOutsideTheOutermostUpdate) {
    TXUpdateCounter c;
    EXPECT_TRUE(c.IsIdle());
    c.BeginUpdate();
    c.BeginUpdate();
    // One of two nested updates is still open after this.
    c.EndUpdate();
    EXPECT_FALSE(c.IsIdle());
    c.EndUpdate();
    EXPECT_TRUE(c.IsIdle());
}

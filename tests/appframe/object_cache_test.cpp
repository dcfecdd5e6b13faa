// The object cache: hits, misses, and the rule that keeps the costliest entries.
#include "core/cache/object_cache.h"

#include <gtest/gtest.h>
#include <map>

using namespace XCore;

namespace {

// Time as the cache sees it. It moves only while CountingBuilder runs, so an entry's measured cost
// is exactly the number the test chose.
int64_t gClock = 0;
std::map<QByteArray, int64_t> gCosts;
int gBuilds = 0;

int64_t FakeClock() {
    return gClock;
}

// Pretends to work by moving the clock on by the key's cost, which the cache reads as the build
// time.
bool CountingBuilder(const QByteArray& key, Ref<IXContentProvider>& provider) {
    ++gBuilds;
    gClock += gCosts[key];
    provider = host::Construct<TXManagedObjectContainer>(host::Construct<TXObject>());
    return true;
}

bool FailingBuilder(const QByteArray&, Ref<IXContentProvider>&) {
    return false;
}

class ObjectCache : public ::testing::Test {
protected:
    void SetUp() override {
        gClock = 0;
        gBuilds = 0;
        gCosts.clear();
        cache = host::Construct<TXObjectCache>(6, &TXCacheLTEComparer, &CountingBuilder);
        cache->SetStopwatch(&FakeClock);
    }
    void TearDown() override { cache->Free(); }

    // The cost matters only on a miss, because a hit does not run the builder.
    Ref<IXContentProvider> get(const char* key, int64_t cost) {
        gCosts[key] = cost;
        Ref<IXContentProvider> p;
        EXPECT_TRUE(cache->Get(key, p));
        return p;
    }
    // Asks through FindAlgorithm, because Get would build a missing key and hide its absence.
    bool cached(const char* key) const {
        TXCacheAlgorithm a;
        return cache->FindAlgorithm(key, a);
    }
    void fillSix() {
        for (int i = 0; i < 6; ++i)
            get(QByteArray::number(i).constData(), 10 * (i + 1)); // costs 10..60
    }

    TXObjectCache* cache = nullptr;
};

} // namespace

TEST_F(ObjectCache, HitReturnsTheStoredProviderAndCountsIt) {
    const Ref<IXContentProvider> first = get("a", 5);
    const Ref<IXContentProvider> again = get("a", 5);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(gBuilds, 1);
    TXCacheAlgorithm a;
    ASSERT_TRUE(cache->FindAlgorithm("a", a));
    // The Get that built the entry counts too, so one miss and one hit make 2.
    EXPECT_EQ(a.HitCount, 2);
    EXPECT_EQ(a.Cost, 5);
    // Not taken from the fake clock, which stands at 5 here.
    EXPECT_GT(a.LastAccess, 40000.0); // a date after 2009
}

TEST_F(ObjectCache, SeventhEntryReplacesTheCheapestWhenItCostsAtLeastAsMuch) {
    fillSix();
    get("same", 10);
    // The newcomer ties with key 0 at cost 10, and a tie goes to the newcomer. It is then the
    // cheapest itself, below key 1 at 20, so the next entry pushes it out.
    EXPECT_EQ(cache->Count(), 6);
    EXPECT_FALSE(cached("0"));
    EXPECT_TRUE(cached("same"));
    get("dear", 100);
    EXPECT_FALSE(cached("same"));
    EXPECT_TRUE(cached("dear"));
}

TEST_F(ObjectCache, CheaperThanEveryEntryIsUsedOnceAndNotKept) {
    fillSix();
    const Ref<IXContentProvider> p = get("cheap", 1);
    // Cost 1 is below the lowest stored cost of 10, so the entry is turned away, yet Get still
    // succeeds and hands over the provider.
    EXPECT_TRUE(p);
    EXPECT_FALSE(cached("cheap"));
    EXPECT_EQ(cache->Count(), 6);
    // The provider outlives its eviction for as long as it is held.
    EXPECT_NE(p->Content(), nullptr);
}

TEST_F(ObjectCache, SmallerCapacityKeepsTheCostliest) {
    fillSix();
    cache->SetCapacity(3);
    EXPECT_EQ(cache->Count(), 3);
    // Keys 3, 4 and 5 cost 40, 50 and 60, while key 2 costs 30 and is the dearest one dropped.
    EXPECT_TRUE(cached("5") && cached("4") && cached("3"));
    EXPECT_FALSE(cached("2"));
}

TEST_F(ObjectCache, ZeroCapacityKeepsEverything) {
    // Zero means no limit, so ten entries fit where the fixture's cache would hold six.
    cache->SetCapacity(0);
    for (int i = 0; i < 10; ++i)
        get(QByteArray::number(i).constData(), 1);
    EXPECT_EQ(cache->Count(), 10);
}

TEST_F(ObjectCache, FailedBuildStoresNothing) {
    // The fixture's cache has a builder that succeeds, so this test makes its own and frees it
    // itself, as TearDown frees only the fixture's.
    TXObjectCache* failing =
        host::Construct<TXObjectCache>(6, &TXCacheLTEComparer, &FailingBuilder);
    Ref<IXContentProvider> p;
    EXPECT_FALSE(failing->Get("x", p));
    EXPECT_FALSE(p);
    EXPECT_EQ(failing->Count(), 0);
    failing->Free();
}

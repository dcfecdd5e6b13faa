/*
 * Finds entries by a linear scan over their keys and builds missing ones on the spot. One mutex is
 * held for the whole lookup, build time included, so other callers wait for a slow builder, and a
 * builder must not call back into the same cache. Both eviction and shrinking sort the entries
 * first and then drop from the back.
 */
#include "core/cache/object_cache.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>

namespace XCore {

X_DEFINE_CLASS(TXManagedObjectContainer)
X_DEFINE_CLASS(TXObjectCache)

TXManagedObjectContainer::~TXManagedObjectContainer() {
    if (content_)
        content_->Free();
}

// Costs 5 and 3 give -1, so the 5 sorts first and the cheapest entry ends up at the back, where
// eviction takes it.
int TXCacheLTEComparer(const TXCacheAlgorithm& left, const TXCacheAlgorithm& right) {
    return right.Cost < left.Cost ? -1 : (right.Cost > left.Cost ? 1 : 0);
}

namespace {

int64_t SteadyTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The application clock as a date-time number: days since 1899-12-30, local time.
double ClockNow() {
    // Noon on 1900-01-01 gives 2 whole days plus 43200000 / 86400000, which is 2.5.
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime now = QDateTime::currentDateTime();
    return double(epoch.date().daysTo(now.date())) +
           double(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

void Touch(TXCacheAlgorithm& a) {
    ++a.HitCount;
    a.LastAccess = ClockNow();
}

} // namespace

bool TXObjectCache::Get(const QByteArray& key, Ref<IXContentProvider>& provider) {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_)
        if (e.Key == key) {
            Touch(e.Algorithm);
            provider = e.Value;
            return true;
        }

    const Stopwatch clock = stopwatch_ ? stopwatch_ : &SteadyTicks;
    const int64_t started = clock();
    Ref<IXContentProvider> built;
    // A failed build stores nothing, so the next request for the key runs the builder again.
    if (!builder_ || !builder_(key, built) || !built) {
        provider = nullptr;
        return false;
    }
    Entry fresh{key, TXCacheAlgorithm{}, built};
    fresh.Algorithm.Cost = clock() - started;
    Touch(fresh.Algorithm);
    provider = built;

    // A capacity of 0 or less means no limit. With a positive one the count never passes it,
    // because SetCapacity trims, so equality is enough to detect a full cache.
    if (capacity_ <= 0 || int(entries_.size()) != capacity_) {
        entries_.push_back(std::move(fresh));
        return true;
    }
    SortEntries();
    // With costs 9, 5 and 3 in a full cache, a new cost of 4 replaces the 3, while a new cost of 2
    // is not stored. The caller gets the built provider either way.
    if (fresh.Algorithm.Cost >= entries_.back().Algorithm.Cost) {
        entries_.pop_back();
        entries_.push_back(std::move(fresh));
    }
    return true;
}

void TXObjectCache::SetCapacity(int n) {
    std::lock_guard lock(mutex_);
    if (n == capacity_)
        return;
    capacity_ = n;
    if (n > 0 && n < int(entries_.size())) {
        SortEntries();
        entries_.resize(size_t(n));
        entries_.shrink_to_fit();
    }
}

int TXObjectCache::Count() const {
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}

bool TXObjectCache::FindAlgorithm(const QByteArray& key, TXCacheAlgorithm& algorithm) const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        if (e.Key == key) {
            algorithm = e.Algorithm;
            return true;
        }
    return false;
}

void TXObjectCache::SortEntries() {
    // Without a comparer the order stays as it is, and the last stored entry is the one at risk.
    if (comparer_)
        std::stable_sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
            return comparer_(a.Algorithm, b.Algorithm) < 0;
        });
}

} // namespace XCore

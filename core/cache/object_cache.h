#pragma once
// A small cache of objects that are costly to build: entries are found by raw key bytes,
// built on a miss by a builder whose run time is the entry's cost, and when the cache is
// full the cheapest entry makes room for a new one that cost at least as much.
#include "core/base/object.h"

#include <QByteArray>
#include <cstdint>
#include <mutex>
#include <vector>

namespace XCore {

// Hands out an object that it keeps alive as long as a reference to it is held.
class IXContentProvider : public virtual IInterface {
public:
    virtual host::Object* Content() = 0;
};

// A reference-counted holder that owns one object and frees it with itself.
class TXManagedObjectContainer : public TXManagedObject, public virtual IXContentProvider {
    X_OBJECT(TXManagedObjectContainer, TXManagedObject)
public:
    host::Object* Content() override { return content_; }
    int32_t _AddRef() override { return TXManagedObject::_AddRef(); }
    int32_t _Release() override { return TXManagedObject::_Release(); }
    ~TXManagedObjectContainer() override;

protected:
    explicit TXManagedObjectContainer(host::Object* content)
        : TXManagedObject(2), content_(content) {}

private:
    host::Object* content_;
};

#pragma pack(push, 1)
struct TXCacheAlgorithm {
    int64_t HitCount = 0;
    double LastAccess = 0; // the application clock (days since 1899-12-30)
    int64_t Cost = 0;      // stopwatch ticks (nanoseconds) the builder took
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
};
#pragma pack(pop)

// Orders two entries' algorithm records: negative when Left sorts first.
using TXCacheComparer = int (*)(const TXCacheAlgorithm& left, const TXCacheAlgorithm& right);
// The most expensive entry first.
int TXCacheLTEComparer(const TXCacheAlgorithm& left, const TXCacheAlgorithm& right);
// Builds the provider for a key; False (or no provider) when it cannot.
using TXCacheBuilder = bool (*)(const QByteArray& key, Ref<IXContentProvider>& provider);

class TXObjectCache : public TXObject {
    X_OBJECT(TXObjectCache, TXObject)
public:
    using Stopwatch = int64_t (*)();

    // The provider of Key, built on a miss; False when the builder failed.
    bool Get(const QByteArray& key, Ref<IXContentProvider>& provider);
    int Capacity() const { return capacity_; }
    void SetCapacity(int n);
    int Count() const;
    // The algorithm record of a cached key; False when the key is not cached.
    bool FindAlgorithm(const QByteArray& key, TXCacheAlgorithm& algorithm) const;
    // Replaces the clock that measures build costs (steady clock by default).
    void SetStopwatch(Stopwatch stopwatch) { stopwatch_ = stopwatch; }

protected:
    TXObjectCache(int capacity, TXCacheComparer comparer, TXCacheBuilder builder)
        : capacity_(capacity), comparer_(comparer), builder_(builder) {}

private:
    struct Entry {
        QByteArray Key;
        TXCacheAlgorithm Algorithm;
        Ref<IXContentProvider> Value;
    };
    void SortEntries();

    int capacity_;
    TXCacheComparer comparer_;
    TXCacheBuilder builder_;
    Stopwatch stopwatch_ = nullptr;
    std::vector<Entry> entries_;
    mutable std::mutex mutex_;
};

} // namespace XCore

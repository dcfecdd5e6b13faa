/*
 * Stores items in a vector whose size is the capacity, with count_ marking how many leading slots
 * are in use. Add and SetCount call Grow when they run out of slots, and the deleting methods
 * reset the slots they vacate. TXLitePairs puts a linear key search on top, reading the base's
 * slots and count directly, and gives the base a comparer built from its key and value comparers.
 */
#pragma once
// The light generic array list and key/value list: explicit capacity that grows to exactly
// the first need and then by doubling, and freed slots filled with empty values.
#include "core/base/comparer.h"
#include "core/base/lists.h"
#include "host/exceptions.h"

#include <vector>

namespace XCore {

template <typename T> class TXLiteList {
public:
    explicit TXLiteList(TXComparer<T> comparer = {})
        : comparer_(comparer ? std::move(comparer) : TXComparer<T>(DefaultCompare<T>)) {}
    virtual ~TXLiteList() = default;

    int Capacity() const { return int(items_.size()); }
    void SetCapacity(int value) {
        if (value < 0)
            Error(QStringLiteral("Argument out of range (%1)"), value);
        // Shrinking goes through SetCount first, so that count_ comes down with the slots and
        // never exceeds them.
        if (value < count_)
            SetCount(value);
        items_.resize(size_t(value));
    }
    int Count() const { return count_; }
    void SetCount(int value) {
        if (value < 0)
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        if (value > Capacity())
            Grow(value);
        for (int i = value; i < count_; ++i)
            items_[size_t(i)] = T{};
        count_ = value;
    }
    void Grow(int needed) {
        int capacity = Capacity();
        if (capacity == 0) {
            capacity = needed;
        } else {
            // Doubles from the current size: capacity 3 with 10 needed goes to 6, then 12. The
            // check comes before the doubling because twice 2^30 no longer fits an int.
            while (capacity < needed) {
                if (capacity >= (1 << 30))
                    throw host::EOutOfMemory(QStringLiteral("Out of memory"));
                capacity *= 2;
            }
        }
        if (capacity > Capacity())
            items_.resize(size_t(capacity));
    }
    int Add(const T& item) {
        if (count_ + 1 > Capacity())
            Grow(count_ + 1);
        items_[size_t(count_)] = item;
        return count_++;
    }
    void Delete(int index) {
        if (index < 0 || index >= count_)
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        for (int i = index; i + 1 < count_; ++i)
            items_[size_t(i)] = std::move(items_[size_t(i) + 1]);
        // The last slot is the deleted item or one just moved from, so it is reset to let go of
        // what it still holds; the capacity does not change.
        items_[size_t(--count_)] = T{};
    }
    void DeleteRange(int index, int n) {
        if (index < 0 || n < 0 || index + n > count_)
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        if (n == 0)
            return;
        // With 5 items, index 1 and n 2, items 3 and 4 move to 1 and 2, slots 3 and 4 are reset
        // and the count becomes 3.
        for (int i = index; i + n < count_; ++i)
            items_[size_t(i)] = std::move(items_[size_t(i + n)]);
        for (int i = count_ - n; i < count_; ++i)
            items_[size_t(i)] = T{};
        count_ -= n;
    }
    // A copy of the item; raises outside 0..Count-1.
    T Items(int index) const {
        if (index < 0 || index >= count_)
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        return items_[size_t(index)];
    }
    // The slot itself, without a range check.
    T* PItems(int index) { return &items_[size_t(index)]; }
    const T* PItems(int index) const { return &items_[size_t(index)]; }
    // Drops the slots too, so Capacity returns to 0 and the next growth takes exactly what is
    // needed; SetCount(0) keeps them.
    void Clear() {
        items_.clear();
        items_.shrink_to_fit();
        count_ = 0;
    }
    const TXComparer<T>& Comparer() const { return comparer_; }

protected:
    // Raises the list error formatted from Msg with Data.
    virtual void Error(const QString& msg, int data) { throw host::EListError(msg.arg(data)); }
    std::vector<T> items_;
    int count_ = 0;
    TXComparer<T> comparer_;
};

template <typename K, typename V> class TXLitePairs : public TXLiteList<TXPair<K, V>> {
    using Base = TXLiteList<TXPair<K, V>>;

public:
    // Base is constructed before keys_ and values_, so the lambda must not be called until
    // construction ends; the base constructor only stores it.
    explicit TXLitePairs(TXComparer<K> keys = {}, TXComparer<V> values = {})
        : Base([this](const TXPair<K, V>& a, const TXPair<K, V>& b) {
              const int c = keys_(a.Key, b.Key);
              return c != 0 ? c : values_(a.Value, b.Value);
          }),
          keys_(keys ? keys : TXComparer<K>(DefaultCompare<K>)),
          values_(values ? values : TXComparer<V>(DefaultCompare<V>)) {}
    // The base's comparer captures this, so a copy would go on comparing through the source
    // object's members.
    TXLitePairs(const TXLitePairs&) = delete;
    TXLitePairs& operator=(const TXLitePairs&) = delete;

    int IndexOfKey(const K& key) const {
        for (int i = 0; i < this->count_; ++i)
            if (keys_(this->items_[size_t(i)].Key, key) == 0)
                return i;
        return -1;
    }
    V GetValue(const K& key) const {
        const int i = IndexOfKey(key);
        return i >= 0 ? this->items_[size_t(i)].Value : V{};
    }
    void SetValue(const K& key, const V& value) {
        const int i = IndexOfKey(key);
        if (i >= 0)
            this->items_[size_t(i)].Value = value;
        else
            Add(key, value);
    }
    // Does not look for the key, so repeated keys are possible; IndexOfKey, and with it GetValue,
    // SetValue and Remove, then reaches just the first.
    int Add(const K& key, const V& value) { return Base::Add(TXPair<K, V>{key, value}); }
    void Remove(const K& key) {
        const int i = IndexOfKey(key);
        if (i >= 0)
            this->Delete(i);
    }

private:
    TXComparer<K> keys_;
    TXComparer<V> values_;
};

} // namespace XCore

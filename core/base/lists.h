#pragma once
// The framework's generic lists and value types: TXList, TXQueue, pairs and pair lists,
// parameterless routines (TXAnyProcedure) and their list, the update counter and arrays.
#include "core/base/comparer.h"
#include "host/exceptions.h"
#include "host/method.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <deque>
#include <vector>

namespace XCore {

template <typename T> class TXList {
public:
    TXList() = default;
    explicit TXList(TXComparer<T> comparer) : comparer_(std::move(comparer)) {}

    int Count() const { return int(items_.size()); }
    const T& Items(int index) const {
        checkIndex(index);
        return items_[size_t(index)];
    }
    T& Items(int index) {
        checkIndex(index);
        return items_[size_t(index)];
    }
    int Add(const T& item) {
        items_.push_back(item);
        return Count() - 1;
    }
    void Insert(int index, const T& item) {
        if (index < 0 || index > Count())
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
        items_.insert(items_.begin() + index, item);
    }
    void Delete(int index) {
        checkIndex(index);
        items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }
    // The first element that the comparer calls equal; -1 when none.
    int IndexOf(const T& item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (compare(items_[i], item) == 0)
                return int(i);
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int Remove(const T& item) {
        const int i = IndexOf(item);
        if (i >= 0)
            Delete(i);
        return i;
    }
    void Sort() {
        std::stable_sort(items_.begin(), items_.end(),
                         [this](const T& a, const T& b) { return compare(a, b) < 0; });
    }
    int compare(const T& a, const T& b) const {
        return comparer_ ? comparer_(a, b) : DefaultCompare(a, b);
    }
    void SetComparer(TXComparer<T> comparer) { comparer_ = std::move(comparer); }
    const TXComparer<T>& Comparer() const { return comparer_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    void checkIndex(int index) const {
        if (index < 0 || index >= Count())
            throw host::EArgumentOutOfRange(QStringLiteral("Argument out of range"));
    }
    std::vector<T> items_;
    TXComparer<T> comparer_;
};

template <typename T> class TXQueue {
public:
    void Enqueue(const T& item) { items_.push_back(item); }
    T Dequeue() {
        if (items_.empty())
            throw host::EListError(QStringLiteral("Unbalanced stack or queue operation"));
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    const T& Peek() const { return items_.front(); }
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    template <typename Pred> void RemoveIf(Pred pred) { std::erase_if(items_, pred); }

private:
    std::deque<T> items_;
};

template <typename K, typename V> struct TXPair {
    K Key{};
    V Value{};
};

// Pairs compared by key first and by value only when the keys are equal.
template <typename K, typename V> class TXPairs : public TXList<TXPair<K, V>> {
public:
    explicit TXPairs(TXComparer<K> keys = {}, TXComparer<V> values = {})
        : keys_(keys ? keys : TXComparer<K>(DefaultCompare<K>)),
          values_(values ? values : TXComparer<V>(DefaultCompare<V>)) {
        this->SetComparer([this](const TXPair<K, V>& a, const TXPair<K, V>& b) {
            const int c = keys_(a.Key, b.Key);
            return c != 0 ? c : values_(a.Value, b.Value);
        });
    }
    TXPairs(const TXPairs&) = delete;
    TXPairs& operator=(const TXPairs&) = delete;

    int IndexOfKey(const K& key) const {
        for (int i = 0; i < this->Count(); ++i)
            if (keys_(this->Items(i).Key, key) == 0)
                return i;
        return -1;
    }
    // The value of Key, or the empty value when the key is absent.
    V GetValue(const K& key) const {
        const int i = IndexOfKey(key);
        return i >= 0 ? this->Items(i).Value : V{};
    }

private:
    TXComparer<K> keys_;
    TXComparer<V> values_;
};

// A parameterless routine: a method of an object, or a plain procedure.
using TXAnyProcedure = host::Method<void()>;

// Orders by the routine's code, then by its object.
struct TXAnyProcedureComparer {
    int operator()(const TXAnyProcedure& a, const TXAnyProcedure& b) const { return a.Compare(b); }
};

class TXAnyProcedureList : public TXList<TXAnyProcedure> {
public:
    TXAnyProcedureList() : TXList<TXAnyProcedure>(TXAnyProcedureComparer{}) {}
    // Appends unless the same routine of the same object is present; returns its index.
    int AddUnique(const TXAnyProcedure& p) {
        const int i = IndexOf(p);
        return i >= 0 ? i : Add(p);
    }
};

// Batches change notifications: idle until the first BeginUpdate, again after the last
// EndUpdate.
class TXUpdateCounter {
public:
    void BeginUpdate() {
        if (!tokenHeld_) {
            count_ = 1;
            tokenHeld_ = true;
        } else {
            ++count_;
        }
    }
    void EndUpdate() {
        if (count_ == 1)
            tokenHeld_ = false;
        --count_;
    }
    bool IsIdle() const { return !tokenHeld_; }
    int32_t Count() const { return count_; }

private:
    int32_t count_ = 0;
    bool tokenHeld_ = false;
};

using TXByteArrays = QList<QByteArray>;
using TX64BitArray = std::vector<uint64_t>;
using TXUInt32Array = std::vector<uint32_t>;

} // namespace XCore

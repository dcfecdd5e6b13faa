#pragma once
// Owned collections with name lookup and merge modes.
#include "core/base/collection_item.h"
#include "host/collection.h"

namespace XCore {

// How Merge treats a source item whose display name already exists in the target.
enum class TXMergeMode : int {
    AddMissing = 0,       // added only when no item of that name exists
    AddAll = 1,           // added whatever the names (any value not listed here)
    RaiseOnDuplicate = 2, // raises "Duplicate: <name>" at the first existing name
    AssignOrAdd = 3,      // assigned into the existing item, or added
    AssignExisting = 4,   // assigned into the existing item, skipped otherwise
};

class TXCustomCollection : public host::Collection {
    X_OBJECT(TXCustomCollection, host::Collection)
public:
    explicit TXCustomCollection(const host::MetaClass& itemClass, host::Persistent* owner = nullptr)
        : host::Collection(itemClass, owner) {}

    // Adds a copy of every item of Source, in order.
    void AppendFrom(host::Collection* source);
    void Merge(host::Collection* source, int mode);
    // The first item whose display name equals Name with A-Z folded; -1 when none.
    int IndexOfName(const QString& name) const;
    host::CollectionItem* FindByName(const QString& name) const;

protected:
    TXCustomCollection() = default;
};

// A collection of items of class T (or a descendant of T).
template <typename T> class TXCollection : public TXCustomCollection {
public:
    explicit TXCollection(host::Persistent* owner = nullptr)
        : TXCustomCollection(T::StaticClass(), owner) {}
    // An ItemClass that does not descend from T is replaced by T.
    TXCollection(host::Persistent* owner, const host::MetaClass& itemClass)
        : TXCustomCollection(
              itemClass.InheritsFrom(T::StaticClass()) ? itemClass : T::StaticClass(), owner) {}

    T* Items(int index) const { return static_cast<T*>(TXCustomCollection::Items(index)); }
    T* Add() { return static_cast<T*>(TXCustomCollection::Add()); }
    T* Insert(int index) { return static_cast<T*>(TXCustomCollection::Insert(index)); }
    T* FindByName(const QString& name) const {
        return static_cast<T*>(TXCustomCollection::FindByName(name));
    }
};

} // namespace XCore

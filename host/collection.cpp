/*
 * Keeps an item's collection pointer and the collection's list in step. Joining and leaving go
 * through insertItem and removeItem, which also notify descendants, and a freed item removes
 * itself from its collection. Update calls are held back while updateCount_ is above zero, and the
 * outermost EndUpdate makes one for the whole collection.
 */
#include "host/collection.h"

#include "host/exceptions.h"

namespace host {

X_DEFINE_CLASS(CollectionItem)
X_DEFINE_CLASS(Collection)

CollectionItem::~CollectionItem() {
    // By now the descendant's destructor has run, so Notify gets an item of which only the base
    // part is left.
    if (collection_)
        collection_->removeItem(this);
}

void CollectionItem::SetCollection(Collection* value) {
    if (collection_ == value)
        return;
    if (collection_)
        collection_->removeItem(this);
    if (value)
        value->insertItem(this);
}

int CollectionItem::Index() const {
    return collection_ ? int(collection_->items_.indexOf(this)) : -1;
}

void CollectionItem::SetIndex(int value) {
    const int current = Index();
    // An index out of range is ignored without an exception, unlike in Collection::Items.
    if (current < 0 || value == current || value < 0 || value >= collection_->Count())
        return;
    collection_->items_.move(current, value);
    Changed(true);
}

Persistent* CollectionItem::GetOwner() const {
    return collection_;
}

void CollectionItem::Changed(bool all) {
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(all ? nullptr : this);
}

Collection::Collection(const MetaClass& itemClass, Persistent* owner)
    : itemClass_(&itemClass), owner_(owner) {}

Collection::~Collection() {
    // Keeps the removals below from calling Update on a collection that is being destroyed.
    updateCount_ = 1;
    while (!items_.isEmpty())
        items_.last()->Free();
}

CollectionItem* Collection::Items(int index) const {
    if (index < 0 || index >= items_.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[index];
}

CollectionItem* Collection::Add() {
    Object* fresh = itemClass_->NewInstance();
    auto* item = dynamic_cast<CollectionItem*>(fresh);
    if (!item) {
        delete fresh;
        throw EInvalidOperation(
            QStringLiteral("Cannot create an item of class %1").arg(itemClass_->ClassName()));
    }
    item->SetCollection(this);
    CompleteConstruction(item);
    return item;
}

CollectionItem* Collection::Insert(int index) {
    CollectionItem* item = Add();
    // Add has put the item at the end; an index out of range leaves it there.
    item->SetIndex(index);
    return item;
}

void Collection::Delete(int index) {
    Items(index)->Free();
}

void Collection::Clear() {
    if (items_.isEmpty())
        return;
    BeginUpdate();
    while (!items_.isEmpty())
        items_.last()->Free();
    EndUpdate();
}

CollectionItem* Collection::FindItemID(int id) const {
    for (CollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void Collection::Exchange(int a, int b) {
    // Called only for the range check, which raises before anything is swapped.
    Items(a);
    Items(b);
    items_.swapItemsAt(a, b);
    Changed();
}

void Collection::EndUpdate() {
    // With two nested BeginUpdate calls the count goes 2, 1, 0 and only the last step reports; a
    // surplus call does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void Collection::Changed() {
    if (updateCount_ == 0)
        Update(nullptr);
}

void Collection::Assign(Persistent* source) {
    auto* other = dynamic_cast<Collection*>(source);
    if (!other) {
        Persistent::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (CollectionItem* item : other->items_)
            Add()->Assign(item);
    } catch (...) {
        // Without this, an exception would leave the count raised and silence all later updates.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void Collection::insertItem(CollectionItem* item) {
    item->collection_ = this;
    // Numbers are not reused after a removal, and an item that changes collection gets a new one.
    item->id_ = nextId_++;
    items_.append(item);
    Notify(item, true);
    Changed();
}

void Collection::removeItem(CollectionItem* item) {
    // Runs while the item is still listed, so a descendant can still ask for its index.
    Notify(item, false);
    items_.removeOne(item);
    item->collection_ = nullptr;
    Changed();
}

} // namespace host

#pragma once
// The class library's owned collection: items of one item class, created by the collection,
// freed with it, each knowing its collection and index.
#include "host/persistent.h"

#include <QList>

namespace host {

class Collection;

class CollectionItem : public Persistent {
    X_OBJECT(CollectionItem, Persistent)
public:
    ~CollectionItem() override;

    Collection* GetCollection() const { return collection_; }
    // Moves the item into another collection (nullptr: out of any collection).
    virtual void SetCollection(Collection* value);
    int Index() const;
    void SetIndex(int value);
    int ID() const { return id_; }
    QString DisplayName() const { return GetDisplayName(); }
    void SetDisplayNameText(const QString& value) { SetDisplayName(value); }
    Persistent* GetOwner() const override;

protected:
    CollectionItem() = default;
    // The class name unless a descendant keeps a name of its own.
    virtual QString GetDisplayName() const { return ClassName(); }
    virtual void SetDisplayName(const QString&) { Changed(false); }
    void Changed(bool all);

private:
    friend class Collection;
    Collection* collection_ = nullptr;
    int id_ = 0;
};

class Collection : public Persistent {
    X_OBJECT(Collection, Persistent)
public:
    explicit Collection(const MetaClass& itemClass, Persistent* owner = nullptr);
    ~Collection() override;

    const MetaClass& ItemClass() const { return *itemClass_; }
    int Count() const { return int(items_.size()); }
    CollectionItem* Items(int index) const;
    // Creates an item of the item class at the end (or at Index) and returns it.
    CollectionItem* Add();
    CollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    CollectionItem* FindItemID(int id) const;
    void Exchange(int a, int b);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // Clear, then an item per source item, each assigned from its source item.
    void Assign(Persistent* source) override;
    Persistent* GetOwner() const override { return owner_; }
    void SetOwner(Persistent* owner) { owner_ = owner; }

protected:
    Collection() : Collection(CollectionItem::StaticClass()) {}
    void SetItemClass(const MetaClass& itemClass) { itemClass_ = &itemClass; }
    // Called after a change; Item nullptr means the whole collection changed.
    virtual void Update(CollectionItem* /*item*/) {}
    // Called when an item joins (added = true) or leaves the collection.
    virtual void Notify(CollectionItem* /*item*/, bool /*added*/) {}
    void Changed();

private:
    friend class CollectionItem;
    void insertItem(CollectionItem* item);
    void removeItem(CollectionItem* item);

    const MetaClass* itemClass_;
    Persistent* owner_;
    QList<CollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};

} // namespace host

#pragma once
// Lists of objects that may own them, with name lookup over named persistents.
#include "core/base/persistent.h"
#include "host/object.h"

#include <QList>

namespace XCore {

class TXCustomObjectList : public host::Object {
    X_OBJECT(TXCustomObjectList, host::Object)
public:
    explicit TXCustomObjectList(bool ownsObjects = true)
        : ownsObjects_(ownsObjects), itemClass_(&host::Persistent::StaticClass()) {}
    ~TXCustomObjectList() override { Clear(); }

    // The class every item descends from. Readers that create items from a class name read
    // from data refuse any class outside it. Persistent unless a typed list narrows it.
    const host::MetaClass& ItemClass() const { return *itemClass_; }
    void SetItemClass(const host::MetaClass& cls) { itemClass_ = &cls; }
    // A new, fully constructed item of the item class, not yet in the list; nullptr when
    // that class cannot be created.
    virtual host::Object* CreateItem() const;

    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool value) { ownsObjects_ = value; }
    int Count() const { return int(items_.size()); }
    host::Object* Items(int index) const { return items_.at(index); }
    int Add(host::Object* object) {
        items_.append(object);
        return Count() - 1;
    }
    void Insert(int index, host::Object* object) { items_.insert(index, object); }
    int IndexOf(const host::Object* object) const { return int(items_.indexOf(object)); }
    // Removes the item at Index, freeing it when the list owns its objects.
    void Delete(int index);
    int Remove(host::Object* object);
    host::Object* Extract(host::Object* object);
    void Clear();

    // Adds deep copies of Source's items; the base adds nothing and returns 0.
    virtual int AddCopies(TXCustomObjectList* /*source*/) { return 0; }
    // Appends Object unless the list holds it already; returns its index.
    int AddUnique(host::Object* object);
    // The first named persistent whose Name equals Name with A-Z folded; -1 when none.
    int IndexOfName(const QString& name) const;
    void RemoveName(const QString& name);

private:
    bool ownsObjects_;
    const host::MetaClass* itemClass_;
    QList<host::Object*> items_;
};

// A list of objects of class T; AddCopies makes a new instance of each item's class and
// assigns it from the item.
template <typename T> class TXObjectList : public TXCustomObjectList {
public:
    explicit TXObjectList(bool ownsObjects = true) : TXCustomObjectList(ownsObjects) {
        SetItemClass(T::StaticClass());
    }
    T* Items(int index) const { return static_cast<T*>(TXCustomObjectList::Items(index)); }
    int Add(T* object) { return TXCustomObjectList::Add(object); }

    int AddCopies(TXCustomObjectList* source) override {
        int added = 0;
        for (int i = 0; i < source->Count(); ++i) {
            auto* from = dynamic_cast<T*>(source->Items(i));
            if (!from)
                continue;
            auto* copy =
                static_cast<T*>(host::CompleteConstruction(from->ClassType().NewInstance()));
            if (!copy)
                continue;
            if constexpr (std::is_base_of_v<host::Persistent, T>)
                copy->Assign(from);
            Add(copy);
            ++added;
        }
        return added;
    }
};

} // namespace XCore

#pragma once
// The owning object list of the filer layer: optionally kept sorted by a compare callback,
// with a policy for equal objects, and a language object of its own. It shares its name
// with the typed object list of the base layer, hence the nested namespace.
#include "core/base/object_list.h"
#include "core/filers/filerable_object.h"
#include "host/owned.h"

#include <functional>

namespace XCore::XFilers {

// What Add does with an object equal to one already in a sorted list.
enum TXDuplicates : uint8_t {
    dupIgnore = 0, // not inserted; Add returns the index of the one already there
    dupAccept = 1, // inserted beside it
    dupError = 2,  // EListError "Duplicate"
};

class TXObjectList : public TXCustomObjectList {
    X_OBJECT(TXObjectList, TXCustomObjectList)
public:
    using TCompare = std::function<int(host::Object* a, host::Object* b)>;
    using TEquals = std::function<bool(host::Object* a, host::Object* b)>;

    explicit TXObjectList(bool ownsObjects = true);

    bool Sorted = false;
    uint8_t Duplicates = dupIgnore;
    // Orders two objects; empty: every pair compares as equal.
    TCompare Compare;
    // Confirms that two objects that compare as equal are the same entry; empty: never.
    TEquals Equals;

    TXLgObject* LgObject() const { return lgObject_.get(); }

    // Unsorted: appends. Sorted: inserts at the place the binary search finds. The list
    // takes the object (Object is left empty) only when it inserts it; an object that is
    // not inserted, or that makes Add raise, stays with the caller.
    template <typename T> int Add(host::Owned<T>& object) {
        bool taken = false;
        const int index = addObject(object.get(), taken);
        if (taken)
            object.release();
        return index;
    }
    // The binary search of a sorted list: True when an equal object confirmed by Equals is
    // there; Index receives its position, or the place to insert. Unless duplicates are
    // accepted, the first of several equal objects is found.
    bool Find(host::Object* object, int& index) const;
    // A new instance of each persistent item of Source, assigned from it; returns how many
    // the list took.
    int AddCopies(TXCustomObjectList* source) override;
    // Copies Source's language object, then adds copies of its items (after emptying this
    // list when Replace is set).
    void Assign(TXObjectList* source, bool replace = true);
    // True when every item is an empty filerable object.
    bool IsEmpty() const;

private:
    int addObject(host::Object* object, bool& taken);

    host::Owned<TXLgObject> lgObject_;
};

} // namespace XCore::XFilers

/*
 * Keeps an object list in order by binary search and fills it with copies of another list's items.
 * Add goes through addObject, which asks Find for the place when the list is sorted and reports in
 * taken whether the object went in. AddCopies counts by that result, and Assign builds on
 * AddCopies.
 */
#include "core/filers/sorted_object_list.h"

#include "core/base/persistent.h"
#include "host/exceptions.h"

namespace XCore::XFilers {

X_DEFINE_CLASS(TXObjectList)

TXObjectList::TXObjectList(bool ownsObjects)
    : TXCustomObjectList(ownsObjects), lgObject_(host::Construct<TXLgObject>()) {}

bool TXObjectList::Find(host::Object* object, int& index) const {
    bool found = false;
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int i = low + (high - low) / 2;
        const int c = Compare ? Compare(Items(i), object) : 0;
        if (c < 0) {
            low = i + 1;
            continue;
        }
        // An equal pair also sends the search left: with dupAccept, keys 1, 2, 2, 3 and a new 2,
        // it tries 1, then 0, and ends with index 1, before the existing twos.
        high = i - 1;
        if (c == 0 && Equals && Equals(Items(i), object)) {
            found = true;
            // With high already at i - 1, setting low to i ends the loop and makes i the result.
            if (Duplicates != dupAccept)
                low = i;
        }
    }
    index = low;
    return found;
}

int TXObjectList::addObject(host::Object* object, bool& taken) {
    int index = Count();
    if (Sorted && Find(object, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw host::EListError(QStringLiteral("Duplicate"));
    }
    Insert(index, object);
    // Set only once Insert has returned, so an object whose insertion raises still belongs to the
    // caller.
    taken = true;
    return index;
}

int TXObjectList::AddCopies(TXCustomObjectList* source) {
    int added = 0;
    for (int i = 0; i < source->Count(); ++i) {
        auto* from = dynamic_cast<TXPersistent*>(source->Items(i));
        if (!from)
            continue;
        host::Owned<host::Object> copy(host::CompleteConstruction(from->ClassType().NewInstance()));
        auto* persistent = dynamic_cast<TXPersistent*>(copy.get());
        if (!persistent)
            continue;
        persistent->Assign(from);
        Add(copy);
        // Add empties copy only when the list took it; a duplicate left out is freed with copy at
        // the end of this pass.
        if (!copy)
            ++added;
    }
    return added;
}

void TXObjectList::Assign(TXObjectList* source, bool replace) {
    lgObject_->Assign(source->lgObject_.get());
    if (replace)
        Clear();
    AddCopies(source);
}

bool TXObjectList::IsEmpty() const {
    // A list without items is empty; an item that isn't a filerable object makes it non-empty.
    for (int i = 0; i < Count(); ++i) {
        auto* item = dynamic_cast<TXFilerableObject*>(Items(i));
        if (!item || !item->IsEmpty())
            return false;
    }
    return true;
}

} // namespace XCore::XFilers

/*
 * Removes, finds and creates items of an object list that may own them. Remove, RemoveName and
 * Clear go through Delete, where ownership decides whether the item is freed; Extract bypasses it
 * and hands the object to the caller still alive.
 */
#include "core/base/object_list.h"

#include "core/base/class_factory.h"
#include "core/base/text_compare.h"

namespace XCore {

X_DEFINE_CLASS(TXCustomObjectList)

host::Object* TXCustomObjectList::CreateItem() const {
    return CreateInstanceOf(itemClass_);
}

void TXCustomObjectList::Delete(int index) {
    // Taken out before it is freed, so code run by its destruction no longer finds this entry in
    // the list.
    host::Object* object = items_.takeAt(index);
    if (ownsObjects_ && object)
        object->Free();
}

int TXCustomObjectList::Remove(host::Object* object) {
    const int i = IndexOf(object);
    if (i >= 0)
        Delete(i);
    return i;
}

host::Object* TXCustomObjectList::Extract(host::Object* object) {
    const int i = IndexOf(object);
    if (i < 0)
        return nullptr;
    return items_.takeAt(i);
}

void TXCustomObjectList::Clear() {
    while (!items_.isEmpty())
        Delete(Count() - 1);
}

int TXCustomObjectList::AddUnique(host::Object* object) {
    const int i = IndexOf(object);
    return i >= 0 ? i : Add(object);
}

int TXCustomObjectList::IndexOfName(const QString& name) const {
    // Items that are not named persistents, null included, are skipped.
    for (int i = 0; i < Count(); ++i)
        if (auto* named = dynamic_cast<TXNamedPersistent*>(items_[i]))
            if (SameTextAscii(named->Name(), name))
                return i;
    return -1;
}

void TXCustomObjectList::RemoveName(const QString& name) {
    const int i = IndexOfName(name);
    if (i >= 0)
        Delete(i);
}

} // namespace XCore

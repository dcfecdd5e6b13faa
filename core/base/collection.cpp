/*
 * Copies items between collections, either plainly or matched by display name. Each copy is an Add
 * on the target followed by Assign from the source item, so the source keeps its own items.
 */
#include "core/base/collection.h"

#include "core/base/text_compare.h"
#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(TXCustomCollection)

void TXCustomCollection::AppendFrom(host::Collection* source) {
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
}

void TXCustomCollection::Merge(host::Collection* source, int mode) {
    for (int i = 0; i < source->Count(); ++i) {
        host::CollectionItem* from = source->Items(i);
        // Looked up afresh for each source item, so items added earlier in this merge count as
        // existing. With AddMissing, source names "A" and "a" yield one item, provided Assign
        // copies the name.
        const int existing = IndexOfName(from->DisplayName());
        switch (TXMergeMode(mode)) {
        case TXMergeMode::AddMissing:
            if (existing < 0)
                Add()->Assign(from);
            break;
        case TXMergeMode::RaiseOnDuplicate:
            // Items merged before the duplicate was met stay in the target; nothing is rolled
            // back.
            if (existing >= 0)
                throw host::EListError(QStringLiteral("Duplicate: ") + from->DisplayName());
            Add()->Assign(from);
            break;
        case TXMergeMode::AssignOrAdd:
            (existing >= 0 ? Items(existing) : Add())->Assign(from);
            break;
        case TXMergeMode::AssignExisting:
            if (existing >= 0)
                Items(existing)->Assign(from);
            break;
        default:
            Add()->Assign(from);
            break;
        }
    }
}

int TXCustomCollection::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(Items(i)->DisplayName(), name))
            return i;
    return -1;
}

host::CollectionItem* TXCustomCollection::FindByName(const QString& name) const {
    const int i = IndexOfName(name);
    return i >= 0 ? Items(i) : nullptr;
}

} // namespace XCore

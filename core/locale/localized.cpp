/*
 * Carries the language id of a collection item through clearing and copying.
 */
#include "core/locale/localized.h"

namespace XCore {

X_DEFINE_CLASS(TXLocalizedPersistent)
X_DEFINE_CLASS(TXLocalizedCollectionItem)

void TXLocalizedCollectionItem::Clear() {
    TXManagedCollectionItem::Clear();
    lgID_ = 0;
}

bool TXLocalizedCollectionItem::AssignFrom(host::Persistent* source) {
    // A source of another class leaves the id as it was.
    if (auto* item = dynamic_cast<TXLocalizedCollectionItem*>(source))
        lgID_ = item->lgID_;
    return TXManagedCollectionItem::AssignFrom(source);
}

} // namespace XCore

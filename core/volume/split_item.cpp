/*
 * Assigns through the base item first, then takes over the extents if the source is a TXSplitItem
 * too, refreshing the total that GetSize returns.
 */
#include "core/volume/split_item.h"

namespace XCore {

X_DEFINE_CLASS(TXSplitItem)

bool TXSplitItem::AssignFrom(host::Persistent* source) {
    TXCollectionItem::AssignFrom(source);
    if (auto* other = dynamic_cast<TXSplitItem*>(source)) {
        blocks_ = other->blocks_;
        blocks_.UpdateTotal();
    }
    return true;
}

} // namespace XCore

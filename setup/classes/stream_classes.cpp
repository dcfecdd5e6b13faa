/*
 * Extends the framework's stream items and collections with installer values that must follow an
 * assignment. The AssignFrom overrides let the base copy first and give up when it refuses the
 * source, then copy their own field if the source has one. The size object turns picture sizes
 * meant for 96 dpi into screen pixels.
 */
#include "setup/classes/stream_classes.h"

#include "setup/base/window_metrics.h"

#include "host/property_info.h"

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXStreamItem)
X_DEFINE_CLASS_PROPS(TXStreamCollectionObject)
X_DEFINE_CLASS(TXStreamCollection)
X_DEFINE_CLASS(TXSizeStreamObject)

void TXStreamItem::DescribeProperties(host::PropertyList& list) {
    list.Add("XFilter", &TXStreamItem::XFilter, &TXStreamItem::SetXFilter);
}

void TXStreamItem::Clear() {
    XCore::TXStreamItem::Clear();
    xFilter_.clear();
}

bool TXStreamItem::AssignFrom(host::Persistent* source) {
    if (!XCore::TXStreamItem::AssignFrom(source))
        return false;
    // A source of the plain framework class has no filter; this item's own then stays as it was.
    if (auto* other = dynamic_cast<TXStreamItem*>(source))
        xFilter_ = other->xFilter_;
    return true;
}

void TXStreamCollectionObject::DescribeProperties(host::PropertyList& list) {
    list.Add("IndexFileName", &TXStreamCollectionObject::IndexFileName,
             &TXStreamCollectionObject::SetIndexFileName);
}

bool TXStreamCollectionObject::AssignFrom(host::Persistent* source) {
    if (!TXLgObject::AssignFrom(source))
        return false;
    if (auto* other = dynamic_cast<TXStreamCollectionObject*>(source))
        indexFileName_ = other->indexFileName_;
    return true;
}

TXStreamCollection::TXStreamCollection(host::Persistent* owner)
    : XCore::TXLocalizedCollection<TXStreamItem>(owner),
      listObj_(host::Construct<TXStreamCollectionObject>()) {}

TXStreamCollection::~TXStreamCollection() {
    listObj_->Free();
}

void TXStreamCollection::Assign(host::Persistent* source) {
    XCore::TXLocalizedCollection<TXStreamItem>::Assign(source);
    if (auto* other = dynamic_cast<TXStreamCollection*>(source))
        listObj_->Assign(other->listObj_);
}

void TXSizeStreamObject::Scale(int pixelsPerInch) {
    // A width of 32 at 144 dpi becomes 32 * 144 / 96 = 48. The result replaces the old size, so a
    // second call would scale it again, to 72.
    SetWidth(MulDiv(Width(), pixelsPerInch, 96));
    SetHeight(MulDiv(Height(), pixelsPerInch, 96));
}

void TXSizeStreamObject::ScaleToScreen() {
    Scale(ScaledMetrics().PixelsPerInch());
}

} // namespace XInstall

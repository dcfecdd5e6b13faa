/*
 * Supplies the about dialog with its icon and publishes the flag for the updates button. The
 * options create and own a product object, which looks the icon up in the skin each time it is
 * asked.
 */
#include "appframe/dialogs/about_options.h"

#include "appframe/skin/skin_images.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomAboutProductOptions)
X_DEFINE_CLASS(TXAboutProductOptions)
X_DEFINE_CLASS_PROPS(TXAboutDialogOptions)

XMedia::TXImageObject* TXAboutProductOptions::GetIcon() {
    TXImageCollection* images = SkinAppImages();
    if (!images || images->Count() == 0)
        return nullptr;
    // Item 0 exists because an empty set has returned already; it stays the answer when no larger
    // picture is found.
    XMedia::TXImageItem* item = images->Items(0);
    if (XCore::ScreenMetrics().PixelsPerInchY > 96)
        if (XMedia::TXImageItem* large = images->FindByName(QStringLiteral("Application48")))
            item = large;
    return item->Data();
}

void TXAboutDialogOptions::DescribeProperties(host::PropertyList& list) {
    list.Add("ShowUpdates", &TXAboutDialogOptions::ShowUpdates,
             &TXAboutDialogOptions::SetShowUpdates);
}

// Made here, so ProductOptions returns null until construction has finished.
void TXAboutDialogOptions::AfterConstruction() {
    TXDialogData::AfterConstruction();
    product_ = host::Construct<TXAboutProductOptions>(static_cast<host::Component*>(this));
}

} // namespace XLoom

/*
 * Exposes the settings of a skin image set as component properties and reads them from text, with
 * a new layout of the set at the end.
 */
#include "setup/graphics/stored_skin_images.h"

#include "setup/graphics/x_graphics.h"

#include "core/streaming/form_text.h"
#include "host/property_info.h"

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXStoredSkinImages)

TXStoredSkinImages::TXStoredSkinImages(host::Component* owner)
    : XCore::TXComponent(owner), skin_(GraphicsWork().ScreenPixelsPerInch) {}

void TXStoredSkinImages::DescribeProperties(host::PropertyList& list) {
    list.Add("Images", &TXStoredSkinImages::Images);
    list.Add("TransparentColor", &TXStoredSkinImages::TransparentColor,
             &TXStoredSkinImages::SetTransparentColor)
        .defaultValue = QVariant(clNone);
    list.Add("Cached", &TXStoredSkinImages::Cached, &TXStoredSkinImages::SetCached).defaultValue =
        QVariant(false);
    list.Add("ScaleIcons", &TXStoredSkinImages::ScaleIcons, &TXStoredSkinImages::SetScaleIcons)
        .defaultValue = QVariant(false);
}

void TXStoredSkinImages::LoadFromText(const QByteArray& text) {
    // SetCached and SetScaleIcons rebuild the set while the text is still being read, when
    // pictures may be incomplete, so Loaded must follow to lay out the finished ones.
    XCore::ReadFormText(text, this);
    Loaded();
}

} // namespace XInstall

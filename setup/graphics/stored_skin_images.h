#pragma once
// A component that keeps a skin image set with its pictures (the message-box icon sets of the
// installer's data module): the images, TransparentColor, Cached and ScaleIcons are published,
// and the set is laid out again after it has been read.
#include "setup/graphics/x_images.h"

#include "core/base/component.h"

namespace XInstall {

class TXStoredSkinImages : public XCore::TXComponent {
    X_OBJECT(TXStoredSkinImages, XCore::TXComponent)
public:
    explicit TXStoredSkinImages(host::Component* owner = nullptr);
    static void DescribeProperties(host::PropertyList& list);

    TXSkinImages& Skin() { return skin_; }
    TXImageCollection* Images() const { return skin_.Images(); }
    uint32_t TransparentColor() const { return skin_.TransparentColor(); }
    void SetTransparentColor(uint32_t value) { skin_.SetTransparentColor(value); }
    bool Cached() const { return skin_.Cached(); }
    void SetCached(bool value) { skin_.SetCached(value); }
    bool ScaleIcons() const { return skin_.ScaleIcons(); }
    void SetScaleIcons(bool value) { skin_.SetScaleIcons(value); }

    // Reads the component text (as ReadFormText does), then lays the set out.
    void LoadFromText(const QByteArray& text);
    // Call after the properties were read by other means.
    void Loaded() { skin_.Rebuild(); }

private:
    TXSkinImages skin_;
};

} // namespace XInstall

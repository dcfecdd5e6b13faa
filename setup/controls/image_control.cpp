/*
 * Shows a single picture, given directly through SetImage or chosen from a skin image set by its
 * width. Both ways end in SetImage, which stores the picture and then lets AdjustSize fit the
 * control to it. AutoSizeExtent and ImageRect take the shown size from ShownImageSize, so the
 * control's bounds and the drawn area agree.
 */
#include "setup/controls/image_control.h"

#include "appframe/images/drawing.h"

namespace XInstall {

X_DEFINE_CLASS(TXImage)

int PickSkinImage(const QList<int>& widths, int wantedSize) {
    if (widths.isEmpty())
        return -1;
    int pick = 0;
    // Widths are expected from large to small: with 64, 48, 32, 16 and a wanted size of 40, the
    // pick passes 64 and 48 and stops at 32.
    while (wantedSize > 0 && pick + 1 < widths.size() && wantedSize < widths[pick])
        ++pick;
    return pick;
}

QSize ShownImageSize(QSize picture, bool scalable, int wantedSize) {
    if (!scalable || wantedSize <= 0 || picture.isEmpty())
        return picture;
    const XMedia::TXSize fitted =
        XMedia::FitSizeProportional(picture.width(), picture.height(), wantedSize, wantedSize);
    return QSize(fitted.Width, fitted.Height);
}

TXImage::TXImage(host::Component* owner, QWidget* parent) : XLoom::TXImage(owner, parent) {
    // The picture stands on its parent's background.
    SetBgColor(Qt::transparent);
}

void TXImage::SetImage(XMedia::TXImageObject* image) {
    // The set in skinImages_ stays as it is, so a later change of the wanted size picks from that
    // set again.
    SetImageObject(image);
    AdjustSize();
}

void TXImage::SetSkinImages(TXStoredSkinImages* images) {
    skinImages_ = images;
    pick();
}

void TXImage::pick() {
    if (!skinImages_) {
        SetImage(nullptr);
        return;
    }
    TXImageCollection* items = skinImages_->Images();
    QList<int> widths;
    for (int i = 0; i < items->Count(); ++i)
        widths << items->Items(i)->Data()->Width();
    // The widths were gathered in item order, so the index found in them is also the item's index.
    const int index = PickSkinImage(widths, WantedSize());
    SetImage(index >= 0 ? items->Items(index)->Data() : nullptr);
}

void TXImage::SetWantedSize(int value) {
    if (value == WantedSize())
        return;
    XLoom::TXImage::SetWantedSize(value);
    // pick ends in SetImage, which already adjusts the size; only a picture without a set needs
    // the direct call.
    if (skinImages_)
        pick();
    else
        AdjustSize();
}

void TXImage::SetStretch(bool value) {
    SetPosition(value ? XLoom::ipBestFit : XLoom::ipDefault);
}

bool TXImage::isScalable() const {
    return Image() && Image()->DataClass() != XMedia::TXImageObject::IconClass;
}

QSize TXImage::AutoSizeExtent() const {
    if (!Image() || Image()->IsEmpty())
        return size();
    const QSize shown =
        ShownImageSize(QSize(Image()->Width(), Image()->Height()), isScalable(), WantedSize());
    // One pixel for the bevel on each side, matching the inset of 1 that ImageRect takes.
    const int border = BevelStyle() != XLoom::bvNone ? 2 : 0;
    return shown + QSize(border, border);
}

void TXImage::AdjustSize() {
    if (AutoSize() && Image() && !Image()->IsEmpty())
        SetBounds(x(), y(), AutoSizeExtent().width(), AutoSizeExtent().height());
}

QRect TXImage::ImageRect() const {
    const QRect inside = BevelStyle() != XLoom::bvNone ? rect().adjusted(1, 1, -1, -1) : rect();
    if (Stretch() || !Image())
        return inside;
    return QRect(inside.topLeft(), ShownImageSize(QSize(Image()->Width(), Image()->Height()),
                                                  isScalable(), WantedSize()));
}

} // namespace XInstall

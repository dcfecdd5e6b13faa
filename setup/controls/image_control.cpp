#include "setup/controls/image_control.h"

#include "setup/graphics/x_graphics.h"

#include "appframe/images/drawing.h"
#include "appframe/images/image_drawing.h"
#include "appframe/skin/control_skin.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/form_metrics.h"

#include <QPainter>

namespace XInstall {

X_DEFINE_CLASS(TXImage)

int PickSkinImage(const QList<int>& widths, int wantedSize) {
    if (widths.isEmpty())
        return -1;
    int pick = 0;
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

TXImage::TXImage(host::Component* owner, QWidget* parent) : TXSimpleGraphicControl(owner, parent) {}

TXImage::~TXImage() {
    if (skinImages_)
        RemoveFreeNotification(std::exchange(skinImages_, nullptr));
}

void TXImage::SetImage(XMedia::TXImageObject* image) {
    image_ = image;
    AdjustSize();
    update();
}

void TXImage::SetSkinImages(TXStoredSkinImages* images) {
    if (skinImages_ && skinImages_ != images)
        RemoveFreeNotification(skinImages_);
    skinImages_ = images;
    if (images)
        FreeNotification(images);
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
    const int index = PickSkinImage(widths, wantedSize_);
    SetImage(index >= 0 ? items->Items(index)->Data() : nullptr);
}

void TXImage::SetWantedSize(int value) {
    if (value == wantedSize_)
        return;
    wantedSize_ = value;
    if (skinImages_)
        pick();
    else
        AdjustSize();
}

void TXImage::SetStretch(bool value) {
    stretch_ = value;
    update();
}

void TXImage::SetResample(bool value) {
    resample_ = value;
    update();
}

void TXImage::SetBevelStyle(TXBevelCut value) {
    bevelStyle_ = value;
    AdjustSize();
    update();
}

bool TXImage::isScalable() const {
    return image_ && image_->DataClass() != XMedia::TXImageObject::IconClass;
}

QSize TXImage::AutoSizeExtent() const {
    if (!image_ || image_->IsEmpty())
        return size();
    const QSize shown =
        ShownImageSize(QSize(image_->Width(), image_->Height()), isScalable(), wantedSize_);
    const int border = bevelStyle_ != XLoom::bvNone ? 2 : 0;
    return shown + QSize(border, border);
}

void TXImage::AdjustSize() {
    if (AutoSize() && image_ && !image_->IsEmpty())
        SetBounds(x(), y(), AutoSizeExtent().width(), AutoSizeExtent().height());
}

QRect TXImage::ImageRect() const {
    const QRect inside = bevelStyle_ != XLoom::bvNone ? rect().adjusted(1, 1, -1, -1) : rect();
    if (stretch_ || !image_)
        return inside;
    const QSize shown =
        ShownImageSize(QSize(image_->Width(), image_->Height()), isScalable(), wantedSize_);
    return QRect(inside.topLeft(), shown);
}

void TXImage::paintEvent(QPaintEvent* event) {
    TXSimpleGraphicControl::paintEvent(event);
    QPainter painter(this);
    if (bevelStyle_ != XLoom::bvNone) {
        const XLoom::TXStyleServices* services = XLoom::StyleServicesOf(this);
        const QColor shadow = services->SystemColor(XLoom::clBtnShadow);
        const QColor highlight = services->SystemColor(XLoom::clBtnHighlight);
        const bool raised = bevelStyle_ == XLoom::bvRaised;
        XMedia::DrawBevelRect(painter, rect(), raised ? highlight : shadow,
                              raised ? shadow : highlight);
    }
    if (!image_ || image_->IsEmpty())
        return;
    const QRect target = ImageRect();
    if (image_->DataClass() == XMedia::TXImageObject::IconClass) {
        const QSize own(image_->Width(), image_->Height());
        XMedia::DrawIconStream(painter, stretch_ ? XMedia::BestFitRect(target, own) : target,
                               image_->Data());
        return;
    }
    const QImage picture = image_->ToImage();
    const XMedia::TXFilterKernel* kernel = resample_ ? LanczosKernel3() : nullptr;
    if (stretch_)
        XMedia::DrawGraphicBestFit(painter, target, picture, kernel);
    else
        XMedia::DrawGraphicResampled(painter, target, picture, kernel);
}

void TXImage::Notification(host::Component* component, host::Operation operation) {
    TXSimpleGraphicControl::Notification(component, operation);
    if (operation == host::Operation::Remove && component && component == skinImages_) {
        skinImages_ = nullptr;
        image_ = nullptr;
        update();
    }
}

} // namespace XInstall

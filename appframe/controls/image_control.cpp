/*
 * Shows a picture owned elsewhere, or in TXContainedImage a private copy of it. Pictures from
 * items, collections and observed notifications all pass through SetImageObject, which stores the
 * picture by the virtual setImage, then sizes the control and repaints. Size and painting both
 * depend on the bevels, so the bevel setters do the same. TXImage keeps only a pointer, so the
 * picture must outlive its display.
 */
#include "appframe/controls/image_control.h"

#include "appframe/images/filter_kernels.h"
#include "appframe/images/graphics_stock.h"
#include "appframe/images/icon_file.h"
#include "appframe/images/image_drawing.h"
#include "appframe/window/event_path.h"
#include "host/property_info.h"

#include <QMouseEvent>
#include <QPainter>

namespace XLoom {

using XMedia::TXImageObject;

X_DEFINE_CLASS_PROPS(TXImage)
X_DEFINE_CLASS(TXContainedImage)

int PickImageItem(const QList<int>& widths, int wantedSize) {
    if (widths.isEmpty())
        return -1;
    int pick = 0;
    // The order of the items matters. With widths 64, 16, 48, 32 and a wanted size of 24, the pick
    // goes from 64 past 16, which is too narrow, to 48 and then 32. A wanted size of 0 keeps item
    // 0.
    if (wantedSize > 0)
        for (int i = 1; i < widths.size(); ++i)
            if (widths[pick] > wantedSize && widths[i] >= wantedSize)
                pick = i;
    return pick;
}

void TXImage::DescribeProperties(host::PropertyList& list) {
    list.Add("Position", &TXImage::positionProp, &TXImage::setPositionProp);
    list.Add("Resample", &TXImage::Resample, &TXImage::SetResample);
    list.Add("BevelStyle", &TXImage::bevelProp, &TXImage::setBevelProp);
    list.Add("ImageBevelStyle", &TXImage::imageBevelProp, &TXImage::setImageBevelProp);
}

TXImage::TXImage(host::Component* owner, QWidget* parent) : TXGraphicControl(owner, parent) {}

TXImage::~TXImage() {
    // Subscriptions end with their keepers.
    keepers_.clear();
}

void TXImage::SetImageObject(TXImageObject* obj) {
    // setImage must come first, because AdjustSize measures the stored picture, which in
    // TXContainedImage is the copy and not Obj.
    setImage(obj);
    AdjustSize();
    update();
}

void TXImage::SetImageItem(XMedia::TXImageItem* item) {
    SetImageObject(item ? item->Data() : nullptr);
}

void TXImage::SetImageCollection(XMedia::TXImageCollection* collection) {
    QList<int> widths;
    if (collection)
        for (int i = 0; i < collection->Count(); ++i)
            widths << collection->Items(i)->Data()->Width();
    const int pick = PickImageItem(widths, wantedSize_);
    // A missing collection leaves the width list empty, so the pick is -1 and the collection is
    // not touched.
    SetImageItem(pick < 0 ? nullptr : collection->Items(pick));
}

void TXImage::SetWantedSize(int value) {
    if (value == wantedSize_)
        return;
    // The collection is not remembered, so a new wanted size resizes an icon already shown but
    // picks no other item until SetImageCollection is called again.
    wantedSize_ = value;
    AdjustSize();
}

void TXImage::SetPosition(TXImagePosition value) {
    position_ = value;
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

void TXImage::SetImageBevelStyle(TXBevelCut value) {
    imageBevelStyle_ = value;
    AdjustSize();
    update();
}

QColor TXImage::BgColor() const {
    return bgColor_.isValid() ? bgColor_ : palette().color(QPalette::Button);
}

void TXImage::SetBgColor(const QColor& value) {
    bgColor_ = value;
    update();
}

void TXImage::AdjustSize() {
    if (!AutoSize() || !image_ || image_->IsEmpty())
        return;
    // Each bevel takes one pixel on every side: a 32 x 32 picture with both bevels gives a control
    // of 36 x 36.
    const int border = (bevelStyle_ != bvNone ? 2 : 0) + (imageBevelStyle_ != bvNone ? 2 : 0);
    if (wantedSize_ > 0 && XMedia::IsIconImage(image_)) {
        const QImage entry =
            XMedia::ReadBestIconEntry(image_->Data(), QSize(wantedSize_, wantedSize_));
        if (!entry.isNull()) {
            // The size of the chosen icon entry is written into the picture object itself, so
            // others that share the object see it too. When no entry can be read, the object's own
            // size stands.
            image_->SetWidth(entry.width());
            image_->SetHeight(entry.height());
        }
    }
    SetBounds(x(), y(), image_->Width() + border, image_->Height() + border);
}

bool TXImage::Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass,
                      const QString& name) {
    // Aspects derived from the image-object change are accepted as well, since imageChanged can
    // read the picture from them.
    if (!observable || !aspectClass.InheritsFrom(XMedia::TXImageObjectChangedAspect::StaticClass()))
        return false;
    host::Ref<XCore::IXObserverKeeper> keeper = observable->AddKeptNamedObserver(
        name, aspectClass, XCore::TXNotifyEvent(this, &TXImage::imageChanged),
        XCore::TXObservableGoneEvent(this, &TXImage::observableGone));
    if (keeper)
        keepers_.push_back(keeper);
    return true;
}

void TXImage::imageChanged(XCore::IXNotification* notification) {
    if (auto* aspect = XCore::AspectOf<XMedia::TXImageObjectChangedAspect>(notification))
        SetImageObject(aspect->Data);
}

void TXImage::observableGone(host::Object*) {}

void TXImage::mouseReleaseEvent(QMouseEvent* event) {
    TXGraphicControl::mouseReleaseEvent(event);
    // The release must fall inside the control, so dragging the pointer out before letting go
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Fire(OnClick, this);
}

void TXImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BgColor());
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    // Top-left and bottom-right colours of the frames, by the control's bevel.
    const QColor a = bevelStyle_ == bvRaised ? light : dark;
    // A raised bevel is light at the top left and dark at the bottom right, a lowered one the
    // reverse. With bvNone both colours are dark, which an image bevel drawn without a control
    // bevel then uses.
    const QColor b = bevelStyle_ == bvLowered ? light : dark;
    if (bevelStyle_ != bvNone)
        XMedia::DrawBevelRect(painter, rect(), a, b);
    if (!image_ || image_->IsEmpty())
        return;
    const QRect area = bevelStyle_ != bvNone ? rect().adjusted(1, 1, -1, -1) : rect();
    const XMedia::TXFilterKernel* kernel = resample_ ? XMedia::LanczosKernel3() : nullptr;
    // ipDefault draws from the top left corner without being given the area's size, so the clip
    // keeps a large picture off the bevel.
    painter.setClipRect(area);
    switch (position_) {
    case ipDefault:
        XMedia::DrawImageObject(painter, area.left(), area.top(), image_);
        break;
    case ipBestFit:
        if (imageBevelStyle_ != bvNone)
            XMedia::DrawImageObjectFramed(painter, area, image_, a, b, kernel);
        else
            XMedia::DrawImageObjectBestFit(painter, area, image_, kernel);
        break;
    case ipCenter:
        XMedia::DrawImageObjectFill(painter, area, image_, kernel);
        break;
    default:
        XMedia::DrawImageObjectStretched(painter, area, image_, kernel);
        break;
    }
}

TXContainedImage::TXContainedImage(host::Component* owner, QWidget* parent)
    : TXImage(owner, parent), owned_(host::Construct<TXImageObject>()) {}

TXContainedImage::~TXContainedImage() = default;

void TXContainedImage::setImage(TXImageObject* obj) {
    // Image() hands out the owned object, so a caller may pass it back; copying or clearing it
    // then would act on its own source.
    if (obj == owned_.get())
        return;
    if (obj)
        owned_->Assign(obj);
    else
        owned_->Clear();
    // The base always receives the owned object, even after nil, so Image() is not null then and
    // AdjustSize and paintEvent must ask IsEmpty too.
    TXImage::setImage(owned_.get());
}

} // namespace XLoom

/*
 * Gives the wizard's pages their common ground: a scaled size and padding, access to the recovery
 * engine and its skin, and a way to send an aspect to their subscribers. InitializeFrame must run
 * before engine_ is used, since it is what fills it.
 */
#include "wizard/pages/custom_qv_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/images/image_containers.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/notification.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXCustomQVFrame)

using XCore::ScaleDPI;

TXCustomQVFrame::TXCustomQVFrame(host::Component* owner, QWidget* parent)
    : XLoom::TXCustomFrame(owner, parent) {}

TXCustomQVFrame::TXCustomQVFrame(host::Component* owner, XCore::IXEngine* engine, QWidget* parent)
    : XLoom::TXCustomFrame(owner, engine, parent) {}

void TXCustomQVFrame::InitializeFrame() {
    XLoom::TXCustomFrame::InitializeFrame();
    engine_ = dynamic_cast<TXQVEngine*>(ControlSkin()->Engine());
    new XLoom::TXAlignLayout(this);
    // At 144 dots per inch, for example, 624 x 356 becomes 936 x 534.
    resize(ScaleDPI(DesignSize.width()), ScaleDPI(DesignSize.height()));
    SetPadding({ScaleDPI(DesignPadding.Left), ScaleDPI(DesignPadding.Top),
                ScaleDPI(DesignPadding.Right), ScaleDPI(DesignPadding.Bottom)});
}

XMedia::TXImageItem* TXCustomQVFrame::SkinImage(const QString& name) const {
    // engine_ stays nullptr when the frame runs on another kind of engine.
    if (!engine_ || !engine_->ViewGear())
        return nullptr;
    XMedia::TXImageCollection* images = engine_->ViewGear()->GetSkinImages();
    return images ? images->FindByName(name) : nullptr;
}

void TXCustomQVFrame::Deliver(XCore::TXCustomAspect* aspect) {
    // The cast names the frame's host::Object side as the sender.
    NotifyObservers(XCore::CreateNotification(aspect, static_cast<host::Object*>(this)));
}

} // namespace XQV

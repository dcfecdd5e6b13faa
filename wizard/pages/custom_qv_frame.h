#pragma once
// The base of the recovery wizard's page frames: the page area's size and padding at the
// screen's resolution, and the recovery engine the frame was built on, through which the
// frames reach the settings and the skin's pictures.
#include "appframe/forms/custom_frame.h"

namespace XCore {
class TXCustomAspect;
}
namespace XMedia {
class TXImageItem;
}

namespace XQV {

class TXQVEngine;

class TXCustomQVFrame : public XLoom::TXCustomFrame {
    X_OBJECT(TXCustomQVFrame, XLoom::TXCustomFrame)
public:
    // The frame's size and padding at 96 dots per inch.
    static constexpr QSize DesignSize{624, 356};
    static constexpr XLoom::TXSpacing DesignPadding{8, 12, 8, 8};

    // The recovery engine behind the frame's own engine; nullptr when that is another.
    TXQVEngine* Engine() const { return engine_; }
    // The picture of the skin named Name (the view gear's skin pictures); nullptr without an
    // engine, a skin or such a picture.
    XMedia::TXImageItem* SkinImage(const QString& name) const;

protected:
    explicit TXCustomQVFrame(host::Component* owner = nullptr, QWidget* parent = nullptr);
    // Built on Engine, as the wizard builds its pages.
    TXCustomQVFrame(host::Component* owner, XCore::IXEngine* engine, QWidget* parent = nullptr);
    // Finds the engine and gives the frame its size and padding scaled to the screen, with
    // the align layout; descendants build their controls after calling it, scaled as well.
    void InitializeFrame() override;
    // Delivers Aspect (taken over) at once to the frame's subscribers, the frame as sender.
    void Deliver(XCore::TXCustomAspect* aspect);

private:
    TXQVEngine* engine_ = nullptr;
};

} // namespace XQV

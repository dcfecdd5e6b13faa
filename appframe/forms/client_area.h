#pragma once
// The client area of a form: the one widget a form, frame or page builds its controls on.
// It fills the area inside the frame a skin paints (the form's contents rectangle), carries
// the align layout, and is sized to the form's design at 96 dots per inch before the
// controls are placed, so that their anchors keep them in place whatever frame the skin puts
// around the form later. Right to left comes from Qt's layout direction: the align layout
// mirrors the designed (left-to-right) places; no form mirrors by hand.
#include "appframe/controls/control_props.h"

#include <QWidget>

namespace XLoom {

class TXClientArea : public QWidget, public TXControlProps {
public:
    // The area of Form (filling its contents rectangle through Form's align layout, which is
    // installed when Form has no layout yet).
    explicit TXClientArea(QWidget* form);

    // Sizes the area, and the form around it, to Designed (96 dots per inch) at the screen's
    // resolution; controls placed next measure their anchors from that size.
    void SetDesignSize(QSize designed);
    // The same for a size already at the screen's resolution (worked out from the content).
    void SetAreaSize(QSize size);
    // Places Control at Designed (96 dots per inch, left to right) with Anchors.
    void Place(TXControlProps* control, const QRect& designed,
               TXAnchors anchors = akLeft | akTop) const;

    // The controls inside follow at once, also while the form is hidden (Qt holds back the
    // resize event of a hidden widget).
    void PlaceBounds(const QRect& bounds) override;
};

// The client area of Form, made on first use.
TXClientArea* ClientAreaOf(QWidget* form);

} // namespace XLoom

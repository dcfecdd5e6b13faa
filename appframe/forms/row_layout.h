#pragma once
// The arrangements of a form's rows that depend on their texts, as pure functions from sizes
// to rectangles: a row of buttons that widens a button only where its caption needs it, and
// the order in which a reader (and the Tab key) meets the controls. Lengths are screen
// pixels.
#include "appframe/controls/control_props.h"

#include <QList>
#include <QRect>

namespace XLoom {

struct TXRowButton {
    QRect Designed;    // where the form puts it
    TXAnchors Anchors; // with akRight (and not akLeft) it belongs to the row's right end
    int Needed = 0;    // the width its caption needs; no more than Designed's: as designed
    // A panel between the two ends: it reaches to the first control of the right end after
    // it, keeping their designed distance.
    bool Fill = false;
};

// The buttons' places. A button keeps its designed place and size unless its caption needs
// more width: it then grows away from the end of the row it belongs to, and the buttons
// further on (in the same end) move on by as much as needed to keep their designed distance
// from it; two controls designed one over the other (never shown together) stay so. The
// order of the buttons never changes.
QList<QRect> ArrangeButtonRow(const QList<TXRowButton>& buttons);

// The order in which a reader meets Places: line by line from the top, each line from the
// left. A place joins the line of the place that opened it when it starts above that place's
// middle; places of one line are read by their left edges. Equal places keep their order.
QList<int> ReadingOrder(const QList<QRect>& places);

} // namespace XLoom

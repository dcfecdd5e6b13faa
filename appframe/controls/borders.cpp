/*
 * Stores four widths whose setters share one path: clamp, compare, then change inside an update,
 * which reports through Changed to OnChange.
 */
#include "appframe/controls/borders.h"

#include "host/property_info.h"

#include <algorithm>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXBorders)

void TXBorders::DescribeProperties(host::PropertyList& list) {
    list.Add("Left", &TXBorders::Left, &TXBorders::SetLeft);
    list.Add("Top", &TXBorders::Top, &TXBorders::SetTop);
    list.Add("Right", &TXBorders::Right, &TXBorders::SetRight);
    list.Add("Bottom", &TXBorders::Bottom, &TXBorders::SetBottom);
}

void TXBorders::set(uint16_t& field, int value) {
    // -5 becomes 0 and 70000 becomes 65535; a plain cast would wrap instead.
    const auto clamped = uint16_t(std::clamp(value, 0, 0xFFFF));
    if (field == clamped)
        return;
    BeginUpdate();
    field = clamped;
    EndUpdate();
}

void TXBorders::Assign(host::Persistent* source) {
    auto* other = dynamic_cast<TXBorders*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // The outer pair groups the four setters' own updates into one.
    BeginUpdate();
    SetLeft(other->left_);
    SetTop(other->top_);
    SetRight(other->right_);
    SetBottom(other->bottom_);
    EndUpdate();
}

QRect TXBorders::InnerRect(int width, int height) const {
    // QRect's second corner is inclusive, hence the -1: width 100 with borders 10 and 20 spans 10
    // to 79, 70 pixels.
    return QRect(QPoint(left_, top_), QPoint(width - right_ - 1, height - bottom_ - 1));
}

void TXBorders::Changed() {
    if (OnChange)
        OnChange();
}

} // namespace XLoom

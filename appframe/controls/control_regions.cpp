/*
 * Works out the area a form covers from the child widgets it shows. BuildControlRegion joins what
 * ChildRegion returns for each child, and ChildRegion calls back into BuildControlRegion for
 * frames and panels that count only by their contents. BorderRegion stands apart and joins the
 * strips along an area's edges.
 */
#include "appframe/controls/control_regions.h"

#include "appframe/controls/borders.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/skin/form_skins.h"
#include "core/files/screen_metrics.h"

#include <QWidget>

namespace XLoom {

QRegion RoundedBoundsRegion(const QRect& bounds) {
    return RoundRectRegion(bounds.adjusted(0, 0, 1, 1), XCore::ScaleDPI(3));
}

namespace {

QRegion ChildRegion(QWidget* child, bool rounded) {
    if (auto* frame = dynamic_cast<IXRegionFrame*>(child)) {
        if (frame->FullRegion())
            return RoundedBoundsRegion(child->geometry());
        return BuildControlRegion(child, rounded, true);
    }
    if (auto* panel = dynamic_cast<TXSkinPanel*>(child)) {
        switch (panel->RgnType()) {
        case rgnControls:
            return BuildControlRegion(child, rounded, true);
        case rgnRect:
            return QRegion(child->geometry());
        case rgnAlphaRect:
            return rounded ? RoundedBoundsRegion(child->geometry()) : QRegion(child->geometry());
        }
    }
    // A holder whose data gives no region adds nothing, while one without skin data falls through
    // to the rounded bounds.
    if (auto* holder = dynamic_cast<IXSkinDataHolder*>(child))
        if (TXSkinData* data = holder->ControlSkinData())
            return data->GetRegion(child, rounded).value_or(QRegion());
    return RoundedBoundsRegion(child->geometry());
}

} // namespace

QRegion BuildControlRegion(QWidget* control, bool rounded, bool offset) {
    QRegion region;
    if (!control)
        return region;
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden looks at the child's own state, so a child still counts while only an ancestor
        // is hidden.
        if (child->isWindow() || child->isHidden())
            continue;
        region += ChildRegion(child, rounded);
    }
    // Each nested level adds its own position: a child at (5, 5) in a panel at (10, 20) lands at
    // (15, 25) for the panel's parent.
    if (offset)
        region.translate(control->pos());
    return region;
}

QRegion BorderRegion(const TXBorders& borders, int width, int height) {
    QRegion region;
    auto add = [&](const QRect& strip) {
        if (strip.width() > 0 && strip.height() > 0)
            region += strip;
    };
    add(QRect(0, 0, borders.Left(), height));
    add(QRect(0, 0, width, borders.Top()));
    add(QRect(width - borders.Right(), 0, borders.Right(), height));
    add(QRect(0, height - borders.Bottom(), width, borders.Bottom()));
    return region;
}

} // namespace XLoom

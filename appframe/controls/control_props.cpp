/*
 * Keeps a control's alignment, anchors, spacing and size limits beside its widget and turns
 * changes of them into geometry. Callers work in left-to-right coordinates; SetBounds applies the
 * limits, mirrors the rectangle for a right-to-left parent, places the widget, notes the anchor
 * origin and asks the parent's layout to realign. Padding concerns the control's own children, so
 * it realigns the control's own layout instead. ScaleControlTree takes a new scale down a widget
 * tree, parents before children, and realigns on the way back up.
 */
#include "appframe/controls/control_props.h"

#include "appframe/controls/align_layout.h"
#include "core/files/screen_metrics.h"

#include <QWidget>

namespace XLoom {

namespace {

int Scaled(int value, int m, int d) {
    return XCore::MulDiv(value, m, d);
}

TXSpacing Scaled(const TXSpacing& s, int m, int d) {
    return {Scaled(s.Left, m, d), Scaled(s.Top, m, d), Scaled(s.Right, m, d),
            Scaled(s.Bottom, m, d)};
}

} // namespace

QSize TXSizeConstraints::Apply(QSize size) const {
    // A maximum of 0 or less sets no limit. Minimums come last and win a conflict: width 50 with
    // maximum 80 and minimum 100 gives 100.
    if (MaxWidth > 0)
        size.setWidth(std::min(size.width(), MaxWidth));
    if (MaxHeight > 0)
        size.setHeight(std::min(size.height(), MaxHeight));
    size.setWidth(std::max(size.width(), MinWidth));
    size.setHeight(std::max(size.height(), MinHeight));
    return size;
}

void TXControlProps::SetAlign(TXAlign value) {
    if (align_ == value)
        return;
    align_ = value;
    RequestAlign();
}

void TXControlProps::SetAnchors(TXAnchors value) {
    // Anchors hold distances from where the control stands now, so the origin is taken afresh.
    anchors_ = value;
    RememberAnchorOrigin();
}

void TXControlProps::SetMargins(const TXSpacing& value) {
    if (margins_ == value)
        return;
    margins_ = value;
    if (alignWithMargins_)
        RequestAlign();
}

void TXControlProps::SetAlignWithMargins(bool value) {
    if (alignWithMargins_ == value)
        return;
    alignWithMargins_ = value;
    RequestAlign();
}

void TXControlProps::SetPadding(const TXSpacing& value) {
    if (padding_ == value)
        return;
    padding_ = value;
    if (TXAlignLayout* layout = AlignLayoutOf(self_))
        layout->Realign();
}

void TXControlProps::SetAutoSize(bool value) {
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    // An unaligned control takes its preferred size at once, within its limits; an aligned one is
    // left to the parent's layout. Switching off keeps the present size.
    if (value && align_ == alNone)
        SetBounds(QRect(Bounds().topLeft(), AutoSizeExtent()));
    else
        RequestAlign();
}

void TXControlProps::SetConstraints(const TXSizeConstraints& value) {
    constraints_ = value;
    const QSize size = constraints_.Apply(self_->size());
    // SetBounds realigns by itself. With the size unchanged the layout is still asked, since new
    // limits can change what it hands out.
    if (size != self_->size())
        SetBounds(QRect(Bounds().topLeft(), size));
    else
        RequestAlign();
}

bool TXControlProps::ParentFont() const {
    return !self_->testAttribute(Qt::WA_SetFont);
}

void TXControlProps::SetParentFont(bool value) {
    if (value) {
        self_->setFont(QFont());
    } else {
        QFont own = self_->font();
        // Marks every property as the control's own; without the full mask, properties never set
        // here would go on following the parent's font.
        own.setResolveMask(QFont::AllPropertiesResolved);
        self_->setFont(own);
    }
}

bool TXControlProps::ParentColor() const {
    return parentColor_;
}

void TXControlProps::SetParentColor(bool value) {
    parentColor_ = value;
    // The parent shows through where the control paints no background of its own.
    self_->setAutoFillBackground(!value);
}

QColor TXControlProps::Color() const {
    return self_->palette().color(QPalette::Window);
}

void TXControlProps::SetColor(const QColor& value) {
    QPalette own = self_->palette();
    own.setColor(QPalette::Window, value);
    self_->setPalette(own);
    // The window colour shows only when the background is filled, so a colour of its own ends the
    // parent's.
    SetParentColor(false);
}

QWidget* TXControlProps::parentOf() const {
    // A window is placed on the screen even when it has a parent widget, so it is neither
    // mirrored, aligned nor anchored in it.
    return self_->isWindow() ? nullptr : self_->parentWidget();
}

void TXControlProps::SetBounds(const QRect& bounds) {
    // Limits come before mirroring, because the mirrored left edge depends on the final width.
    PlaceBounds(
        MirroredInParent(parentOf(), QRect(bounds.topLeft(), constraints_.Apply(bounds.size()))));
    RememberAnchorOrigin();
    RequestAlign();
}

void TXControlProps::PlaceBounds(const QRect& bounds) {
    // Takes a rectangle that is already mirrored, and leaves limits, anchor origin and layout to
    // the caller.
    self_->setGeometry(bounds);
}

QSize TXControlProps::AutoSizeExtent() const {
    // A widget without a preferred size hints (-1, -1), which becomes 0 x 0 here.
    return self_->sizeHint().expandedTo(QSize(0, 0));
}

QRect TXControlProps::Bounds() const {
    // Mirroring twice gives the first rectangle back, so this returns the left-to-right bounds.
    return MirroredInParent(parentOf(), self_->geometry());
}

void TXControlProps::RememberAnchorOrigin() {
    QWidget* parent = parentOf();
    if (!parent) {
        anchorOriginValid_ = false;
        return;
    }
    // Relative to the parent's client area, which a painted window frame may move later.
    const QRect client = parent->contentsRect();
    anchorOrigin_ = Bounds().translated(-client.topLeft());
    anchorParentSize_ = client.size();
    anchorOriginValid_ = true;
}

void TXControlProps::ChangeScale(int m, int d) {
    if (m == d || d == 0)
        return;
    const QRect g = Bounds();
    margins_ = Scaled(margins_, m, d);
    padding_ = Scaled(padding_, m, d);
    constraints_ = {Scaled(constraints_.MinWidth, m, d), Scaled(constraints_.MinHeight, m, d),
                    Scaled(constraints_.MaxWidth, m, d), Scaled(constraints_.MaxHeight, m, d)};
    // An inherited font is left alone: it follows the parent's, and setting it here would cut that
    // tie.
    if (!ParentFont()) {
        QFont f = self_->font();
        // A QFont is sized in points or in pixels, and the unused measure reads -1.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * m / d);
        else if (f.pixelSize() > 0)
            f.setPixelSize(Scaled(f.pixelSize(), m, d));
        self_->setFont(f);
    }
    PlaceBounds(
        MirroredInParent(parentOf(), QRect(Scaled(g.left(), m, d), Scaled(g.top(), m, d),
                                           Scaled(g.width(), m, d), Scaled(g.height(), m, d))));
    // Scaled by the same ratio, not taken again, so that the origin and the parent size it was
    // measured against stay a pair. From 96 to 120, a left of 24 in a parent 400 wide becomes 30
    // in 500.
    if (anchorOriginValid_) {
        const QRect o = anchorOrigin_;
        anchorOrigin_ = QRect(Scaled(o.left(), m, d), Scaled(o.top(), m, d),
                              Scaled(o.width(), m, d), Scaled(o.height(), m, d));
        anchorParentSize_ = QSize(Scaled(anchorParentSize_.width(), m, d),
                                  Scaled(anchorParentSize_.height(), m, d));
    }
}

void TXControlProps::RequestAlign() const {
    if (TXAlignLayout* layout = AlignLayoutOf(parentOf()))
        layout->Realign();
}

QRect MirroredInParent(const QWidget* parent, const QRect& rect) {
    if (!parent || parent->layoutDirection() != Qt::RightToLeft)
        return rect;
    const QRect client = parent->contentsRect();
    // Keeps the distance to the opposite edge: in a client area from 0, 200 wide, a control at 10,
    // 50 wide, goes to 140 and ends 10 short of the right edge.
    return QRect(2 * client.left() + client.width() - rect.left() - rect.width(), rect.top(),
                 rect.width(), rect.height());
}

TXControlProps* ControlPropsOf(const QWidget* widget) {
    // A cast across to the second base class; null for a widget without these properties.
    return dynamic_cast<TXControlProps*>(const_cast<QWidget*>(widget));
}

void ScaleControlTree(QWidget* root, int m, int d) {
    if (!root || m == d || d == 0)
        return;
    if (TXControlProps* props = ControlPropsOf(root))
        props->ChangeScale(m, d);
    // A plain widget keeps its own geometry, but its children are still reached. Child windows are
    // left out.
    for (QObject* child : root->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            ScaleControlTree(w, m, d);
    // Runs after the children, so the layout works with their scaled sizes and margins.
    if (TXAlignLayout* layout = AlignLayoutOf(root))
        layout->Realign();
}

} // namespace XLoom

/*
 * Arranges the child widgets that carry TXControlProps by their align and anchor settings. Qt's
 * setGeometry and the explicit Realign both end in AlignControls. That pass starts from one free
 * rectangle, and PlaceAligned cuts strips from it, so the place of an aligned child depends on
 * those placed before it. Unaligned children come last and are measured against the whole client
 * rectangle. Positions are computed left to right and mirrored just before they go to PlaceBounds.
 */
#include "appframe/controls/align_layout.h"

#include "appframe/controls/control_props.h"

#include <QWidget>
#include <algorithm>

namespace XLoom {

namespace {

struct Child {
    QWidget* widget;
    TXControlProps* props;
};

// The order inside one align group: by the edge the group grows from.
bool ComesBefore(TXAlign align, const Child& a, const Child& b) {
    const QRect ra = a.props->Bounds(), rb = b.props->Bounds();
    // The control nearest the group's edge comes first. For alBottom that is the larger lower
    // edge: a control ending at 100 is placed before one ending at 80, and so ends up below it.
    switch (align) {
    case alTop:
        return ra.top() < rb.top();
    case alBottom:
        return ra.top() + ra.height() > rb.top() + rb.height();
    case alLeft:
        return ra.left() < rb.left();
    case alRight:
        return ra.left() + ra.width() > rb.left() + rb.width();
    default:
        return false;
    }
}

// Places one aligned control in the free rectangle (logical: left is the start of a line)
// and takes its room from it.
void PlaceAligned(const Child& c, QRect& free) {
    TXControlProps& p = *c.props;
    const TXSpacing m = p.AlignWithMargins() ? p.Margins() : TXSpacing{};
    QSize size = c.widget->size();
    if (p.AutoSize())
        size = p.AutoSizeExtent();
    const int outerW = std::max(0, free.width() - m.Left - m.Right);
    const int outerH = std::max(0, free.height() - m.Top - m.Bottom);
    QRect r;
    switch (p.Align()) {
    case alTop:
    case alBottom: {
        // The constraints are applied before the position and the used room are worked out, so
        // both follow the size the control really gets. With 3-pixel margins and a height of 20,
        // an alTop control in a free area starting at 0 sits at y = 3 and uses 26, and the next
        // one starts from 26.
        size = p.Constraints().Apply(QSize(outerW, size.height()));
        const int y = p.Align() == alTop ? free.top() + m.Top
                                         : free.top() + free.height() - m.Bottom - size.height();
        r = QRect(free.left() + m.Left, y, size.width(), size.height());
        const int used = size.height() + m.Top + m.Bottom;
        if (p.Align() == alTop)
            free.setTop(free.top() + used);
        else
            free.setHeight(free.height() - used);
        break;
    }
    case alLeft:
    case alRight: {
        size = p.Constraints().Apply(QSize(size.width(), outerH));
        const int x = p.Align() == alLeft ? free.left() + m.Left
                                          : free.left() + free.width() - m.Right - size.width();
        r = QRect(x, free.top() + m.Top, size.width(), size.height());
        const int used = size.width() + m.Left + m.Right;
        if (p.Align() == alLeft)
            free.setLeft(free.left() + used);
        else
            free.setWidth(free.width() - used);
        break;
    }
    // A client control takes nothing from the free rectangle, so several of them get the same area
    // and overlap.
    case alClient:
        size = p.Constraints().Apply(QSize(outerW, outerH));
        r = QRect(free.left() + m.Left, free.top() + m.Top, size.width(), size.height());
        break;
    case alNone:
        return;
    }
    // Controls larger than the room left drive the size negative. It is set back to 0 so that
    // later controls start from an empty rectangle.
    if (free.width() < 0)
        free.setWidth(0);
    if (free.height() < 0)
        free.setHeight(0);
    p.PlaceBounds(MirroredInParent(c.widget->parentWidget(), r));
}

// Keeps the distances of an unaligned control to the edges its anchors name; an axis
// anchored on neither side keeps the control's centre at the same proportion. In a
// right-to-left parent the logical place is mirrored, so akLeft holds the line's start.
void PlaceAnchored(const Child& c, const QRect& client) {
    TXControlProps& p = *c.props;
    // The first placement records the bounds and parent size that later resizes are measured from.
    // Working from this origin, not from the last result, keeps rounding and clamping from adding
    // up over many resizes.
    if (!p.HasAnchorOrigin())
        p.RememberAnchorOrigin();
    const QRect o = p.AnchorOrigin();
    const QSize was = p.AnchorParentSize(), now = client.size();
    const TXAnchors a = p.Anchors();
    const auto axis = [](bool nearSide, bool farSide, int pos, int len, int wasLen, int nowLen,
                         int& outPos, int& outLen) {
        // Take a parent that grows from 100 to 150 and a control at 10 with length 30, so farGap
        // is 60. Both sides anchored: length 80 at 10. Far side alone: position 60. Near side
        // alone: unchanged. Neither: (20 + 30) * 150 / 100 - 30 = 45, halved to 22, which keeps
        // the centre at about a quarter.
        const int farGap = wasLen - (pos + len);
        if (nearSide && farSide) {
            outPos = pos;
            outLen = std::max(0, nowLen - pos - farGap);
        } else if (farSide) {
            outPos = nowLen - farGap - len;
            outLen = len;
        } else if (nearSide) {
            outPos = pos;
            outLen = len;
        } else {
            outLen = len;
            // The centre is kept doubled until the final division so that an odd length loses no
            // half pixel early, and the product is 64-bit against overflow. A former size of 0 has
            // no proportion, so the position stays.
            outPos = wasLen > 0 ? int((qint64(pos) * 2 + len) * nowLen / wasLen - len) / 2 : pos;
        }
    };
    int x, w, y, h;
    axis(a & akLeft, a & akRight, o.left(), o.width(), was.width(), now.width(), x, w);
    axis(a & akTop, a & akBottom, o.top(), o.height(), was.height(), now.height(), y, h);
    const QSize size = p.Constraints().Apply(QSize(w, h));
    p.PlaceBounds(
        MirroredInParent(c.widget->parentWidget(),
                         QRect(client.left() + x, client.top() + y, size.width(), size.height())));
}

} // namespace

TXAlignLayout::TXAlignLayout(QWidget* parent) : QLayout(parent) {
    // Zero margins make the layout's area the parent's full contents, instead of one inset by the
    // style's defaults.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TXAlignLayout::~TXAlignLayout() {
    // The layout owns its items; takeAt passes an item's ownership to the caller.
    qDeleteAll(items_);
}

void TXAlignLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* TXAlignLayout::itemAt(int index) const {
    // An index out of range gives nullptr, which Qt relies on to end its walk over the items.
    return items_.value(index);
}

QLayoutItem* TXAlignLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int TXAlignLayout::count() const {
    return int(items_.size());
}

QSize TXAlignLayout::sizeHint() const {
    // The parent's present size is the hint and the minimum is zero, so this layout asks for no
    // resize and sets no lower limit.
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize TXAlignLayout::minimumSize() const {
    return QSize(0, 0);
}

void TXAlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Placing children can lead back into this layout. The flag, shared with Realign, makes such a
    // nested call return without a second pass.
    if (QWidget* parent = parentWidget(); parent && !aligning_) {
        aligning_ = true;
        AlignControls(parent, rect);
        aligning_ = false;
    }
}

void TXAlignLayout::Realign() {
    if (QWidget* parent = parentWidget(); parent && !aligning_) {
        aligning_ = true;
        AlignControls(parent, parent->contentsRect());
        aligning_ = false;
    }
}

TXAlignLayout* AlignLayoutOf(const QWidget* widget) {
    return widget ? dynamic_cast<TXAlignLayout*>(widget->layout()) : nullptr;
}

void AlignControls(QWidget* parent, const QRect& client) {
    if (!parent)
        return;
    QRect free = client;
    if (const TXControlProps* own = ControlPropsOf(parent)) {
        const TXSpacing& pad = own->Padding();
        free.adjust(pad.Left, pad.Top, -pad.Right, -pad.Bottom);
    }
    QList<Child> children;
    // isHidden is true for explicitly hidden widgets alone, so children of a parent that has not
    // been shown yet are still arranged. Widgets without TXControlProps stay where they are.
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !w->isHidden())
            if (TXControlProps* props = ControlPropsOf(w))
                children.append({w, props});
    for (TXAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        QList<Child> group;
        for (const Child& c : children)
            if (c.props->Align() == align)
                group.append(c);
        // Equal edges keep the order of the parent's child list. For alClient the comparison is
        // false throughout, so that order is kept whole.
        std::stable_sort(group.begin(), group.end(), [align](const Child& a, const Child& b) {
            return ComesBefore(align, a, b);
        });
        for (const Child& c : group)
            PlaceAligned(c, free);
    }
    for (const Child& c : children)
        if (c.props->Align() == alNone)
            PlaceAnchored(c, client);
}

} // namespace XLoom

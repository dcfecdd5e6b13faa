#pragma once
// The layout properties that the system's controls carry and Qt's widgets lack: Align,
// Anchors, Margins with AlignWithMargins, Padding, AutoSize, Constraints, ParentFont,
// ParentColor and Color. A control mixes them in; the align layout of its parent reads them.
#include <QColor>
#include <QRect>
#include <cstdint>

class QWidget;

namespace XLoom {

// The align order of the layout: top, bottom, left, right, then the client rest.
enum TXAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TXAnchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TXAnchors = uint8_t;

struct TXSpacing {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TXSpacing&) const = default;
};

// Zero means no limit.
struct TXSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    bool operator==(const TXSizeConstraints&) const = default;
    QSize Apply(QSize size) const;
};

class TXControlProps {
public:
    explicit TXControlProps(QWidget* self) : self_(self) {}
    virtual ~TXControlProps() = default;
    TXControlProps(const TXControlProps&) = delete;
    TXControlProps& operator=(const TXControlProps&) = delete;

    QWidget* Widget() const { return self_; }

    TXAlign Align() const { return align_; }
    void SetAlign(TXAlign value);
    TXAnchors Anchors() const { return anchors_; }
    void SetAnchors(TXAnchors value);
    const TXSpacing& Margins() const { return margins_; }
    void SetMargins(const TXSpacing& value);
    bool AlignWithMargins() const { return alignWithMargins_; }
    void SetAlignWithMargins(bool value);
    const TXSpacing& Padding() const { return padding_; }
    void SetPadding(const TXSpacing& value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    const TXSizeConstraints& Constraints() const { return constraints_; }
    void SetConstraints(const TXSizeConstraints& value);
    // True while the control takes its parent's font (or colour).
    bool ParentFont() const;
    void SetParentFont(bool value);
    bool ParentColor() const;
    void SetParentColor(bool value);
    // The background colour; setting it ends ParentColor.
    QColor Color() const;
    void SetColor(const QColor& value);

    // Moves and sizes the control within its parent (constraints applied), remembers its
    // distances to the parent's edges for its anchors, and realigns the parent. Bounds are
    // logical: in a right-to-left parent the control stands mirrored inside its client area.
    void SetBounds(const QRect& bounds);
    // The logical bounds (the geometry, mirrored back in a right-to-left parent).
    QRect Bounds() const;
    // The size AutoSize gives the control; its size hint here.
    virtual QSize AutoSizeExtent() const;
    // Multiplies bounds, margins, padding, constraints and an own font by M / D.
    virtual void ChangeScale(int m, int d);
    // The parent's align layout arranges its controls again, at once.
    void RequestAlign() const;

    // Anchor bookkeeping of the align layout: the control's bounds (relative to the parent's
    // client area) and the parent's client size when the distances were taken.
    bool HasAnchorOrigin() const { return anchorOriginValid_; }
    QRect AnchorOrigin() const { return anchorOrigin_; }
    QSize AnchorParentSize() const { return anchorParentSize_; }
    void RememberAnchorOrigin();
    // Called by the layout with the bounds it gives the control (as they stand on screen).
    virtual void PlaceBounds(const QRect& bounds);

private:
    QWidget* parentOf() const;

    QWidget* self_;
    TXAlign align_ = alNone;
    TXAnchors anchors_ = akLeft | akTop;
    TXSpacing margins_{3, 3, 3, 3};
    bool alignWithMargins_ = false;
    TXSpacing padding_;
    bool autoSize_ = false;
    bool parentColor_ = true;
    TXSizeConstraints constraints_;
    bool anchorOriginValid_ = false;
    QRect anchorOrigin_;
    QSize anchorParentSize_;
};

// Rect of a child of Parent mirrored inside Parent's client area when Parent lays out right
// to left, else Rect: logical to visual bounds and back.
QRect MirroredInParent(const QWidget* parent, const QRect& rect);

// The layout properties of Widget, nullptr for a plain widget.
TXControlProps* ControlPropsOf(const QWidget* widget);
// Scales Root's own bounds and properties (when it carries them) and those of every control
// inside it by M / D.
void ScaleControlTree(QWidget* root, int m, int d);

} // namespace XLoom

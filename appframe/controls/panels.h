#pragma once
// The framework's containers that paint through their own skin: the panel with bevels and a
// caption, the group box with a frame, a divider line or nothing around its controls, and
// the scroll box on the style's panel colour.
#include "appframe/controls/bevel_cut.h"
#include "appframe/controls/control_props.h"
#include "appframe/controls/graphic_control.h"
#include "appframe/skin/control_skin.h"
#include "appframe/window/form_metrics.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"

#include <QScrollArea>
#include <QWidget>

class QShortcut;

namespace XLoom {

class TXStyleServices;

// A system colour by the platform's index (form_metrics.h), resolved in a style's palette.
QColor SystemColorIn(const TXStyleServices* services, int index);
// The services a skinned control paints with itself; nullptr when the system style leaves
// the painting to the plain rules (or to Qt).
const TXStyleServices* SkinPaintingServices(const QWidget* control);
// A three-dimensional frame of Width pixels just inside Rect, which shrinks by it: Light on
// top and left, Dark on bottom and right.
void DrawFrame3D(QPainter& painter, QRect& rect, const QColor& light, const QColor& dark,
                 int width);

// The common base of the skinned containers: a widget, a component, the layout properties
// (its children are arranged by the align layout) and a control skin.
class TXSkinnedContainer : public QWidget,
                           public XCore::TXComponent,
                           public TXControlProps,
                           public IXSkinnedControl,
                           public XCore::TXDelegatedObservable {
    X_OBJECT(TXSkinnedContainer, XCore::TXComponent)
public:
    ~TXSkinnedContainer() override;
    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);

protected:
    explicit TXSkinnedContainer(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    // The caption changed (repaint, realign).
    virtual void CaptionChanged() { update(); }

private:
    TXControlSkin* skin_ = nullptr;
    QString caption_;
};

class TXCustomPanel : public TXSkinnedContainer {
    X_OBJECT(TXCustomPanel, TXSkinnedContainer)
public:
    static void DescribeProperties(host::PropertyList& list);

    TXBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TXBevelCut value);
    TXBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TXBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool value);
    // Horizontal and vertical alignment of the caption (Qt alignment flags).
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment value);
    // On: the parent shows through where a style paints the panel (no fill).
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool value);

    // The fill, light-edge and dark-edge colours the panel paints with now.
    struct Colors {
        QColor Fill, Light, Dark;
    };
    Colors PanelColors() const;

    // Called after the panel's size changed, its controls already aligned to it.
    TXNotifyEventHandler OnResize;

protected:
    explicit TXCustomPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The bevels and border narrow the client area the children are aligned in.
    void updateMargins();

private:
    int bevelOuterProp() const { return bevelOuter_; }
    void setBevelOuterProp(int v) { SetBevelOuter(TXBevelCut(v)); }
    int bevelInnerProp() const { return bevelInner_; }
    void setBevelInnerProp(int v) { SetBevelInner(TXBevelCut(v)); }

    TXBevelCut bevelOuter_ = bvRaised;
    TXBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool showCaption_ = true;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    bool parentBackground_ = true;
};

class TXPanel : public TXCustomPanel {
    X_OBJECT(TXPanel, TXCustomPanel)
protected:
    using TXCustomPanel::TXCustomPanel;
};

// A panel that only holds and places other controls: no bevel, no caption.
class TXBarePanel : public TXPanel {
    X_OBJECT(TXBarePanel, TXPanel)
protected:
    explicit TXBarePanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
};

enum TXFrameStyle { xfsNone, xfsGroupBox, xfsDivider };

class TXCustomGroupBox : public TXSkinnedContainer {
    X_OBJECT(TXCustomGroupBox, TXSkinnedContainer)
public:
    static void DescribeProperties(host::PropertyList& list);

    TXFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TXFrameStyle value);
    // Opaque by default: the box fills its background.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);

    // The client rectangle of Rect after the frame style took its part.
    QRect AdjustClientRect(const QRect& rect) const;
    // Where the caption stands (empty for an empty caption).
    QRect CaptionRect() const;

protected:
    explicit TXCustomGroupBox(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void CaptionChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameChanged();
    int frameStyleProp() const { return frameStyle_; }
    void setFrameStyleProp(int v) { SetFrameStyle(TXFrameStyle(v)); }

    TXFrameStyle frameStyle_ = xfsGroupBox;
    bool transparent_ = false;
    bool ctl3D_ = true;
    QShortcut* accelerator_ = nullptr;
};

class TXGroupBox : public TXCustomGroupBox {
    X_OBJECT(TXGroupBox, TXCustomGroupBox)
protected:
    using TXCustomGroupBox::TXCustomGroupBox;
};

// A scroll area whose page paints the panel colour of the box's skin; both bars scroll
// smoothly and follow the thumb. Its page (widget()) takes the controls.
class TXScrollBox : public QScrollArea,
                    public XCore::TXComponent,
                    public TXControlProps,
                    public IXSkinnedControl,
                    public XCore::TXDelegatedObservable {
    X_OBJECT(TXScrollBox, XCore::TXComponent)
public:
    ~TXScrollBox() override;
    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    // The background: the style's panel colour (read when painting, so it follows a skin
    // change).
    QColor BackgroundColor() const;

    // After the visible part moved or the client rectangle changed.
    std::function<void(host::Object*)> OnScroll;

protected:
    explicit TXScrollBox(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TXControlSkin* skin_ = nullptr;
};

} // namespace XLoom

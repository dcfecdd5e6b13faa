#pragma once
// The interface through which frames, dialogs and the layout handle a control without
// knowing its class, and the skinned graphic control base that implements it.
#include "appframe/controls/control_props.h"
#include "appframe/skin/control_skin.h"
#include "core/messaging/delegated_observable.h"

#include <QWidget>

namespace XLoom {

class IXControl {
public:
    virtual QRect GetBoundsRect() const = 0;
    virtual void SetBoundsRect(const QRect& bounds) = 0;
    virtual int GetClientWidth() const = 0;
    virtual void SetClientWidth(int value) = 0;
    virtual int GetClientHeight() const = 0;
    virtual void SetClientHeight(int value) = 0;
    virtual QWidget* GetParent() const = 0;
    virtual void SetParent(QWidget* parent) = 0;
    virtual bool GetVisible() const = 0;
    virtual void SetVisible(bool value) = 0;
    // The observable of the control's skin.
    virtual XCore::IXObservable* GetObservable() const = 0;
    // Sets the parent, the align (unless alNone) and shows the control.
    virtual void Dock(QWidget* parent, TXAlign align) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Scales the control from 96 dots per inch to the screen's horizontal resolution.
    virtual void Scale() = 0;

protected:
    ~IXControl() = default;
};

// Called with the control as sender.
using TXNotifyEventHandler = host::Method<void(host::Object*)>;

class TXGraphicControl : public QWidget,
                         public XCore::TXComponent,
                         public TXControlProps,
                         public IXControl,
                         public IXSkinnedControl,
                         public XCore::TXDelegatedObservable {
    X_OBJECT(TXGraphicControl, XCore::TXComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXGraphicControl() override;

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    // Called after a change of Left or Top, and after a change of Width or Height.
    TXNotifyEventHandler OnMoved;
    TXNotifyEventHandler OnResized;

    // Moves and sizes the control; subscribers of the skin hear of a move first, then of a
    // size change, and nothing when the bounds stay.
    void SetBounds(int left, int top, int width, int height);
    using TXControlProps::SetBounds;
    void PlaceBounds(const QRect& bounds) override;

    bool Visible() const { return !isHidden(); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }

    QRect GetBoundsRect() const override { return geometry(); }
    void SetBoundsRect(const QRect& bounds) override;
    int GetClientWidth() const override { return width(); }
    void SetClientWidth(int value) override;
    int GetClientHeight() const override { return height(); }
    void SetClientHeight(int value) override;
    QWidget* GetParent() const override { return parentWidget(); }
    void SetParent(QWidget* parent) override;
    bool GetVisible() const override { return Visible(); }
    void SetVisible(bool value) override;
    XCore::IXObservable* GetObservable() const override { return skin_; }
    void Dock(QWidget* parent, TXAlign align) override;
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Scale() override;

protected:
    explicit TXGraphicControl(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    // Nothing at run time: descendants paint.
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reports the difference between the bounds last reported and the present ones.
    void reportBounds();
    // The mixed-in properties as this class's members, for the published descriptors.
    bool autoSizeProp() const { return AutoSize(); }
    void setAutoSizeProp(bool v) { SetAutoSize(v); }
    bool parentFontProp() const { return ParentFont(); }
    void setParentFontProp(bool v) { SetParentFont(v); }
    bool parentColorProp() const { return ParentColor(); }
    void setParentColorProp(bool v) { SetParentColor(v); }

    TXControlSkin* skin_ = nullptr;
    QRect reported_;
};

} // namespace XLoom

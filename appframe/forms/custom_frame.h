#pragma once
// The base of every page and content frame: the wizard pages, the share frame and the about
// dialog's product frame. A frame reports its showing, hiding and destruction to the
// subscribers of its skin, offers ordered hooks instead of Qt's events, takes part in a
// dialog's data exchange (IXInitUpdateDataObserver) and is docked by its host through
// IXControl.
#include "appframe/controls/control_props.h"
#include "appframe/controls/graphic_control.h"
#include "appframe/controls/vcl_helpers.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"
#include "core/messaging/observer_interfaces.h"

#include <QWidget>
#include <vector>

namespace XLoom {

class TXCustomFrame : public QWidget,
                      public XCore::TXComponent,
                      public TXControlProps,
                      public IXControl,
                      public IXSkinnedControl,
                      public XCore::TXDelegatedObservable,
                      public IXInitUpdateDataObserver,
                      public XCore::IXObserver {
    X_OBJECT(TXCustomFrame, XCore::TXComponent)
public:
    ~TXCustomFrame() override;

    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TXControlSkin* ControlSkin() const override { return skin_; }
    // Value, else Value1, Value2 ..., the first the owner accepts.
    void SetName(const QString& value);

    // Subscribes the frame at Observable: action notifications go to SendAction, any other
    // class is handed on at once to the frame's own subscribers.
    void ObserveNamed(XCore::IXObservable* observable, const QString& name,
                      const host::MetaClass& aspectClass) override;
    void Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass) override;

    // Fill the frame from the data, and write its input back; nothing here.
    void InitData(XCore::IXNotification*) override {}
    void UpdateData(XCore::IXNotification*) override {}

    // IXControl
    QRect GetBoundsRect() const override { return geometry(); }
    void SetBoundsRect(const QRect& bounds) override { TXControlProps::SetBounds(bounds); }
    int GetClientWidth() const override { return width(); }
    void SetClientWidth(int value) override;
    int GetClientHeight() const override { return height(); }
    void SetClientHeight(int value) override;
    QWidget* GetParent() const override { return parentWidget(); }
    // The texts of the language follow a new parent, and a visible frame hears DoShow.
    void SetParent(QWidget* parent) override;
    bool GetVisible() const override { return !isHidden(); }
    void SetVisible(bool value) override { setVisible(value); }
    XCore::IXObservable* GetObservable() const override { return skin_; }
    void Dock(QWidget* parent, TXAlign align) override;
    void Show() override { setVisible(true); }
    void Hide() override { setVisible(false); }
    void Scale() override;

    // A frame that is showing runs DoHide and reports hidden when it hides; one that shows
    // runs DoShow and reports shown. Hiding a frame that never showed reports nothing.
    void setVisible(bool visible) override;

protected:
    // Bound to the engine of the owner when the owner is one, else to the application's.
    explicit TXCustomFrame(host::Component* owner = nullptr, QWidget* parent = nullptr);
    // Bound to Engine (the wizard builds its pages so).
    TXCustomFrame(host::Component* owner, XCore::IXEngine* engine, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The frame builds or composes its content.
    virtual void InitializeFrame() {}
    virtual void FinalizeFrame() {}
    // The frame is about to show (or was given a parent while visible), or to hide.
    virtual void DoShow() {}
    virtual void DoHide() {}
    // The texts of the current language: after construction, on every change of language
    // and whenever the frame gets a parent.
    virtual void InitializeLg() {}
    // Before the size change is handed on.
    virtual void DoResize() {}
    // Action notifications the frame was asked to observe; handed on to the subscribers.
    virtual void SendAction(XCore::IXNotification* notification);

    void resizeEvent(QResizeEvent* event) override;

private:
    void languageChanged() { InitializeLg(); }
    void relay(XCore::IXNotification* notification);
    void observableGone(host::Object*) {}
    void destroying();
    void notifyOwn(XCore::TXCustomAspect* aspect);

    TXControlSkin* skin_ = nullptr;
    bool restoring_ = false;
    bool destroyNotified_ = false;
    bool beingDestroyed_ = false;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
};

// A frame shown as a borderless popup window that never takes the activation.
class TXPopupFrame : public TXCustomFrame {
    X_OBJECT(TXPopupFrame, TXCustomFrame)
protected:
    explicit TXPopupFrame(host::Component* owner = nullptr);
};

} // namespace XLoom

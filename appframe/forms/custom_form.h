#pragma once
// The base of the skinned top-level forms: the help, folder and about forms and the main
// wizard window. A form reports its life (shown, hidden, size changed, moving, destroying)
// to the subscribers of its skin and asks them before it closes, sizes, maximizes or
// minimizes; descendants fill in ordered hooks instead of Qt's events; dialog components
// drive it through IXForm and IXFormOptions.
//
// The window manager acts on a sizing or a maximize before the program hears of it, so the
// permissions work like this here: whether the user may size the form (and maximize it) is
// asked when the form is shown, activated and whenever RefreshPermissions is called, and
// the answer is applied as the form's size limits and maximize button; a maximize or
// minimize that happens anyway is put back when it is refused; a move can only be reported.
#include "appframe/controls/control_props.h"
#include "appframe/forms/form_interfaces.h"
#include "appframe/skin/control_skin.h"
#include "appframe/window/form_metrics.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"

#include <QDialog>
#include <vector>

namespace XLoom {

class TXClientArea;
class TXFormFrame;

class TXCustomForm : public QDialog,
                     public XCore::TXComponent,
                     public IXSkinnedControl,
                     public XCore::TXDelegatedObservable,
                     public IXFormOptions,
                     public IXForm,
                     public XCore::IXNotifiable,
                     public XCore::IXObserver {
    X_OBJECT(TXCustomForm, XCore::TXComponent)
public:
    ~TXCustomForm() override;

    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    TXFormFrame* Frame() const { return frame_; }
    // The one widget the form's controls are built on: it fills the area inside the frame a
    // skin paints (made on first use; see client_area.h).
    TXClientArea* ClientArea();

    // While True and the form is visible, the form is in the application's task-bar list.
    bool TaskBarListed() const { return taskBarListed_; }
    void SetTaskBarListed(bool value);
    // Value, else Value1, Value2 ..., the first the owner accepts.
    void SetName(const QString& value);
    // The limits of the form's size while the user may size it (0: none).
    const TXSizeConstraints& SizeConstraints() const { return constraints_; }
    void SetSizeConstraints(const TXSizeConstraints& value);

    // Asks the subscribers whether Action may happen: a request they may cancel; when none
    // did, the action itself follows and the answer is True.
    bool RequestAction(host::Object* sender, int32_t action, int32_t data);
    // The close query: the form's own CanClose, then the subscribers (-21). Allowed on the
    // program's main form, the application is told to end once the event loop turns.
    virtual bool CloseQuery();
    // Asks the subscribers again whether the user may size and maximize the form, and
    // applies the answers.
    void RefreshPermissions();
    bool SizingAllowed() const { return sizingAllowed_; }
    bool MaximizeAllowed() const { return maximizeAllowed_; }

    // Shows the form modally and returns its result.
    virtual int ExecuteModal();
    void ObserveNamed(XCore::IXObservable* observable, const QString& name,
                      const host::MetaClass& aspectClass) override;
    void Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass) override;
    // Hands Notification at once to the form's own subscribers.
    void Notify(XCore::IXNotification* notification) override;

    // IXFormOptions
    QString GetCaption() const override { return windowTitle(); }
    void SetCaption(const QString& value) override { setWindowTitle(value); }
    TFormBorderStyle GetBorderStyle() const override { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value) override;
    QRect GetBoundsRect() const override { return QRect(pos(), size()); }
    void SetBoundsRect(const QRect& value) override;
    int GetClientWidth() const override { return contentsRect().width(); }
    void SetClientWidth(int value) override;
    int GetClientHeight() const override { return contentsRect().height(); }
    void SetClientHeight(int value) override;
    int GetLeft() const override { return x(); }
    void SetLeft(int value) override { move(value, y()); }
    int GetTop() const override { return y(); }
    void SetTop(int value) override { move(x(), value); }
    TPosition GetPosition() const override { return position_; }
    void SetPosition(TPosition value) override { position_ = value; }
    TWindowState GetWindowState() const override { return WindowStateOf(windowState()); }
    void SetWindowState(TWindowState value) override;

    // IXForm
    XCore::IXObservable* GetObservable() override { return skin_; }
    XCore::IXObserver* GetObserver() override { return this; }
    IXFormOptions* GetOptions() override { return this; }
    void Show() override { show(); }
    void Hide() override { hide(); }
    int ShowModal() override { return ExecuteModal(); }
    void SetModalResult(int value) override;
    void Release() override;
    bool IsModal() const override { return inModalLoop_; }
    bool IsVisible() const override { return isVisible(); }

    // The modal loop; a second call while it runs returns 0 at once.
    int exec() override;
    // Ends the form with Result once the close query allows it.
    void done(int result) override;
    // A form cancelled by its window's close box ends with 2 (cancel), not Qt's 0.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    explicit TXCustomForm(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // After construction: the interface font and the skin's application icon when the
    // form has none.
    virtual void Loaded();
    virtual void InitializeForm() {}
    virtual void FinalizeForm() {}
    virtual void BeforeHide() {}
    virtual void BeforeShow() {}
    // The texts of the current language; runs once after construction, on every change of
    // language and whenever the form is given a parent.
    virtual void InitializeLg() {}
    // The form's own word on closing, asked before the subscribers.
    virtual bool CanClose() { return true; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void languageChanged() { InitializeLg(); }
    void observableGone(host::Object*) {}
    void notifyOwn(const host::Ref<XCore::IXNotification>& notification);
    // A request only, without the action: True when no subscriber cancelled it.
    bool askOnly(int32_t action);
    void applySizeRule();
    void setMaximizeButton(bool on);
    void resizeForm(const QSize& size);
    void placeByPosition();
    void windowStateChanged(Qt::WindowStates old);
    void destroying();
    void updateTaskBar();

    TXControlSkin* skin_ = nullptr;
    TXFormFrame* frame_ = nullptr;
    bool taskBarListed_ = true;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TXSizeConstraints constraints_;
    bool sizingAllowed_ = true;
    bool maximizeAllowed_ = true;
    bool inModalLoop_ = false;
    bool releasePending_ = false;
    bool placed_ = false;
    bool settingState_ = false;
    bool destroyNotified_ = false;
    bool beingDestroyed_ = false;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
};

} // namespace XLoom

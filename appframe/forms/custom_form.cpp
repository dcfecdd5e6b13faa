/*
 * Carries a skinned dialog window from construction to release and turns Qt's events into hooks
 * and notifications. The skin is the hub: what the form reports, asks or receives through Notify
 * goes out through notifyOwn to the skin's subscribers. Setup that needs virtual calls waits for
 * AfterConstruction, and teardown runs once through destroying, whichever of BeforeDestruction and
 * the destructor comes first. Closing passes from done to CloseQuery, sizing from
 * RefreshPermissions to applySizeRule. A few flags tell the handlers that the program itself is
 * acting, that a modal loop runs or that the form is dying.
 */
#include "appframe/forms/custom_form.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/forms/client_area.h"
#include "appframe/forms/form_frame.h"
#include "appframe/forms/form_notifications.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "core/errors/exception_report.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace XLoom {

X_DEFINE_CLASS(TXCustomForm)

namespace {

// The form's class name without its leading "T", the name a form gets when it has none.
QString DefaultFormName(const QString& className) {
    // The test is case-sensitive and takes off one letter: "TXCustomForm" gives "XCustomForm", and
    // a name without the "T" comes back whole.
    return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}

} // namespace

// No hook is called from here, because a virtual call in a constructor does not reach the
// descendants; AfterConstruction does that part.
TXCustomForm::TXCustomForm(host::Component* owner, QWidget* parent)
    : QDialog(parent), XCore::TXComponent(owner) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    setWindowFlags(BorderWindowFlags(borderStyle_));
    frame_ = new TXFormFrame(this);
}

TXClientArea* TXCustomForm::ClientArea() {
    return ClientAreaOf(this);
}

// The flag goes up first: from then on destroying skips FinalizeForm, and the show, hide and
// change handlers leave out the hooks of descendants that are already gone. When BeforeDestruction
// has run, the call of destroying returns at once.
TXCustomForm::~TXCustomForm() {
    beingDestroyed_ = true;
    destroying();
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomForm::languageChanged), this);
    // The pointer is cleared before the delete runs, so code reached while the frame goes away
    // finds no frame.
    delete std::exchange(frame_, nullptr);
    // Hidden here, while this class's own setVisible and hideEvent still answer; once the QDialog
    // destructor runs they are no longer reached.
    if (isVisible())
        QDialog::hide();
    if (KWApp())
        KWApp()->RemoveForm(this);
    // The skin goes last because the steps above may still reach notifyOwn, which does nothing
    // once the pointer is null.
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

// The order matters: the name is there before the hooks run, InitializeForm makes its controls
// before ApplyStyle dresses them, and the language subscription starts when those controls exist.
// The font is set again after InitializeForm, so a font that hook gave the form itself does not
// last.
void TXCustomForm::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    if (Name().isEmpty())
        SetName(DefaultFormName(ClassName()));
    Loaded();
    InitializeForm();
    setFont(UIFont());
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomForm::languageChanged), this);
    skin_->ApplyStyle();
    updateTaskBar();
}

// At this point the object is still whole, so FinalizeForm, called through destroying, reaches the
// descendant's version.
void TXCustomForm::BeforeDestruction() {
    XCore::TXComponent::BeforeDestruction();
    destroying();
}

// Runs its body once; the exchange marks it done before any work, so a subscriber that causes a
// second call gets an immediate return. The keepers are dropped before the subscribers hear of the
// end, and FinalizeForm follows that notice.
void TXCustomForm::destroying() {
    if (std::exchange(destroyNotified_, true))
        return;
    keepers_.clear();
    if (skin_) {
        // This may run inside the destructor, where an exception that got out would end the
        // program.
        try {
            notifyOwn(XCore::CreateNotification(host::Construct<XCore::TXDestroyingAspect>(),
                                                static_cast<host::Object*>(this)));
        } catch (...) {
            XCore::ReportException(std::current_exception());
        }
    }
    // Virtual dispatch reaches the descendants only on the way through Free.
    if (!beingDestroyed_)
        FinalizeForm();
    if (KWApp())
        KWApp()->RemoveForm(this);
}

void TXCustomForm::Loaded() {
    setFont(UIFont());
    // The attribute is tested and not windowIcon(), which falls back to an inherited or
    // application icon and so cannot tell whether this form was given one.
    if (!testAttribute(Qt::WA_SetWindowIcon))
        if (const QIcon icon = SkinApplicationIcon(); !icon.isNull())
            setWindowIcon(icon);
}

void TXCustomForm::SetName(const QString& value) {
    host::Component::SetName(XCore::MakeUniqueComponentName(this, value));
    // Name() is read back because the name accepted may differ from the value asked for.
    setObjectName(Name());
}

void TXCustomForm::SetTaskBarListed(bool value) {
    taskBarListed_ = value;
    updateTaskBar();
}

void TXCustomForm::updateTaskBar() {
    if (TXKWApp* app = KWApp()) {
        if (taskBarListed_ && isVisible())
            app->AddForm(this);
        else
            app->RemoveForm(this);
    }
}

// An exception thrown by a subscriber passes through to the caller. Qt does not support exceptions
// that leave an event handler, so the handlers below catch and report them.
void TXCustomForm::notifyOwn(const host::Ref<XCore::IXNotification>& notification) {
    if (skin_)
        skin_->NotifyObservers(notification);
}

// Works in two rounds: the request, whose Cancelled flag is read as soon as the subscribers have
// returned, and then the action for the same number and data. An exception from either round goes
// to the caller, and both callers here count it as a refusal.
bool TXCustomForm::RequestAction(host::Object* sender, int32_t action, int32_t data) {
    auto* request = host::Construct<XCore::TXRequestActionAspect>(action, data);
    // The notification owns the request; it lives while it is held here.
    const host::Ref<XCore::IXNotification> asked =
        MakeFormRequestActionNotification(sender, request);
    notifyOwn(asked);
    if (request->Cancelled)
        return false;
    notifyOwn(
        XCore::CreateNotification(host::Construct<XCore::TXActionAspect>(action, data), sender));
    return true;
}

// Leaves out the action round of RequestAction, since a question about permission must not tell
// the subscribers that a sizing or maximize has taken place.
bool TXCustomForm::askOnly(int32_t action) {
    auto* request = host::Construct<XCore::TXRequestActionAspect>(action, 0);
    const host::Ref<XCore::IXNotification> asked =
        MakeFormRequestActionNotification(static_cast<host::Object*>(this), request);
    try {
        notifyOwn(asked);
    } catch (...) {
        // A subscriber that fails cannot have allowed anything.
        XCore::ReportException(std::current_exception());
        return false;
    }
    return !request->Cancelled;
}

// CanClose comes first, so when the form itself refuses, the subscribers are not asked.
bool TXCustomForm::CloseQuery() {
    if (!CanClose())
        return false;
    bool allowed = false;
    try {
        allowed = RequestAction(this, xaFormClose, 0);
    } catch (...) {
        // A failure in the action round also ends here, so the close is refused even though the
        // request had been granted.
        XCore::ReportException(std::current_exception());
        return false;
    }
    // The timer hangs on the application object and not on the form, so the call still comes if
    // the form is freed before the event loop turns.
    if (allowed && ApplicationMainForm() == this) {
        // Ended from the event loop: the caller of the close may be deep in code whose
        // objects must outlive this call.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { TerminateApp(); });
    }
    return allowed;
}

void TXCustomForm::RefreshPermissions() {
    sizingAllowed_ = askOnly(xaFormSize);
    maximizeAllowed_ = askOnly(xaFormMaximize);
    applySizeRule();
}

void TXCustomForm::SetSizeConstraints(const TXSizeConstraints& value) {
    constraints_ = value;
    applySizeRule();
}

// Works out the limits afresh from the border style, the permissions and the constraints, so it
// can be called after a change to any of them. With MinWidth 300 and MaxWidth 0 a sizeable form
// may be 300 pixels wide up to Qt's own maximum.
void TXCustomForm::applySizeRule() {
    const bool maximizable = BorderWindowFlags(borderStyle_).testFlag(Qt::WindowMaximizeButtonHint);
    setMaximizeButton(maximizable && maximizeAllowed_);
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return; // applied again when the form is back to normal
    // A hidden form takes any size the program gives it; the limits hold while it shows.
    if (isVisible() && (!IsSizeableBorder(borderStyle_) || !sizingAllowed_)) {
        // Minimum and maximum both become the present size; resizeForm recognises the locked form
        // by their being equal.
        setFixedSize(size());
        return;
    }
    // Also lifts an earlier setFixedSize, for instance when hideEvent calls this after the form
    // has gone from the screen.
    setMinimumSize(constraints_.MinWidth, constraints_.MinHeight);
    setMaximumSize(constraints_.MaxWidth > 0 ? constraints_.MaxWidth : QWIDGETSIZE_MAX,
                   constraints_.MaxHeight > 0 ? constraints_.MaxHeight : QWIDGETSIZE_MAX);
}

void TXCustomForm::setMaximizeButton(bool on) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowMaximizeButtonHint, on);
    // RefreshPermissions comes here at each activation, so unchanged flags must not touch the
    // window.
    if (flags == windowFlags())
        return;
    if (QWindow* window = windowHandle()) {
        // A window that exists takes the new hint as it is, without being hidden.
        overrideWindowFlags(flags);
        window->setFlags(flags);
        update();
    } else {
        setWindowFlags(flags);
    }
}

void TXCustomForm::resizeForm(const QSize& wanted) {
    // A plain resize() would be held to the present limits: a form fixed at 400 x 300 would stay
    // so when 500 x 300 is wanted. Here the limits move along with the size.
    if (minimumSize() == maximumSize()) {
        // A form the user may not size still takes the sizes the program gives it.
        setFixedSize(wanted);
        return;
    }
    resize(wanted);
}

void TXCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    // Read before setWindowFlags, which hides a visible window; the show() at the end brings it
    // back, and showEvent then applies the permissions for the new border.
    const bool visible = isVisible();
    Qt::WindowFlags flags = BorderWindowFlags(value);
    if (frame_ && frame_->IsPainted())
        flags = FrameOwnerFlags(flags, true);
    setWindowFlags(flags);
    applySizeRule();
    if (visible)
        show();
}

void TXCustomForm::SetBoundsRect(const QRect& value) {
    move(value.topLeft());
    resizeForm(value.size());
}

// The inverse of GetClientWidth, which reads the contents rectangle: a value of 400 with margins
// of 8 left and right makes the form 416 wide and leaves its height alone.
void TXCustomForm::SetClientWidth(int value) {
    const QMargins m = contentsMargins();
    resizeForm(QSize(value + m.left() + m.right(), height()));
}

void TXCustomForm::SetClientHeight(int value) {
    const QMargins m = contentsMargins();
    resizeForm(QSize(width(), value + m.top() + m.bottom()));
}

void TXCustomForm::SetWindowState(TWindowState value) {
    // The program's own choice is no request of the user's.
    settingState_ = true;
    // Qt delivers the state change before this call returns, so windowStateChanged still sees the
    // flag and applies the size rule without asking the subscribers.
    setWindowState(QtWindowStates(value));
    settingState_ = false;
}

// What is observed arrives at Notify and goes on to the form's own subscribers. The keeper is held
// until destroying clears the list; a null observable or a null keeper leaves nothing behind.
void TXCustomForm::ObserveNamed(XCore::IXObservable* observable, const QString& name,
                                const host::MetaClass& aspectClass) {
    if (!observable)
        return;
    if (host::Ref<XCore::IXObserverKeeper> keeper = observable->AddKeptNamedObserver(
            name, aspectClass, XCore::TXNotifyEvent(this, &TXCustomForm::Notify),
            XCore::TXObservableGoneEvent(this, &TXCustomForm::observableGone)))
        keepers_.push_back(keeper);
}

void TXCustomForm::Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass) {
    if (!observable)
        return;
    if (host::Ref<XCore::IXObserverKeeper> keeper = observable->AddKeptObserver(
            aspectClass, XCore::TXNotifyEvent(this, &TXCustomForm::Notify),
            XCore::TXObservableGoneEvent(this, &TXCustomForm::observableGone)))
        keepers_.push_back(keeper);
}

void TXCustomForm::Notify(XCore::IXNotification* notification) {
    notifyOwn(host::Ref<XCore::IXNotification>(notification));
}

int TXCustomForm::ExecuteModal() {
    return exec();
}

int TXCustomForm::exec() {
    if (inModalLoop_)
        return 0;
    // The form may be freed while the loop runs, so no member is touched after it until this
    // pointer has been tested.
    QPointer<TXCustomForm> self(this);
    inModalLoop_ = true;
    const int result = QDialog::exec();
    if (!self)
        return result;
    inModalLoop_ = false;
    // A Release called during the loop had its timer find inModalLoop_ set and do nothing, so it
    // is started again now that the loop has ended.
    if (releasePending_)
        Release();
    return result;
}

// Inside the loop the value goes through done, so the close query can still refuse it; outside it
// is just stored.
void TXCustomForm::SetModalResult(int value) {
    if (inModalLoop_)
        done(value);
    else
        setResult(value);
}

void TXCustomForm::Release() {
    releasePending_ = true;
    // Freeing waits for the event loop, so the caller may be one of the form's own methods. The
    // timer belongs to the form: after two calls the first one frees it and the second is dropped
    // with it.
    QTimer::singleShot(0, this, [this] {
        // A form is freed only after its modal loop has returned.
        if (!inModalLoop_ && !IsDestroying())
            Free();
    });
}

// A form that is not visible ends without the close query.
void TXCustomForm::done(int result) {
    if (isVisible() && !CloseQuery())
        return;
    QDialog::done(result);
}

void TXCustomForm::reject() {
    done(2);
}

void TXCustomForm::setVisible(bool visible) {
    if (visible == isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (!beingDestroyed_)
        if (TXKWApp* app = KWApp())
            app->FormsChanged();
    // Qt makes the first button the default one when a dialog shows without one; here Enter
    // clicks only a button made the default (or the focused button).
    QList<QPushButton*> plain;
    // Collected before the show, so that the buttons Qt makes default by itself can be told from
    // those the form chose.
    if (visible)
        for (QPushButton* button : findChildren<QPushButton*>())
            if (!button->isDefault())
                plain << button;
    QDialog::setVisible(visible);
    for (QPushButton* button : plain)
        if (button->isDefault() && !button->hasFocus())
            button->setDefault(false);
}

// Takes effect at the first show; later shows leave the form where the user put it. An empty area
// leaves the position as it is.
void TXCustomForm::placeByPosition() {
    if (std::exchange(placed_, true))
        return;
    const QWidget* reference =
        position_ == poMainFormCenter ? ApplicationMainForm() : parentWidget();
    if (const QRect area = PositionArea(position_, this, reference); !area.isEmpty())
        move(CenteredIn(area, frameGeometry().size()));
}

void TXCustomForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored, and
    // are not a show by the program.
    if (event->spontaneous() || beingDestroyed_)
        return;
    try {
        placeByPosition();
        skin_->ApplyStyle(); // controls added since construction take the skin too
        // The form already counts as visible here, so a refused sizing locks it at the size it has
        // now. A size set in BeforeShow still works, through resizeForm.
        RefreshPermissions();
        if (taskBarListed_ && KWApp())
            KWApp()->AddForm(this);
        BeforeShow();
        notifyOwn(MakeFormShownNotification(this, host::Construct<XCore::TXShownAspect>()));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

void TXCustomForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    if (beingDestroyed_) {
        if (KWApp())
            KWApp()->RemoveForm(this);
        return;
    }
    // The form no longer counts as visible, so this takes off the fixed size and the program may
    // size it freely until the next show.
    applySizeRule();
    try {
        BeforeHide();
        if (KWApp())
            KWApp()->RemoveForm(this);
        notifyOwn(MakeFormHiddenNotification(this, host::Construct<XCore::TXHiddenAspect>()));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

void TXCustomForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    try {
        notifyOwn(MakeSizeChangedNotification(this));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

void TXCustomForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    try {
        notifyOwn(MakeFormMovingNotification(this, host::Construct<XCore::TXMovingAspect>()));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

void TXCustomForm::windowStateChanged(Qt::WindowStates old) {
    const Qt::WindowStates now = windowState();
    // A state counts when it is new: going from maximized to maximized and minimized asks for
    // minimize, and coming back from there to maximized asks for nothing.
    const auto became = [&](Qt::WindowState s) { return (now & s) && !(old & s); };
    int32_t action = 0;
    if (became(Qt::WindowMinimized))
        action = xaFormMinimize;
    else if (became(Qt::WindowMaximized) || became(Qt::WindowFullScreen))
        action = xaFormMaximize;
    if (action == 0 || settingState_) {
        applySizeRule();
        return;
    }
    // Starts as refused, so an exception also puts the old state back.
    bool allowed = false;
    try {
        allowed = RequestAction(this, action, 0);
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
    if (allowed)
        return;
    // Refused: the form goes back to the state it had, once the window system has finished
    // with the change.
    QTimer::singleShot(0, this, [this, old] {
        // Without the flag, putting the state back would itself be put to the subscribers as a
        // request.
        settingState_ = true;
        setWindowState(old);
        settingState_ = false;
        applySizeRule();
    });
}

void TXCustomForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (beingDestroyed_)
        return;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            InitializeLg();
        break;
    case QEvent::ActivationChange:
        // Permissions may have changed while another window was in use, so they are asked on
        // gaining activation and not on losing it.
        if (isActiveWindow() && isVisible())
            RefreshPermissions();
        break;
    default:
        break;
    }
}

void TXCustomForm::keyPressEvent(QKeyEvent* event) {
    // Escape ends a form only through its Cancel button, which catches the key first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted and not handed on, because QDialog would answer the key with reject().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace XLoom

/*
 * Gives a skinned panel, embedded in a container or standing as a popup, its life cycle and its
 * part in the messaging. Notifications it observes elsewhere are relayed through its skin to its
 * own subscribers, and it reports its showing, hiding and destruction the same way. SetParent
 * gives it its texts, Dock adds alignment and visibility, and setVisible decides whether a call is
 * a real change worth a hook and a notice. As with the forms, teardown runs once, early enough for
 * the descendants' hook when the frame is released through Free.
 */
#include "appframe/forms/custom_frame.h"

#include "appframe/language/language.h"
#include "core/errors/exception_report.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/action_subscriptions.h"

#include <QResizeEvent>

namespace XLoom {

X_DEFINE_CLASS(TXCustomFrame)
X_DEFINE_CLASS(TXPopupFrame)

TXCustomFrame::TXCustomFrame(host::Component* owner, QWidget* parent)
    : QWidget(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
}

// Delegates to the plain constructor first, because the skin must exist before it can take the
// engine.
TXCustomFrame::TXCustomFrame(host::Component* owner, XCore::IXEngine* engine, QWidget* parent)
    : TXCustomFrame(owner, parent) {
    skin_->SetEngine(engine);
}

TXCustomFrame::~TXCustomFrame() {
    // Set before destroying, which then leaves out FinalizeFrame: the descendant parts no longer
    // exist here.
    beingDestroyed_ = true;
    destroying();
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXCustomFrame::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    // Comes before the language subscription, so a change of language finds the frame's contents
    // already made.
    InitializeFrame();
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomFrame::languageChanged), this);
}

void TXCustomFrame::BeforeDestruction() {
    XCore::TXComponent::BeforeDestruction();
    destroying();
}

void TXCustomFrame::destroying() {
    if (std::exchange(destroyNotified_, true))
        return;
    // Language changes are cut off before FinalizeFrame, so InitializeLg is not called by one on
    // things that hook has let go.
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomFrame::languageChanged), this);
    keepers_.clear();
    try {
        notifyOwn(host::Construct<XCore::TXDestroyingAspect>());
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
    // Virtual dispatch reaches the descendants only on the way through Free.
    if (!beingDestroyed_)
        FinalizeFrame();
}

// For the frame's own news, with the frame as sender; relay passes on the notifications of others
// unchanged.
void TXCustomFrame::notifyOwn(XCore::TXCustomAspect* aspect) {
    auto notification = XCore::CreateNotification(aspect, static_cast<host::Object*>(this));
    if (skin_)
        skin_->NotifyObservers(notification);
}

void TXCustomFrame::SetName(const QString& value) {
    host::Component::SetName(XCore::MakeUniqueComponentName(this, value));
    setObjectName(Name());
}

void TXCustomFrame::ObserveNamed(XCore::IXObservable* observable, const QString& name,
                                 const host::MetaClass& aspectClass) {
    if (!observable)
        return;
    host::Ref<XCore::IXObserverKeeper> keeper;
    // Compares the class object itself, so an aspect class derived from the action aspect takes
    // the other branch. The action helper hands its keeper back through the last argument, and
    // both branches then share the storing below.
    if (&aspectClass == &XCore::TXActionAspect::StaticClass())
        XCore::SubscribeNamedActionAspect(
            observable, name, XCore::TXNotifyEvent(this, &TXCustomFrame::SendAction), keeper);
    else
        keeper = observable->AddKeptNamedObserver(
            name, aspectClass, XCore::TXNotifyEvent(this, &TXCustomFrame::relay),
            XCore::TXObservableGoneEvent(this, &TXCustomFrame::observableGone));
    if (keeper)
        keepers_.push_back(keeper);
}

void TXCustomFrame::Observe(XCore::IXObservable* observable, const host::MetaClass& aspectClass) {
    if (!observable)
        return;
    host::Ref<XCore::IXObserverKeeper> keeper;
    if (&aspectClass == &XCore::TXActionAspect::StaticClass())
        XCore::SubscribeActionAspect(
            observable, XCore::TXNotifyEvent(this, &TXCustomFrame::SendAction), keeper);
    else
        keeper = observable->AddKeptObserver(
            aspectClass, XCore::TXNotifyEvent(this, &TXCustomFrame::relay),
            XCore::TXObservableGoneEvent(this, &TXCustomFrame::observableGone));
    if (keeper)
        keepers_.push_back(keeper);
}

void TXCustomFrame::SendAction(XCore::IXNotification* notification) {
    relay(notification);
}

void TXCustomFrame::relay(XCore::IXNotification* notification) {
    if (skin_)
        skin_->NotifyObservers(host::Ref<XCore::IXNotification>(notification));
}

// Adds no margins: the client area is the whole frame, so a value of 300 makes it 300 wide. The
// position and the height stay as they are.
void TXCustomFrame::SetClientWidth(int value) {
    TXControlProps::SetBounds(QRect(pos(), QSize(value, height())));
}

void TXCustomFrame::SetClientHeight(int value) {
    TXControlProps::SetBounds(QRect(pos(), QSize(width(), value)));
}

void TXCustomFrame::SetParent(QWidget* parent) {
    // Read before the move, and true when the frame is not itself hidden, even if the container
    // around it is not on screen.
    const bool visible = !isHidden();
    if (parent != parentWidget()) {
        // Qt hides a widget it moves to another parent; a visible frame stays visible, without
        // reporting a hide and a show.
        setParent(parent);
        if (visible) {
            restoring_ = true;
            QWidget::setVisible(true);
            restoring_ = false;
        }
    }
    // A frame taken out of its container gets neither texts nor DoShow. Given the parent it
    // already has, it skips the move but still gets both, DoShow if it is not hidden.
    if (!parent)
        return;
    InitializeLg();
    if (visible)
        DoShow();
}

// Given a parent, DoShow runs once either way: for a frame not hidden SetParent calls it and
// setVisible finds no change, for a hidden one setVisible calls it. With alNone the frame keeps
// the alignment it had.
void TXCustomFrame::Dock(QWidget* parent, TXAlign align) {
    SetParent(parent);
    if (align != alNone)
        SetAlign(align);
    setVisible(true);
}

void TXCustomFrame::Scale() {
    // Sizes are designed at 96 dots per inch, so a screen of 144 gives a ratio of 144 to 96, or
    // 1.5.
    ScaleControlTree(this, XCore::ScreenMetrics().PixelsPerInchX, 96);
}

void TXCustomFrame::setVisible(bool visible) {
    // Equality means a real change: asked to show while hidden, or to hide while not hidden. The
    // hooks run before Qt acts, so DoHide still finds the frame on screen, and a frame whose
    // container is not showing is hidden without a report.
    if (!restoring_ && visible == isHidden()) {
        if (!visible) {
            if (isVisible()) {
                DoHide();
                notifyOwn(host::Construct<XCore::TXHiddenAspect>());
            }
        } else {
            DoShow();
            notifyOwn(host::Construct<XCore::TXShownAspect>());
        }
    }
    QWidget::setVisible(visible);
}

void TXCustomFrame::resizeEvent(QResizeEvent* event) {
    DoResize();
    QWidget::resizeEvent(event);
}

// No parent widget is passed, so the frame is a window of its own; it is adjusted after the base
// constructor has made the skin.
TXPopupFrame::TXPopupFrame(host::Component* owner) : TXCustomFrame(owner) {
    AdjustPopupWindow(this);
}

} // namespace XLoom

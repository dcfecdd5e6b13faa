/*
 * Works out where forms go and runs a form's life from construction to destruction. PlaceForm and
 * PlaceByPositionFlags compute a corner from rectangles and a TXPlacementFacts snapshot;
 * CurrentPlacementFacts takes that snapshot from Qt, and PlaceOnShow moves the form to the result.
 * AfterConstruction sets the border, builds the controls and then subscribes to language changes,
 * and finish() undoes this once. Shows and hides pass through setVisible, which orders placement,
 * size fixing, task-bar entry and hooks. Border style, skin frame and window flags depend on each
 * other, so SetBorderStyle changes them together.
 */
#include "appframe/forms/win_form.h"

#include "appframe/app/kw_app.h"
#include "appframe/forms/client_area.h"
#include "appframe/forms/form_frame.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/event_path.h"
#include "core/components/start_timers.h"
#include "core/files/screen_metrics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

namespace XLoom {

X_DEFINE_CLASS(TXWinForm)
X_DEFINE_CLASS(TXAlphaForm)

using XCore::ScaleDPI;

namespace {

// The form centred in Area; Clamp keeps its top left corner inside the area.
QPoint CentredIn(const QRect& area, QSize size, bool clamp) {
    QPoint p = CenteredIn(area, size);
    // A form larger than the area would start outside it: 2000 wide in a 1920 wide area centres at
    // x = -40, which the clamp raises to the area's left edge.
    if (clamp)
        p = QPoint(std::max(p.x(), area.left()), std::max(p.y(), area.top()));
    return p;
}

int MonitorOf(const QList<QScreen*>& screens, const QWidget* widget) {
    if (!widget || !widget->screen())
        return 0;
    // A screen missing from the list gives -1, which becomes 0, the first monitor.
    return std::max(0, int(screens.indexOf(widget->screen())));
}

} // namespace

QPoint PlaceForm(TPosition position, TXDefaultMonitor monitor, QSize size, QPoint designed,
                 const TXPlacementFacts& facts) {
    // The lambda below calls Monitors.first(), which needs a list that is not empty.
    if (facts.Monitors.isEmpty())
        return designed;
    auto workOf = [&facts](int index) {
        // An index outside the list falls back to the first monitor.
        return facts.Monitors.value(index, facts.Monitors.first()).WorkArea;
    };
    auto screenCentre = [&] {
        int index = 0;
        switch (monitor) {
        case dmDesktop:
        case dmPrimary:
            index = 0;
            break;
        case dmMainForm:
            index = facts.MainFormMonitor;
            break;
        case dmActiveForm:
            index = facts.ActiveMonitor;
            break;
        }
        return CentredIn(workOf(index), size, true);
    };
    switch (position) {
    case poScreenCenter:
        return screenCentre();
    case poDesktopCenter: {
        // Starts as a null rectangle, which united() ignores, so the result spans just the
        // monitors.
        QRect desktop;
        for (const TXMonitorArea& m : facts.Monitors)
            desktop = desktop.united(m.Bounds);
        return CentredIn(desktop, size, false);
    }
    case poMainFormCenter:
        // Empty bounds also stand for a hidden main form; the form then goes to the screen centre
        // chosen by the monitor setting.
        return facts.MainFormBounds.isEmpty() ? screenCentre()
                                              : CentredIn(facts.MainFormBounds, size, false);
    case poOwnerFormCenter:
        if (!facts.OwnerBounds.isEmpty())
            return CentredIn(facts.OwnerBounds, size, false);
        return facts.MainFormBounds.isEmpty() ? screenCentre()
                                              : CentredIn(facts.MainFormBounds, size, false);
    case poDesigned:
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
        break;
    }
    return designed;
}

TXPlacementFacts CurrentPlacementFacts(const QWidget* form) {
    TXPlacementFacts facts;
    QList<QScreen*> screens = QGuiApplication::screens();
    // Moves the primary screen to the front, because index 0 is read as the primary monitor
    // elsewhere. Removing it first keeps it from being listed twice.
    if (QScreen* primary = QGuiApplication::primaryScreen(); primary && !screens.isEmpty()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (QScreen* s : screens)
        facts.Monitors << TXMonitorArea{s->geometry(), s->availableGeometry()};
    QWidget* active = QApplication::activeWindow();
    // When no other window is active, the form's own screen counts as the active monitor.
    facts.ActiveMonitor = MonitorOf(screens, active && active != form ? active : form);
    if (QWidget* main = ApplicationMainForm(); main && main != form) {
        facts.MainFormMonitor = MonitorOf(screens, main);
        // A hidden main form still tells its monitor, but gives no bounds to centre on.
        if (main->isVisible())
            facts.MainFormBounds = main->frameGeometry();
    }
    if (form && form->parentWidget())
        if (QWidget* owner = form->parentWidget()->window(); owner && owner->isVisible())
            facts.OwnerBounds = owner->frameGeometry();
    return facts;
}

QPoint PlaceByPositionFlags(TXDialogPositions flags, TXDefaultMonitor monitor, const QRect& form,
                            QPoint point, const QRect& reference, const TXPlacementFacts& facts) {
    QRect desktop;
    for (const TXMonitorArea& m : facts.Monitors)
        desktop = desktop.united(m.Bounds);
    // Centring wins over every other flag, and no flags at all mean the same as dpCenter.
    if (flags == 0 || (flags & dpCenter)) {
        if (facts.Monitors.isEmpty())
            return form.topLeft();
        if (monitor != dmDesktop)
            return CentredIn(facts.Monitors.first().WorkArea, form.size(), true);
        // The first monitor stays the choice when the point lies on none of them, for example in a
        // gap between screens.
        QRect work = facts.Monitors.first().WorkArea;
        for (const TXMonitorArea& m : facts.Monitors)
            if (m.Bounds.contains(point)) {
                work = m.WorkArea;
                break;
            }
        return CentredIn(work, form.size(), false);
    }
    // With a single 1920 by 1080 monitor at the origin, y becomes 1100, just below the visible
    // area.
    if (flags & dpOffscreen)
        return QPoint(form.left(), desktop.height() + 20);
    int x = form.left(), y = form.top();
    // Example: a control at (100, 200) of 80 by 24 and an offset of (4, 2) put the form at (184,
    // 226), right of and below it. With dpTop and a form 300 high, y is 200 - 2 - 300 = -102,
    // which the last line raises to the desktop's top. With dpControl but a null reference the
    // form keeps its place.
    if ((flags & dpControl) && !reference.isNull()) {
        x = (flags & dpLeft) ? reference.left() - point.x()
                             : reference.left() + reference.width() + point.x();
        y = (flags & dpTop) ? reference.top() - point.y() - form.height()
                            : reference.top() + reference.height() + point.y();
    } else if (!(flags & dpControl)) {
        // When opposite flags are both set, dpRight wins over dpLeft and dpBottom over dpTop. An
        // axis without a flag keeps the form's own coordinate.
        if (flags & dpRight)
            x = point.x() - form.width();
        else if (flags & dpLeft)
            x = point.x();
        if (flags & dpBottom)
            y = point.y() - form.height();
        else if (flags & dpTop)
            y = point.y();
    }
    return QPoint(std::max(x, desktop.left()), std::max(y, desktop.top()));
}

QPoint AnchoredTopLeft(QPoint topLeft, QSize size, QPoint anchor, TXAnchors anchors) {
    if (anchor.x() == 0 || anchor.y() == 0)
        return topLeft;
    // Anchored to (1000, 700) by right and bottom, a form of 300 by 200 goes to (700, 500). Left
    // and top anchors change nothing.
    if (anchors & akRight)
        topLeft.setX(anchor.x() - size.width());
    if (anchors & akBottom)
        topLeft.setY(anchor.y() - size.height());
    return topLeft;
}

QRect FitRectToWorkArea(const QRect& form, const QRect& work) {
    QRect r = form;
    // Right comes before left so that the left edge has the last word: in a work area from 0 to
    // 1919, a form 2000 wide is first moved to -80 and then back to 0.
    if (r.right() > work.right())
        r.moveRight(work.right());
    if (r.left() < work.left())
        r.moveLeft(work.left());
    if (r.bottom() > work.bottom())
        r.moveBottom(work.bottom());
    if (r.top() < work.top())
        r.moveTop(work.top());
    return r;
}

void FitToWorkArea(QWidget* form, QScreen* monitor) {
    if (!form)
        return;
    if (!monitor)
        monitor = form->screen();
    if (!monitor)
        return;
    const QRect frame = form->frameGeometry();
    const QRect fitted = FitRectToWorkArea(frame, monitor->availableGeometry());
    // The move is applied as an offset to pos(), and a form that already fits is not moved.
    if (fitted.topLeft() != frame.topLeft())
        form->move(form->pos() + (fitted.topLeft() - frame.topLeft()));
}

void SetChildrenParentFont(QWidget* groupBox, bool value) {
    if (!groupBox)
        return;
    // Controls nested deeper are left alone, as are direct children that have no control
    // properties.
    for (QWidget* child : groupBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TXControlProps* props = ControlPropsOf(child))
            props->SetParentFont(value);
}

int CaptionButtonWidth() {
    return ScaleDPI(36);
}

int CaptionMinimumWidth(const QString& caption) {
    // With a text 120 pixels wide and buttons of 36, the result is 120 + 72 = 192.
    return QFontMetrics(InterfaceFont(9).Font).horizontalAdvance(caption) +
           2 * CaptionButtonWidth();
}

// The form

TXWinForm::TXWinForm(host::Component* owner, QWidget* parent)
    : QDialog(parent), XCore::TXComponent(owner) {
    // The overridable hooks wait for AfterConstruction, since a virtual call made here would not
    // reach a derived form.
    setFont(InterfaceFont(1).Font);
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    frame_ = new TXFormFrame(this);
    skin_->ApplyStyle();
}

TXWinForm::~TXWinForm() {
    // These two steps are also in finish(); here they cover a form destroyed without
    // BeforeDestruction.
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXWinForm::languageChanged), this);
    removeFromTaskBar();
    delete frame_.data();
    // The pointer is cleared before the skin is freed, so Skin() gives nullptr during the
    // teardown.
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

TXClientArea* TXWinForm::ClientArea() {
    return ClientAreaOf(this);
}

TXFormFrame* TXWinForm::Frame() const {
    return frame_.data();
}

void TXWinForm::SetSkinFrame(bool on) {
    // Nothing to do when the frame's presence already matches the request.
    if (on == !frame_.isNull())
        return;
    if (on) {
        frame_ = new TXFormFrame(this);
        return;
    }
    // The frame goes, and with it the caption it painted and the margins it kept.
    TXFormFrame* frame = frame_.data();
    // Both values are read before the delete, as they are needed afterwards to restore the form.
    const bool painted = frame->IsPainted();
    const QMargins own = frame->OwnMargins();
    delete frame;
    if (painted) {
        setContentsMargins(own);
        setWindowFlags(FrameOwnerFlags(windowFlags(), false));
    }
}

void TXWinForm::SetClientSize(QSize value) {
    // The margins are added on top of the value: 400 by 300 inside margins of 8, 30, 8 and 8 makes
    // a form of 416 by 338.
    const QMargins m = contentsMargins();
    // A form that cannot be sized by the user is still sized by the program.
    if (fixedOnShow_)
        setFixedSize(value.grownBy(m));
    else
        resize(value.grownBy(m));
}

void TXWinForm::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    SetBorderStyle(borderStyle_);
    // The controls must exist before the subscription below, because its immediate call runs
    // InitializeLg, which sets their texts.
    InitializeForm();
    // Subscribing calls it once at once.
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXWinForm::languageChanged), this);
}

void TXWinForm::BeforeDestruction() {
    finish();
    XCore::TXComponent::BeforeDestruction();
}

void TXWinForm::finish() {
    if (std::exchange(finished_, true))
        return;
    // Unsubscribing comes first, so that no language change reaches InitializeLg once FinalizeForm
    // has run.
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXWinForm::languageChanged), this);
    // Called from here and not from the destructor, where the call would reach only TXWinForm's
    // empty version.
    FinalizeForm();
    removeFromTaskBar();
}

void TXWinForm::SetOwnerDialog(host::Component* dialog) {
    ownerDialog_ = dialog;
}

void TXWinForm::SetShowTaskBar(bool value) {
    showTaskBar_ = value;
    // On a hidden form a true value is only remembered; setVisible adds the form when it shows.
    if (value && isVisible())
        addToTaskBar();
    else
        removeFromTaskBar();
}

void TXWinForm::addToTaskBar() {
    if (TXKWApp* app = KWApp())
        app->AddForm(this);
}

void TXWinForm::removeFromTaskBar() {
    // The list is checked first, so hiding, finish() and the destructor may each ask for the
    // removal.
    if (TXKWApp* app = KWApp(); app && app->TaskBarForms().IndexOf(this) >= 0)
        app->RemoveForm(this);
}

void TXWinForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    // A form without a border has no caption for the skin to paint either.
    SetSkinFrame(value != bsNone);
    Qt::WindowFlags flags = BorderWindowFlags(value);
    // These two flags do not come from the border style, so they are carried over when the flags
    // are rebuilt.
    const Qt::WindowFlags keep =
        windowFlags() & (Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    flags |= keep;
    // A frame painted by the skin stays frameless.
    if (frame_ && frame_->IsPainted())
        flags = FrameOwnerFlags(flags, true);
    if (flags == windowFlags())
        return;
    // Qt hides a window whose flags are replaced, so a visible form must be shown again. That
    // show() passes through setVisible and runs placement and BeforeShow once more.
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (visible)
        show();
}

bool TXWinForm::StayOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TXWinForm::SetStayOnTop(bool value) {
    if (value == StayOnTop())
        return;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, value);
    if (visible)
        show();
}

void TXWinForm::SetName(const QString& value) {
    host::Component::SetName(XCore::MakeUniqueComponentName(this, value));
}

void TXWinForm::PlaceOnShow() {
    // A form embedded in another widget keeps the place its parent gives it.
    if (!isWindow())
        return;
    const QSize frame = frameGeometry().size();
    QPoint topLeft = pos();
    // The anchor point counts only for poDesigned; the default kinds keep the current place and
    // ignore it.
    if (position_ != poDesigned)
        topLeft =
            PlaceForm(position_, defaultMonitor_, frame, topLeft, CurrentPlacementFacts(this));
    else
        topLeft = AnchoredTopLeft(topLeft, frame, anchorPoint_, anchors_);
    if (topLeft != pos())
        move(topLeft);
}

void TXWinForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Placed while still hidden, so the form does not appear in one spot and jump to another.
        PlaceOnShow();
        if (TXKWApp* app = KWApp())
            app->FormsChanged();
        // A form that cannot be sized keeps the size it shows with until it hides.
        if (!IsSizeableBorder(borderStyle_) && isWindow() && minimumSize() != maximumSize()) {
            // A form whose minimum and maximum were already equal is skipped, and fixedOnShow_
            // stays false, so hiding it later leaves its own fixed size alone.
            setFixedSize(size());
            fixedOnShow_ = true;
        }
        if (showTaskBar_)
            addToTaskBar();
        // Runs after the size is fixed, so a SetClientSize call from the hook on such a form takes
        // the setFixedSize path.
        BeforeShow();
        QDialog::setVisible(true);
        return;
    }
    if (!visible && isVisible()) {
        // The hook runs while the form is still on the screen.
        BeforeHide();
        QDialog::setVisible(false);
        removeFromTaskBar();
        if (std::exchange(fixedOnShow_, false)) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        return;
    }
    // The visibility does not change here, so no hooks run.
    QDialog::setVisible(visible);
}

void TXWinForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window system's frame is known only now: the anchored corner takes it in.
    if (isWindow() && position_ == poDesigned) {
        // Example: anchored by its right edge to x = 1000, a form measured as 300 wide was put at
        // 700; with a system frame it is 316 wide and moves to 684.
        const QPoint corner =
            AnchoredTopLeft(pos(), frameGeometry().size(), anchorPoint_, anchors_);
        if (corner != pos())
            move(corner);
    }
}

void TXWinForm::reject() {
    // Ends with 2 instead of Qt's own Rejected value 0, matching the result closeEvent sends to
    // the owner dialog.
    done(2);
}

bool TXWinForm::sysCommand(const TXSysCommandEvent& event) {
    bool handled = false;
    // A failing handler is reported and handles nothing: the window does what was asked.
    Fire(event, this, handled);
    return handled;
}

void TXWinForm::closeEvent(QCloseEvent* event) {
    // A handled close keeps the form open, and the owner dialog hears nothing of it.
    if (sysCommand(OnSysClose)) {
        event->ignore();
        return;
    }
    if (auto* dialog = dynamic_cast<IXCommandDialog*>(ownerDialog_.get()))
        if (XCore::XEngine::TXGear* gear = dialog->CommandGear()) {
            const int monitor =
                std::max(0, int(QGuiApplication::screens().indexOf(window()->screen())));
            XCore::XEngine::PostGearIntCommand(gear, this, monitor, XCore::xhtCustom, QString(),
                                               kDialogResultCommand, QStringLiteral("2"));
        }
    QDialog::closeEvent(event);
}

void TXWinForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Restoring the old state raises another state change. Without the flag, a handled maximize of
    // a minimized form would put it back to minimized and so fire OnSysMinimize.
    if (event->type() != QEvent::WindowStateChange || revertingState_)
        return;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    bool handled = false;
    // Comparing with the old state fires the event only on entering a state. Minimizing a
    // maximized form may leave both flags set, and then just OnSysMinimize fires.
    if (now.testFlag(Qt::WindowMinimized) && !old.testFlag(Qt::WindowMinimized))
        handled = sysCommand(OnSysMinimize);
    else if (now.testFlag(Qt::WindowMaximized) && !old.testFlag(Qt::WindowMaximized))
        handled = sysCommand(OnSysMaximize);
    if (handled) {
        // The window system has carried the command out already: take it back.
        revertingState_ = true;
        setWindowState(old);
        revertingState_ = false;
    }
}

void TXWinForm::resizeEvent(QResizeEvent* event) {
    // The form already has its new size when Qt delivers this event, so the hook can lay out by
    // it.
    DoResize();
    QDialog::resizeEvent(event);
}

// The shadow form

void TXAlphaForm::InitializeForm() {
    setWindowTitle(QString());
    // The shadow stays where its user moves it; PlaceOnShow does not centre it.
    SetPosition(poDesigned);
    SetBorderStyle(bsNone);
    // Must follow SetBorderStyle, which rebuilds the flags from the border style and would drop
    // Qt::Tool.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(128.0 / 255.0);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // Makes Qt fill the window with the black set in the palette above.
    setAutoFillBackground(true);
    // The flag starts as true, so without this setVisible would add the shadow to the task-bar
    // list.
    SetShowTaskBar(false);
}

void TXAlphaForm::leaveEvent(QEvent* event) {
    TXWinForm::leaveEvent(event);
    Fire(OnMouseLeave, this);
}

} // namespace XLoom

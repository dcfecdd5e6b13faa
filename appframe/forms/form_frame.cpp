/*
 * Paints and operates the caption and border of a form whose skin style is not the system one,
 * working as an event filter on that form. Update chooses between the painted and the window
 * manager's frame, and painted_ then gates nearly everything else: while it is false, only the
 * style-change message is acted on. Mouse events go through HitTest, whose code decides whether to
 * move, size, press a button or leave the event to the form. hot_ and pressed_ hold the button
 * feedback, and CaptionState passes them to the style when it draws and when it locates buttons.
 */
#include "appframe/forms/form_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/forms/form_kinds.h"
#include "appframe/skin/control_skin.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/message_event.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace XLoom {

namespace {

// How far the corner zones reach along the edges.
constexpr int kCornerReach = 16;

} // namespace

// The empty result matters as much as the edges: mousePress and mouseMove use it to tell the
// border from the caption and its buttons.
Qt::Edges HitEdges(TXHitCode code) {
    switch (code) {
    case htLeft:
        return Qt::LeftEdge;
    case htRight:
        return Qt::RightEdge;
    case htTop:
        return Qt::TopEdge;
    case htBottom:
        return Qt::BottomEdge;
    case htTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case htTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case htBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case htBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

namespace {

Qt::CursorShape CursorOf(TXHitCode code) {
    switch (code) {
    case htLeft:
    case htRight:
        return Qt::SizeHorCursor;
    case htTop:
    case htBottom:
        return Qt::SizeVerCursor;
    case htTopLeft:
    case htBottomRight:
        return Qt::SizeFDiagCursor;
    case htTopRight:
    case htBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// The margins are read before Update runs, because Update may add the painted frame to them. The
// frame becomes a child of the form, so the form owns it and FormFrameOf can find it.
TXFormFrame::TXFormFrame(QWidget* form) : QObject(form), form_(form) {
    if (form_) {
        ownMargins_ = form_->contentsMargins();
        form_->installEventFilter(this);
        Update();
    }
}

TXFormFrame::~TXFormFrame() {
    if (form_)
        form_->removeEventFilter(this);
}

// While the frame is painted, the form's contents margins include border and caption, so the saved
// copy is returned; otherwise the form's current margins are the answer.
QMargins TXFormFrame::OwnMargins() const {
    return painted_ || !form_ ? ownMargins_ : form_->contentsMargins();
}

TXStyleServices* TXFormFrame::Services() const {
    return StyleServicesOf(form_);
}

// Equal minimum and maximum sizes mean a fixed-size form. A maximized form is not sized by its
// border either, so HitTest skips the edge zones for both.
bool TXFormFrame::resizable() const {
    return form_ && form_->minimumSize() != form_->maximumSize() && !form_->isMaximized();
}

// Built afresh from the form on every call, so the caption needs only a repaint when title,
// activation or window state changes. A fixed-size form reports CanMaximize as false even if its
// flags carry the maximize hint.
TXCaptionState TXFormFrame::CaptionState() const {
    TXCaptionState state;
    if (!form_)
        return state;
    state.Title = form_->windowTitle();
    state.Icon = CaptionIcon();
    state.Active = form_->isActiveWindow();
    state.Maximized = form_->isMaximized();
    const Qt::WindowFlags flags = form_->windowFlags();
    state.CanMinimize = flags.testFlag(Qt::WindowMinimizeButtonHint);
    state.CanMaximize = flags.testFlag(Qt::WindowMaximizeButtonHint) &&
                        form_->minimumSize() != form_->maximumSize();
    state.Hot = hot_;
    state.Pressed = pressed_;
    return state;
}

// Qt sets WA_SetWindowIcon only on a widget given its own icon. Without this test, windowIcon()
// could return an inherited or application-wide icon and the skin's picture would not be reached.
QIcon TXFormFrame::CaptionIcon() const {
    if (form_ && form_->testAttribute(Qt::WA_SetWindowIcon))
        return form_->windowIcon();
    return SkinApplicationIcon();
}

void TXFormFrame::Update() {
    if (!form_)
        return;
    const bool paint = !Services()->IsSystemStyle();
    // The window flags are touched only when the kind of frame changes, since setWindowFlags hides
    // a visible window. Visibility is therefore noted first and the form shown again afterwards.
    if (paint != painted_) {
        const bool visible = form_->isVisible();
        // Saved only on the way to a painted frame, while the margins are still the form's own;
        // saving them again later would count the border twice.
        if (paint)
            ownMargins_ = form_->contentsMargins();
        painted_ = paint;
        form_->setWindowFlags(FrameOwnerFlags(form_->windowFlags(), paint));
        // Without tracking, Qt sends moves only while a button is held, and neither the hot button
        // nor the sizing cursors would follow the pointer.
        form_->setMouseTracking(paint);
        if (visible)
            form_->show();
    }
    // Runs even when the kind of frame stays the same, as another painted style may have other
    // measures. With a border of 4, a caption of 24 and no margins of its own, the form gets 4
    // left, 28 top, 4 right and 4 bottom.
    if (painted_) {
        const TXFrameLook& look = Services()->Frame();
        const int b = look.BorderWidth;
        form_->setContentsMargins(ownMargins_ + QMargins(b, b + look.CaptionHeight, b, b));
    } else {
        form_->setContentsMargins(ownMargins_);
    }
    // The client area moved: the form's controls are aligned and anchored to it anew.
    if (TXAlignLayout* layout = AlignLayoutOf(form_))
        layout->Realign();
    form_->update();
}

TXHitCode TXFormFrame::HitTest(const QPoint& point) const {
    if (!form_ || !painted_)
        return htClient;
    const QRect window = form_->rect();
    if (!window.contains(point))
        return htNowhere;
    TXStyleServices* services = Services();
    const int b = services->Frame().BorderWidth;
    // Corners are tested before plain edges, as a corner point also lies on an edge. A point must
    // be inside the border on one side and within kCornerReach of the other: with a border of 4 on
    // a 200 by 100 form, (2, 10) and (10, 2) give htTopLeft, (2, 50) gives htLeft, and (10, 10) is
    // no edge at all.
    if (resizable()) {
        const bool left = point.x() < b, right = point.x() >= window.width() - b;
        const bool top = point.y() < b, bottom = point.y() >= window.height() - b;
        const bool nearLeft = point.x() < kCornerReach,
                   nearRight = point.x() >= window.width() - kCornerReach;
        const bool nearTop = point.y() < kCornerReach,
                   nearBottom = point.y() >= window.height() - kCornerReach;
        if ((left && nearTop) || (top && nearLeft))
            return htTopLeft;
        if ((right && nearTop) || (top && nearRight))
            return htTopRight;
        if ((left && nearBottom) || (bottom && nearLeft))
            return htBottomLeft;
        if ((right && nearBottom) || (bottom && nearRight))
            return htBottomRight;
        if (left)
            return htLeft;
        if (right)
            return htRight;
        if (top)
            return htTop;
        if (bottom)
            return htBottom;
    }
    if (services->CaptionRect(window).contains(point)) {
        switch (services->CaptionButtonAt(window, point, CaptionState())) {
        case TXCaptionButton::Minimize:
            return htMinButton;
        case TXCaptionButton::Maximize:
            return htMaxButton;
        case TXCaptionButton::Close:
            return htClose;
        case TXCaptionButton::None:
            return htCaption;
        }
    }
    if (!services->ClientRect(window).contains(point))
        return htCaption; // the border of a form that cannot be sized moves it
    return htClient;
}

void TXFormFrame::paint() {
    QPainter painter(form_);
    Services()->DrawFrame(painter, form_->rect(), CaptionState());
}

void TXFormFrame::setHot(TXCaptionButton button) {
    if (hot_ != button) {
        hot_ = button;
        form_->update(Services()->CaptionRect(form_->rect()));
    }
}

// Returning true keeps the press from the form. Moving and sizing are handed to the window system
// at once, while a button is only marked as pressed here and acts in mouseRelease.
bool TXFormFrame::mousePress(const QPoint& pos) {
    const TXHitCode hit = HitTest(pos);
    if (hit == htClient || hit == htNowhere)
        return false;
    QWindow* window = form_->windowHandle();
    if (hit == htCaption) {
        if (window)
            window->startSystemMove();
    } else if (Qt::Edges edges = HitEdges(hit)) {
        if (window)
            window->startSystemResize(edges);
    } else {
        // Caption and edges are handled above, so just the three button codes can arrive here and
        // minimize is what remains.
        pressed_ = hit == htClose       ? TXCaptionButton::Close
                   : hit == htMaxButton ? TXCaptionButton::Maximize
                                        : TXCaptionButton::Minimize;
        form_->update(Services()->CaptionRect(form_->rect()));
    }
    return true;
}

bool TXFormFrame::mouseRelease(const QPoint& pos) {
    if (pressed_ == TXCaptionButton::None)
        return HitTest(pos) != htClient;
    // pressed_ is cleared before the button acts, so the caption is no longer drawn pressed. The
    // action runs only if the pointer is still over the same button; releasing elsewhere cancels
    // it.
    const TXCaptionButton pressed = std::exchange(pressed_, TXCaptionButton::None);
    form_->update(Services()->CaptionRect(form_->rect()));
    if (Services()->CaptionButtonAt(form_->rect(), pos, CaptionState()) == pressed)
        perform(pressed);
    return true;
}

// edgeCursor_ records that the sizing cursor was set here, so a cursor the form chose for itself
// is not unset when the pointer moves inside.
void TXFormFrame::mouseMove(const QPoint& pos) {
    const TXHitCode hit = HitTest(pos);
    const bool edge = HitEdges(hit) != Qt::Edges();
    if (edge) {
        form_->setCursor(CursorOf(hit));
        edgeCursor_ = true;
    } else if (edgeCursor_) {
        form_->unsetCursor();
        edgeCursor_ = false;
    }
    setHot(hit == htClose       ? TXCaptionButton::Close
           : hit == htMaxButton ? TXCaptionButton::Maximize
           : hit == htMinButton ? TXCaptionButton::Minimize
                                : TXCaptionButton::None);
}

void TXFormFrame::perform(TXCaptionButton button) {
    switch (button) {
    case TXCaptionButton::Close:
        form_->close();
        break;
    case TXCaptionButton::Minimize:
        form_->showMinimized();
        break;
    case TXCaptionButton::Maximize:
        if (form_->isMaximized())
            form_->showNormal();
        else
            form_->showMaximized();
        break;
    case TXCaptionButton::None:
        break;
    }
}

// The position is compared first, so the window is moved only when it really differs. The call is
// limited to a visible window in the normal state, whose place is not dictated by being maximized
// or minimized.
void TXFormFrame::keepPlace() {
    QWindow* window = form_->windowHandle();
    if (window && window->isVisible() && form_->windowState() == Qt::WindowNoState &&
        window->position() != form_->pos())
        window->setPosition(form_->pos());
}

bool TXFormFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form_ || !form_)
        return false;
    // Handled before the painted_ test, because this message is what can turn a system frame into
    // a painted one. Returning false lets the form receive it as well.
    if (event->type() == TXMessageEvent::EventType()) {
        if (static_cast<TXMessageEvent*>(event)->Msg == kFormStyleChangedMessage)
            Update();
        return false;
    }
    if (!painted_)
        return false;
    switch (event->type()) {
    // The filter runs ahead of the form's own paint handler, so the frame lies beneath whatever
    // the form draws; returning false lets that drawing follow.
    case QEvent::Paint:
        keepPlace();
        paint();
        return false;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        return e->button() == Qt::LeftButton && mousePress(e->position().toPoint());
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        return e->button() == Qt::LeftButton && mouseRelease(e->position().toPoint());
    }
    // The double click is consumed on the caption even when the form cannot be maximized.
    // Elsewhere, the buttons included, it goes on to the form.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && HitTest(e->position().toPoint()) == htCaption) {
            if (CaptionState().CanMaximize)
                perform(TXCaptionButton::Maximize);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        setHot(TXCaptionButton::None);
        return false;
    case QEvent::Move:
        keepPlace();
        return false;
    // The caption shows all of these values, so the form is repainted and CaptionState reads them
    // anew.
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
        form_->update();
        return false;
    default:
        return false;
    }
}

QIcon SkinApplicationIcon() {
    if (XMedia::TXImageCollection* images = SkinAppImages())
        if (XMedia::TXImageItem* item = images->FindByName(QStringLiteral("Application16")))
            if (item->Data())
                if (const QImage picture = item->Data()->ToImage(); !picture.isNull())
                    return QIcon(QPixmap::fromImage(picture));
    return QIcon();
}

// Relies on the constructor making the frame a direct child of its form.
TXFormFrame* FormFrameOf(const QWidget* form) {
    if (!form)
        return nullptr;
    for (QObject* child : form->children())
        if (auto* frame = dynamic_cast<TXFormFrame*>(child))
            return frame;
    return nullptr;
}

} // namespace XLoom

/*
 * Puts a content frame, with an optional button row, into the dialog's own form or a host control,
 * and shows it modally or not. CreateForm makes both from their class functions; ShowModal and
 * Show then give them a parent and run the pending form-created step. Rearrange sizes the form,
 * places it and tells OnShow, in that order. Without a frame class, ShowModal, HasForm and
 * IsVisible fall back to the base dialog. The frames are held in QPointers, which turn null when a
 * widget is destroyed elsewhere.
 */
#include "appframe/dialogs/custom_dialog.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/graphic_control.h"
#include "core/errors/exception_report.h"
#include "core/files/screen_metrics.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomDialog)

using XCore::ScaleDPI;

namespace {

// A control's bounds on the desktop.
QRect DesktopBounds(const QWidget* control) {
    if (!control)
        return {};
    if (control->isWindow())
        return control->frameGeometry();
    // A child's own position is relative to its parent, so its corner is mapped to the desktop; a
    // window above already has desktop coordinates and counts its border.
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

void FreeWidget(QWidget* widget) {
    if (!widget)
        return;
    try {
        widget->hide();
        // Detached first, so that the former parent no longer owns the widget and cannot delete it
        // a second time.
        widget->setParent(nullptr);
        if (auto* object = dynamic_cast<host::Object*>(widget))
            object->Free();
        else
            delete widget;
    } catch (...) {
        // Reported and not passed on, so that a failure in one widget does not keep ReleaseForm
        // from releasing the rest.
        XCore::ReportException(std::current_exception());
    }
}

} // namespace

TXCustomDialog::TXCustomDialog(host::Component* owner) : TXCustomWinDialog(owner) {
    SetFormClass(&MakeWinForm<TXForm>);
}

bool TXCustomDialog::SetEventProperty(const QString& name, const XCore::TXNotifyMethod& method) {
    if (name.compare(QLatin1String("OnShow"), Qt::CaseInsensitive) == 0)
        OnShow = method;
    else if (name.compare(QLatin1String("OnHide"), Qt::CaseInsensitive) == 0)
        OnHide = method;
    else
        return TXCustomWinDialog::SetEventProperty(name, method);
    return true;
}

void TXCustomDialog::CreateForm() {
    TXCustomWinDialog::CreateForm();
    // A frame that still exists is kept, so a repeated call neither makes a second one nor scales
    // the first one twice.
    if (frameClass_ && !contentFrame_) {
        QWidget* frame = frameClass_(this);
        contentFrame_ = frame;
        const int ppi = XCore::ScreenMetrics().PixelsPerInchY;
        if (frame && ppi != 96)
            ScaleControlTree(frame, ppi, 96);
        if (auto* source = dynamic_cast<IXCmdClickFrame*>(frame))
            source->SetOnCmdClick(
                [this](host::Object* /*sender*/, TXMessageEvent& message) { DoCmdClick(message); });
    }
    if (closeFrameClass_ && !closeFrame_)
        closeFrame_ = closeFrameClass_(this, nullptr);
    // A command row in the caption answers to the content frame too.
    if (auto* form = dynamic_cast<TXForm*>(Form()))
        if (auto* row = dynamic_cast<TXCommandFrame*>(form->CaptionFrame());
            row && !row->BoundControl())
            row->Bind(contentFrame_.data());
}

void TXCustomDialog::ReleaseForm() {
    // The member is cleared before its widget is destroyed, so code that runs during the
    // destruction finds no frame. Both go before the base releases the form they may stand in.
    FreeWidget(std::exchange(closeFrame_, nullptr).data());
    FreeWidget(std::exchange(contentFrame_, nullptr).data());
    TXCustomWinDialog::ReleaseForm();
}

QWidget* TXCustomDialog::contentParent() const {
    return host_ ? host_.data() : static_cast<QWidget*>(Form());
}

void TXCustomDialog::putContentInto(QWidget* parent) {
    QWidget* frame = contentFrame_.data();
    if (!parent->layout())
        new TXAlignLayout(parent);
    if (frame->parentWidget() != parent) {
        if (auto* control = dynamic_cast<IXControl*>(frame))
            control->SetParent(parent);
        else
            frame->setParent(parent);
    }
}

int32_t TXCustomDialog::ShowModal() {
    if (!frameClass_)
        return TXCustomWinDialog::ShowModal();
    // The early return below then leaves 0 as the last result, not the one from an earlier
    // showing.
    SetLastResult(0);
    QWidget* parent = contentParent();
    if (!parent || !contentFrame_)
        return 0;
    putContentInto(parent);
    RunPendingFormCreated();
    contentFrame_->show();
    if (closeFrame_) {
        closeFrame_->setParent(parent);
        closeFrame_->show();
        QWidget::setTabOrder(contentFrame_.data(), closeFrame_.data());
    }
    UpdateCaption();
    DoExecute();
    Rearrange();
    // A host that is itself a QDialog runs the modal loop; otherwise the dialog's own form does.
    QDialog* loop = qobject_cast<QDialog*>(host_.data());
    if (!loop)
        loop = Form();
    // The dialog may be freed while the loop runs. The token and the result are locals, so the
    // result can still be returned without touching a member.
    const std::shared_ptr<bool> alive = AliveToken();
    const int32_t result = RunModalLoop(loop);
    if (!*alive)
        return result;
    SetLastResult(result);
    DoExecuted();
    Close(result);
    return result;
}

int32_t TXCustomDialog::Show() {
    if (!Form())
        CreateForm();
    if (!contentFrame_)
        return TXCustomWinDialog::Show();
    QWidget* parent = contentParent();
    if (!parent)
        return 0;
    // Read before the frame is moved and shown, which would change the answer. A dialog already on
    // screen keeps its size and place unless OptAlwaysRearrange is set, and OnShow is not told
    // again.
    const bool wasVisible = IsVisible();
    putContentInto(parent);
    RunPendingFormCreated();
    UpdateCaption();
    if (closeFrame_) {
        closeFrame_->setParent(parent);
        closeFrame_->show();
    }
    // Shown before the sizing, so that the frame takes its place in the client.
    contentFrame_->show();
    if (OptAlwaysRearrange() || !wasVisible)
        Rearrange();
    QWidget* window = parent->window();
    window->show();
    window->raise();
    window->activateWindow();
    return 1;
}

bool TXCustomDialog::HasForm() const {
    if (!frameClass_)
        return TXCustomWinDialog::HasForm();
    // A frame without a parent has been made but not placed, or was taken out by TakeOutContent,
    // and does not count.
    return contentFrame_ && contentFrame_->parentWidget();
}

bool TXCustomDialog::IsVisible() const {
    if (!frameClass_)
        return TXCustomWinDialog::IsVisible();
    return contentFrame_ && contentFrame_->isVisible();
}

void TXCustomDialog::TakeOutContent() {
    for (QWidget* widget :
         {static_cast<QWidget*>(contentFrame_.data()), static_cast<QWidget*>(closeFrame_.data())})
        if (widget) {
            widget->hide();
            // Without a parent the widgets survive the form or host they stood in; the next
            // ShowModal or Show puts them back.
            widget->setParent(nullptr);
        }
}

// The size comes first because PositionForm measures the form's outer frame to place it.
void TXCustomDialog::Rearrange() {
    ResizeForm();
    PositionForm();
    if (OnShow)
        OnShow(this);
}

void TXCustomDialog::AfterClose() {
    if (OnHide)
        OnHide(this);
}

void TXCustomDialog::DoCmdClick(TXMessageEvent& message) {
    if (OnCmdClick)
        OnCmdClick(this, message);
}

void TXCustomDialog::setFrameSize(int index, int32_t value) {
    (index == 0 ? frameWidth_ : frameHeight_) = value;
    ResizeForm();
}

// Each dimension comes from the first source that is not 0: the set size, the frame's size if
// UseFrameSize is on, then the form's client size. With nothing set, a frame of 400 x 300, a row
// 40 high and a caption 30 high give a client of 400 x 370.
void TXCustomDialog::ResizeForm() {
    TXWinForm* form = Form();
    if (host_ || !form)
        return;
    ForgetRememberedClientWidth();
    int width = frameWidth_ ? ScaleDPI(frameWidth_) : 0;
    int height = frameHeight_ ? ScaleDPI(frameHeight_) : 0;
    QWidget* frame = contentFrame_.data();
    if (frame && useFrameSize_) {
        if (width == 0)
            width = frame->width();
        if (height == 0)
            height = frame->height();
    }
    const QSize client = form->ClientSize();
    if (width == 0)
        width = client.width();
    if (height == 0)
        height = client.height();
    // The handler sees the size before the row and the caption are added, so a height it sets is
    // that of the content alone.
    if (OnResize)
        OnResize(this, width, height);
    if (closeFrame_)
        height += closeFrame_->height();
    if (auto* skinned = dynamic_cast<TXForm*>(form))
        if (QWidget* caption = skinned->CaptionFrame())
            height += caption->height();
    form->SetClientSize(QSize(width, height));
    // A frame not yet put into the form is left unaligned; one inside it fills what the row and
    // the caption leave.
    if (frame && frame->parentWidget() == form) {
        if (TXControlProps* props = ControlPropsOf(frame))
            props->SetAlign(alClient);
        if (TXAlignLayout* layout = AlignLayoutOf(form))
            layout->Realign();
    }
    if (form->isVisible())
        FitToWorkArea(form);
}

void TXCustomDialog::PositionForm() {
    TXWinForm* form = Form();
    if (!form)
        return;
    // The window's frame is measured once its window exists.
    if (form->isWindow())
        form->winId();
    const QPoint place = PlaceByPositionFlags(
        positionFlags_, XStyle()->DefaultMonitor(), form->frameGeometry(), positionPoint_,
        DesktopBounds(referenceControl_.data()), PlacementFacts());
    int left = place.x(), top = place.y();
    // The handler has the last word: it receives the computed place and its changes are used as
    // they are.
    if (OnRealign)
        OnRealign(this, left, top);
    // The dialog's place holds: the form does not place itself again when it shows.
    form->SetPosition(poDesigned);
    form->move(left, top);
}

} // namespace XLoom

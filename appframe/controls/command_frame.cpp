/*
 * Builds the button rows at the bottom of dialogs and turns a click into the dialog's result.
 * AfterConstruction binds the content control, creates the buttons, scales them and subscribes to
 * language changes; each set's InitializeLg then gives captions and tags and evens out the widths.
 * A button's tag is its result: ButtonClick lets the bound control replace it, then posts it to a
 * command dialog or ends the form itself. The same tags let messages show, enable or retag buttons
 * from outside, so captions, tags and button order have to stay in step.
 */
#include "appframe/controls/command_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "appframe/window/message_event.h"
#include "core/components/start_timers.h"
#include "core/files/screen_metrics.h"
#include "core/windows/window_routines.h"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace XLoom {

X_DEFINE_CLASS(TXCommandFrame)
X_DEFINE_CLASS(TXCmdOK)
X_DEFINE_CLASS(TXCmdClose)
X_DEFINE_CLASS(TXCmdContinue)
X_DEFINE_CLASS(TXCmd2ButtonFrame)
X_DEFINE_CLASS(TXCmdYesNo)
X_DEFINE_CLASS(TXCmdStopContinue)
X_DEFINE_CLASS(TXCmdBackExit)
X_DEFINE_CLASS(TXCmd3ButtonFrame)
X_DEFINE_CLASS(TXCmdRunOpenFolderCancel)
X_DEFINE_CLASS(TXCmdOpenOpenFolderCancel)

using XCore::ScaleDPI;

namespace {

// The QPointer empties itself when the form is destroyed, so ApplicationMainForm then returns null
// rather than a dangling pointer.
QPointer<QWidget>& MainFormSlot() {
    static QPointer<QWidget> form;
    return form;
}

// A widget that is no component counts as tag 0, so a search for tag 0 finds it too.
int TagOf(const QWidget* widget) {
    auto* component = dynamic_cast<const host::Component*>(widget);
    return component ? component->Tag() : 0;
}

} // namespace

void SetApplicationMainForm(QWidget* form) {
    MainFormSlot() = form;
}

QWidget* ApplicationMainForm() {
    return MainFormSlot().data();
}

TXCommandFrame::TXCommandFrame(host::Component* owner, QWidget* parent, bool scaled)
    : QWidget(parent), XCore::TXComponent(owner), TXControlProps(this), scaled_(scaled) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    new TXAlignLayout(this);
    resize(451, 35);
    SetAlign(alBottom);
}

TXCommandFrame::~TXCommandFrame() {
    // Comes first, so that a language change cannot call into a frame that is being taken apart.
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXCommandFrame::languageChanged), this);
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXCommandFrame::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    // The content control of the dialog that owns the row, or of the dialog whose form it is.
    if (auto* dialog = dynamic_cast<IXContentDialog*>(Owner()))
        Bind(dialog->ContentControl());
    else if (auto* form = dynamic_cast<IXDialogForm*>(Owner()))
        if (auto* formDialog = dynamic_cast<IXContentDialog*>(form->OwnerDialog()))
            Bind(formDialog->ContentControl());
    // CreateButtons is overridden by the sets, so it runs here and not in the constructor, where
    // the call would not reach them.
    CreateButtons();
    const int ppi = XCore::ScreenMetrics().PixelsPerInchY;
    // Runs after CreateButtons because AddButton places the buttons in unscaled units; at 144
    // pixels per inch the ratio is 144/96, or 1.5.
    if (scaled_ && ppi != 96)
        ScaleControlTree(this, ppi, 96);
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXCommandFrame::languageChanged), this);
    AfterCreate();
}

// Takes the gap off the current height and keeps the top left corner. A second call takes it off
// again, so call it once per layout.
void TXCommandFrame::lowerWhenAtBottom() {
    if (Align() == alBottom)
        SetBounds(QRect(Bounds().topLeft(), QSize(width(), height() - ScaleDPI(kControlGap))));
}

void TXCommandFrame::Bind(QWidget* control) {
    bound_ = control;
    if (control)
        SendMessageEvent(control, kBindCommandFrameMessage, reinterpret_cast<intptr_t>(this));
}

// Null when the frame is itself the window or stands in a window that is no form; ButtonClick then
// does nothing.
QWidget* TXCommandFrame::ParentForm() const {
    QWidget* top = window();
    return top != this && IsForm(top) ? top : nullptr;
}

void TXCommandFrame::SetName(const QString& value) {
    host::Component::SetName(XCore::MakeUniqueComponentName(this, value));
}

// The list follows the order of the child widgets, normally that of creation. Label and Button
// count on it: index 0 is the button that CreateButtons added first.
QList<TXButton*> TXCommandFrame::Buttons() const {
    QList<TXButton*> buttons;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* button = dynamic_cast<TXButton*>(child))
            buttons << button;
    return buttons;
}

TXButton* TXCommandFrame::Button(int index) const {
    const QList<TXButton*> buttons = Buttons();
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

// The name takes the next number, Button1 in an empty row. The right anchor keeps the distance to
// the right edge when the row is resized. The button's own ModalResult stays 0, so its click
// handler ends no dialog and ButtonClick alone decides.
TXButton* TXCommandFrame::AddButton(int left) {
    auto* button =
        MakeControl<TXButton>(this, this, QStringLiteral("Button%1").arg(Buttons().size() + 1));
    button->SetAnchors(akRight | akBottom);
    button->SetBounds(QRect(QPoint(left, kControlGap), kButtonSize));
    ConnectGuarded(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
    return button;
}

// Sets the tag along with the caption, so running InitializeLg again undoes an earlier Retag. An
// index without a button is ignored.
void TXCommandFrame::Label(int index, uint32_t textId, int tag) {
    TXButton* button = Button(index);
    if (!button)
        return;
    button->SetCaption(LgText(textId));
    button->SetTag(tag);
}

// A negative tag matches nothing, so a child retagged to a negative value is out of reach of later
// calls by tag.
QList<QWidget*> TXCommandFrame::childrenWithTag(int tag) const {
    QList<QWidget*> found;
    if (tag < 0)
        return found;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TagOf(child) >= 0 && TagOf(child) == tag)
            found << child;
    return found;
}

void TXCommandFrame::ShowByTag(int tag, bool visible) {
    for (QWidget* child : childrenWithTag(tag))
        child->setVisible(visible);
}

void TXCommandFrame::EnableByTag(int tag, bool enabled) {
    for (QWidget* child : childrenWithTag(tag))
        child->setEnabled(enabled);
}

void TXCommandFrame::Retag(int tag, int newTag) {
    for (QWidget* child : childrenWithTag(tag)) {
        if (auto* component = dynamic_cast<host::Component*>(child))
            component->SetTag(newTag);
        TagChanged(child);
    }
}

bool TXCommandFrame::event(QEvent* event) {
    if (event->type() == TXMessageEvent::EventType()) {
        auto* message = static_cast<TXMessageEvent*>(event);
        // WParam carries the tag to look for; LParam is the on/off flag, or the new tag for a
        // retag.
        const int tag = int(message->WParam);
        switch (message->Msg) {
        case kShowByTagMessage:
            ShowByTag(tag, message->LParam != 0);
            return true;
        case kEnableByTagMessage:
            EnableByTag(tag, message->LParam != 0);
            return true;
        case kRetagMessage:
            Retag(tag, int(message->LParam));
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

// Gives each child the width of the widest caption plus padding, but at least the standard button
// width, and lays them out from the right edge with the last child rightmost. Say the row is 451
// wide, w is 100, the scaled margin 8 and the gap 6: the last child starts at 343, the one before
// it at 237.
void TXCommandFrame::ArrangeButtons() {
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    const QFont& font = InterfaceFont(1).Font;
    int w = ScaleDPI(kButtonSize.width());
    for (QWidget* child : children) {
        const auto* button = qobject_cast<const QAbstractButton*>(child);
        int textWidth = 0, textHeight = 0;
        XCore::TextExtentOf(button ? button->text() : QString(), font, textWidth, textHeight);
        w = std::max(w, textWidth + ScaleDPI(20));
    }
    // The first child's width stands for the whole row: if it already fits, no child is moved.
    if (w == children.first()->width())
        return;
    int x = width() - ScaleDPI(kFormMargin);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QWidget* child = *it;
        const QRect bounds(x - w, child->y(), w, child->height());
        if (TXControlProps* props = ControlPropsOf(child))
            props->SetBounds(bounds);
        else
            child->setGeometry(bounds);
        x -= w + ScaleDPI(kArrangedButtonGap);
    }
}

// The first button with the linked tag follows the check box; a linked tag of -1 means no button
// is linked.
void TXCommandFrame::CheckBoxClick(QObject* sender) {
    auto* box = qobject_cast<QCheckBox*>(sender);
    if (!box || linkedButtonTag_ == -1)
        return;
    for (TXButton* button : Buttons())
        if (button->Tag() == linkedButtonTag_) {
            button->setEnabled(box->isChecked());
            return;
        }
}

void TXCommandFrame::ButtonClick(TXButton* button) {
    if (!button)
        return;
    int result = button->Tag();
    if (QWidget* bound = bound_.data()) {
        // An answer of 0 keeps the button's tag. Any other replaces it, and a negative one cancels
        // the click: tag 6 with answer 2 gives 2, with answer -1 nothing happens.
        const auto answer = int(SendMessageEvent(bound, kCommandResultQueryMessage, result));
        if (answer != 0)
            result = answer;
    }
    QWidget* form = ParentForm();
    if (result <= 0 || !form)
        return;
    int monitor = int(QGuiApplication::screens().indexOf(window()->screen()));
    // indexOf gives -1 for a screen that is not in the list; the first one is used then.
    if (monitor < 0)
        monitor = 0;
    auto post = [&](IXCommandDialog* dialog) {
        if (XCore::XEngine::TXGear* gear = dialog->CommandGear())
            XCore::XEngine::PostGearIntCommand(gear, this, monitor, XCore::xhtCustom, QString(),
                                               kDialogResultCommand, QString::number(result));
    };
    // The first receiver that fits ends the search: the owner, the dialog behind the form, the
    // main form, a visible modal dialog. Any other form is just hidden, and its result goes
    // nowhere.
    if (auto* dialog = dynamic_cast<IXCommandDialog*>(Owner())) {
        post(dialog);
        return;
    }
    if (auto* dialogForm = dynamic_cast<IXDialogForm*>(form))
        if (auto* dialog = dynamic_cast<IXCommandDialog*>(dialogForm->OwnerDialog())) {
            post(dialog);
            return;
        }
    if (form == ApplicationMainForm()) {
        form->close();
        return;
    }
    auto* modal = qobject_cast<QDialog*>(form);
    if (modal && modal->isModal() && modal->isVisible()) {
        modal->done(result);
        return;
    }
    form->hide();
}

// Makes the push button with that tag the default and starts the tab order at it, wrapping round:
// with five push buttons and a match at index 2 the order is 2, 3, 4, 0, 1. Without a match the
// default stays as it was and the order starts at the first.
void SelectDefaultButton(TXCommandFrame* frame, int tag) {
    if (!frame)
        return;
    const QList<QWidget*> children = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int start = 0;
    for (int i = 0; i < children.size(); ++i) {
        auto* button = qobject_cast<QPushButton*>(children[i]);
        if (button && TagOf(button) == tag) {
            button->setDefault(true);
            start = i;
            break;
        }
    }
    QList<QWidget*> order;
    for (int i = start; i < children.size(); ++i)
        if (qobject_cast<QPushButton*>(children[i]))
            order << children[i];
    for (int i = 0; i < start; ++i)
        if (qobject_cast<QPushButton*>(children[i]))
            order << children[i];
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The sets

void TXCmdOK::CreateButtons() {
    AddButton(width() - kButtonPitch)->SetTag(1);
}

void TXCmdOK::InitializeLg() {
    Label(0, kTextOK, 1);
    ArrangeButtons();
}

void TXCmdClose::InitializeLg() {
    Label(0, kTextClose, 1);
    ArrangeButtons();
}

void TXCmdContinue::InitializeLg() {
    Label(0, kTextContinue, 1);
    ArrangeButtons();
}

void TXCmd2ButtonFrame::CreateButtons() {
    AddButton(contentsRect().width() - 2 * kButtonPitch);
    // The last button is the cancel button, so Escape gives its tag: 7 in the yes/no row, 2 in
    // back/exit. Hidden or disabled, it does not react to Escape.
    AddButton(contentsRect().width() - kButtonPitch)->SetCancel(true);
}

void TXCmdYesNo::InitializeLg() {
    Label(0, kTextYes, 6);
    Label(1, kTextNo, 7);
    ArrangeButtons();
}

// Shares tags 6 and 7 with the yes/no row, so here 7, and with it Escape, means continue.
void TXCmdStopContinue::InitializeLg() {
    Label(0, kTextStop, 6);
    Label(1, kTextContinue, 7);
    ArrangeButtons();
}

void TXCmdBackExit::InitializeLg() {
    Label(0, kTextBack, 1);
    Label(1, kTextExit, 2);
    ArrangeButtons();
}

void TXCmd3ButtonFrame::CreateButtons() {
    AddButton(contentsRect().width() - 3 * kButtonPitch);
    AddButton(contentsRect().width() - 2 * kButtonPitch);
    AddButton(contentsRect().width() - kButtonPitch)->SetCancel(true);
}

// Open folder has tag 6, the same number as Yes in the two-button row; a receiver must know which
// set it is dealing with.
void TXCmdRunOpenFolderCancel::InitializeLg() {
    Label(0, kTextRun, 1);
    Label(1, kTextOpenFolder, 6);
    Label(2, kTextCancel, 2);
    ArrangeButtons();
}

void TXCmdOpenOpenFolderCancel::InitializeLg() {
    Label(0, kTextOpen, 1);
    Label(1, kTextOpenFolder, 6);
    Label(2, kTextCancel, 2);
    ArrangeButtons();
}

} // namespace XLoom

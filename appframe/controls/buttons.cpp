#include "appframe/controls/buttons.h"

#include "appframe/controls/vcl_helpers.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "host/hand_over.h"
#include "host/property_info.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

#include <optional>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomButton)
X_DEFINE_CLASS(TXButton)
X_DEFINE_CLASS_PROPS(TXCheckBox)
X_DEFINE_CLASS(TXRadioButton)

namespace {

// While a drop-down list (or another popup) is open, Escape is the list's. Qt's list closes
// while the key's shortcut check still travels up to its parents, untaken, so the shortcut
// map would hand the same key to the form's Cancel button as well. The check of a key pressed
// while a popup was open is taken at every step, until the key itself arrives.
class PopupEscapeGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        // Every event of the application passes here, also those that other threads posted,
        // before their receiver takes them over.
        host::TakeOver(event);
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Cancel))
            return false;
        if (type == QEvent::KeyPress) {
            popupKey_.reset();
        } else {
            if (QApplication::activePopupWidget())
                popupKey_ = key->timestamp();
            if (popupKey_ == key->timestamp())
                key->accept();
        }
        return false;
    }

private:
    std::optional<quint64> popupKey_;
};

// The guard, installed on the application once a form has a cancel button.
void GuardPopupEscape() {
    static QPointer<PopupEscapeGuard> guard;
    if (!guard && qApp) {
        guard = new PopupEscapeGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

// The style services a skinned control paints with; nullptr when Qt paints it (the system
// style).
const TXStyleServices* PaintingServices(TXControlSkin* skin) {
    if (!skin)
        return nullptr;
    const TXStyleServices* services = skin->Services();
    return services && services->HandlesMessages() ? services : nullptr;
}

} // namespace

// Push button

void TXCustomButton::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXCustomButton::Caption, &TXCustomButton::SetCaption);
    list.Add("Default", &TXCustomButton::Default, &TXCustomButton::SetDefault);
    list.Add("Cancel", &TXCustomButton::Cancel, &TXCustomButton::SetCancel);
    list.Add("ModalResult", &TXCustomButton::ModalResult, &TXCustomButton::SetModalResult);
    list.Add("WordWrap", &TXCustomButton::WordWrap, &TXCustomButton::SetWordWrap);
    list.Add("CommandLinkHint", &TXCustomButton::CommandLinkHint,
             &TXCustomButton::SetCommandLinkHint);
}

TXCustomButton::TXCustomButton(host::Component* owner, QWidget* parent)
    : QPushButton(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    // As on the system's buttons, the focused button is the one Enter clicks.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { clickedWithResult(); });
}

TXCustomButton::~TXCustomButton() {
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXCustomButton::SetCancel(bool value) {
    if (value == Cancel())
        return;
    if (!value) {
        delete std::exchange(cancelKey_, nullptr);
        return;
    }
    GuardPopupEscape();
    cancelKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancelKey_->setContext(Qt::WindowShortcut);
    connect(cancelKey_, &QShortcut::activated, this, [this] {
        if (isVisible() && isEnabled())
            click();
    });
}

void TXCustomButton::SetWordWrap(bool value) {
    wordWrap_ = value;
    update();
}

void TXCustomButton::SetStyle(TXButtonStyle value) {
    style_ = value;
    updateGeometry();
    update();
}

void TXCustomButton::SetCommandLinkHint(const QString& value) {
    commandLinkHint_ = value;
    updateGeometry();
    update();
}

void TXCustomButton::SetDropDownMenu(QMenu* menu) {
    if (dropDownMenu_)
        disconnect(dropDownMenu_, nullptr, this, nullptr);
    dropDownMenu_ = menu;
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, [this] {
            dropDownOpen_ = false;
            update();
        });
}

void TXCustomButton::DropDown(bool byKeyboard) {
    if (style_ != bsSplitButton)
        return;
    Fire(OnDropDownClick, this);
    if (!dropDownMenu_ || dropDownMenu_->isEmpty())
        return;
    dropDownOpen_ = true;
    update();
    dropDownMenu_->popup(mapToGlobal(QPoint(0, height())));
    if (!byKeyboard)
        return;
    for (QAction* action : dropDownMenu_->actions())
        if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
            dropDownMenu_->setActiveAction(action);
            break;
        }
}

namespace {

// The keys that drop a combo box's list down.
bool IsDropDownKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_F4:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Down:
        return modifiers == Qt::NoModifier || modifiers == Qt::AltModifier;
    case Qt::Key_Up:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

} // namespace

void TXCustomButton::keyPressEvent(QKeyEvent* event) {
    if (style_ == bsSplitButton && isEnabled() && IsDropDownKey(*event)) {
        event->accept();
        DropDown(true);
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TXCustomButton::clickedWithResult() {
    if (modalResult_ == 0)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(modalResult_);
}

TXPushElement TXCustomButton::DrawElement() const {
    return PushButtonElement(isEnabled(), isDown(), underMouse(), hasFocus());
}

void TXCustomButton::paintEvent(QPaintEvent* event) {
    const TXStyleServices* services = PaintingServices(skin_);
    // Qt's buttons know no split zone and no command link: those are always painted here.
    if (!services && style_ != bsPushButton)
        services = skin_ ? skin_->Services() : nullptr;
    if (!services) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    TXPushButtonLook look;
    look.Text = text();
    look.Icon = icon();
    look.IconSize = iconSize();
    look.WordWrap = wordWrap_;
    look.Split = style_ == bsSplitButton;
    look.DropDownOpen = dropDownOpen_;
    look.CommandLink = style_ == bsCommandLink;
    look.Note = commandLinkHint_;
    PaintPushButton(painter, this, *services, DrawElement(), look);
}

void TXCustomButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    // Leaving the button within its window; a window that loses the activation or a menu
    // that opens keeps the focus where it is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (skin_)
        Guarded([this] { skin_->NotifyObservers(MakeFocusChangedNotification(this)); });
}

void TXCustomButton::mousePressEvent(QMouseEvent* event) {
    if (style_ == bsSplitButton && event->button() == Qt::LeftButton && isEnabled() &&
        event->position().x() >= width() - kSplitZoneWidth) {
        // The drop-down zone opens the menu and does not click the button.
        event->accept();
        DropDown();
        return;
    }
    QPushButton::mousePressEvent(event);
}

QSize TXCustomButton::sizeHint() const {
    if (style_ == bsCommandLink)
        return CommandLinkSizeHint(font(), text(), commandLinkHint_,
                                   icon().isNull() ? QSize() : iconSize());
    QSize size = QPushButton::sizeHint();
    if (style_ == bsSplitButton)
        size.rwidth() += kSplitZoneWidth;
    return size;
}

// Check box

void TXCheckBox::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXCheckBox::Caption, &TXCheckBox::SetCaption);
    list.Add("Checked", &TXCheckBox::Checked, &TXCheckBox::SetChecked);
}

TXCheckBox::TXCheckBox(host::Component* owner, QWidget* parent)
    : QCheckBox(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
}

TXCheckBox::~TXCheckBox() {
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXCheckBox::SetRightButton(bool value) {
    rightButton_ = value;
    update();
}

TXCheckElement TXCheckBox::DrawElement() const {
    return CheckButtonElement(TXCheckKind::CheckBox, checkState(), isEnabled(), isDown(),
                              underMouse());
}

void TXCheckBox::paintEvent(QPaintEvent* event) {
    const TXStyleServices* services = PaintingServices(skin_);
    if (!services) {
        QCheckBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintCheckButton(painter, this, *services, TXCheckKind::CheckBox, DrawElement(),
                     {text(), rightButton_, hasFocus()});
}

// Radio button

TXRadioButton::TXRadioButton(host::Component* owner, QWidget* parent)
    : QRadioButton(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
}

TXRadioButton::~TXRadioButton() {
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

TXCheckElement TXRadioButton::DrawElement() const {
    return CheckButtonElement(TXCheckKind::RadioButton, isChecked() ? Qt::Checked : Qt::Unchecked,
                              isEnabled(), isDown(), underMouse());
}

void TXRadioButton::paintEvent(QPaintEvent* event) {
    const TXStyleServices* services = PaintingServices(skin_);
    if (!services) {
        QRadioButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    PaintCheckButton(painter, this, *services, TXCheckKind::RadioButton, DrawElement(),
                     {text(), false, hasFocus()});
}

} // namespace XLoom

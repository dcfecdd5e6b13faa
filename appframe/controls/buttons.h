#pragma once
// The skinned push button (with the split drop-down), check box and radio button: each owns
// a control skin, answers the observable interface through it and paints through the style
// services of that skin; with the system style Qt paints them as usual.
#include "appframe/controls/button_painting.h"
#include "appframe/controls/control_props.h"
#include "appframe/skin/control_skin.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

class QShortcut;

namespace XLoom {

// Called with the control as sender.
using TXButtonEventHandler = host::Method<void(host::Object*)>;

// A command link shows a large title, a note under it and an arrow glyph at its left.
enum TXButtonStyle { bsPushButton, bsSplitButton, bsCommandLink };

class TXCustomButton : public QPushButton,
                       public XCore::TXComponent,
                       public TXControlProps,
                       public IXSkinnedControl,
                       public XCore::TXDelegatedObservable {
    X_OBJECT(TXCustomButton, XCore::TXComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomButton() override;

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }

    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    // Enter in the form clicks the default button.
    bool Default() const { return isDefault(); }
    void SetDefault(bool value) { setDefault(value); }
    // Escape in the form clicks the cancel button (instead of closing the form).
    bool Cancel() const { return cancelKey_ != nullptr; }
    void SetCancel(bool value);
    // A click ends the dialog the button is in with this result (0: it does not).
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    TXButtonStyle Style() const { return style_; }
    void SetStyle(TXButtonStyle value);
    // The note a command link shows under its title.
    QString CommandLinkHint() const { return commandLinkHint_; }
    void SetCommandLinkHint(const QString& value);
    // The menu a split button drops down from its zone at the right edge.
    QMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(QMenu* menu);
    bool DropDownOpen() const { return dropDownOpen_; }
    // Drops the menu down under the button (a split button only). Opened from the keyboard,
    // the menu's first entry is marked, so that the arrows move on from it and Return picks it.
    void DropDown(bool byKeyboard = false);
    // Called when the drop-down zone is pressed, before the menu opens.
    TXButtonEventHandler OnDropDownClick;
    // The element the button is drawn with now.
    TXPushElement DrawElement() const;
    QSize sizeHint() const override;

protected:
    explicit TXCustomButton(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void paintEvent(QPaintEvent* event) override;
    // Tells the skin's subscribers that the button lost the focus within its window.
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A split button opens its menu by the keys that open a combo box's list: Alt+Down,
    // Alt+Up and F4, and Down alone.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clickedWithResult();

    TXControlSkin* skin_ = nullptr;
    QShortcut* cancelKey_ = nullptr;
    int modalResult_ = 0;
    bool wordWrap_ = false;
    TXButtonStyle style_ = bsPushButton;
    QString commandLinkHint_;
    QPointer<QMenu> dropDownMenu_;
    bool dropDownOpen_ = false;
};

class TXButton : public TXCustomButton {
    X_OBJECT(TXButton, TXCustomButton)
protected:
    using TXCustomButton::TXCustomButton;
};

class TXCheckBox : public QCheckBox,
                   public XCore::TXComponent,
                   public TXControlProps,
                   public IXSkinnedControl,
                   public XCore::TXDelegatedObservable {
    X_OBJECT(TXCheckBox, XCore::TXComponent)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCheckBox() override;

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }
    // The box stands at the right edge.
    bool RightButton() const { return rightButton_; }
    void SetRightButton(bool value);
    TXCheckElement DrawElement() const;

protected:
    explicit TXCheckBox(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void paintEvent(QPaintEvent* event) override;

private:
    TXControlSkin* skin_ = nullptr;
    bool rightButton_ = false;
};

class TXRadioButton : public QRadioButton,
                      public XCore::TXComponent,
                      public TXControlProps,
                      public IXSkinnedControl,
                      public XCore::TXDelegatedObservable {
    X_OBJECT(TXRadioButton, XCore::TXComponent)
public:
    ~TXRadioButton() override;

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }
    TXCheckElement DrawElement() const;

protected:
    explicit TXRadioButton(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void paintEvent(QPaintEvent* event) override;

private:
    TXControlSkin* skin_ = nullptr;
};

} // namespace XLoom

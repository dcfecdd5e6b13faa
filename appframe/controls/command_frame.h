#pragma once
// The row of command buttons at the bottom of a dialog or message box. Each button's Tag is
// the result it stands for (1 OK, 2 cancel, 6 yes, 7 no). A click asks the dialog's content
// control for the result, then hands it to the owning dialog component as command 104, or
// closes, ends or hides the form. The ready-made rows take their captions from the language
// texts and follow every change of language.
#include "appframe/controls/control_props.h"
#include "appframe/controls/control_regions.h"
#include "appframe/language/button_texts.h"
#include "appframe/skin/control_skin.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"

#include <QPointer>
#include <QWidget>

namespace XCore::XEngine {
class TXGear;
}

namespace XLoom {

class TXButton;

// Messages of the row (in the application range).
enum : uint32_t {
    kBindCommandFrameMessage = 0x806E,   // to the content control: WParam the row's widget
    kCommandResultQueryMessage = 0x806F, // to the content control: WParam the Tag; answer the
                                         // result, 0 to let the Tag stand
    kShowByTagMessage = 0x8070,          // WParam a Tag, LParam 1 show, 0 hide
    kEnableByTagMessage = 0x8071,        // WParam a Tag, LParam 1 enable, 0 disable
    kRetagMessage = 0x8072,              // WParam a Tag, LParam the new Tag
};

// The command a row posts to its dialog component; its arguments are the result in decimal.
constexpr int32_t kDialogResultCommand = 104;

// A dialog component that closes itself when it gets command 104 from its row.
class IXCommandDialog {
public:
    virtual XCore::XEngine::TXGear* CommandGear() = 0;

protected:
    ~IXCommandDialog() = default;
};

// A dialog component whose content control answers the row's result queries.
class IXContentDialog {
public:
    virtual QWidget* ContentControl() const = 0;

protected:
    ~IXContentDialog() = default;
};

// A form shown by a dialog component.
class IXDialogForm {
public:
    virtual host::Component* OwnerDialog() const = 0;

protected:
    ~IXDialogForm() = default;
};

// The program's main form: a row on it closes it.
void SetApplicationMainForm(QWidget* form);
QWidget* ApplicationMainForm();

class TXCommandFrame : public QWidget,
                       public XCore::TXComponent,
                       public TXControlProps,
                       public IXSkinnedControl,
                       public IXRegionFrame,
                       public XCore::TXDelegatedObservable {
    X_OBJECT(TXCommandFrame, XCore::TXComponent)
public:
    ~TXCommandFrame() override;

    // A row made the way dialogs make them: when Scaled, scaled from 96 dots per inch to the
    // screen; a row aligned to the bottom is S(6) lower than its design.
    template <typename T>
    static T* CreateScaled(host::Component* owner, QWidget* parent, bool scaled) {
        T* frame = host::Construct<T>(owner, parent, scaled);
        frame->lowerWhenAtBottom();
        return frame;
    }

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    bool Scaled() const { return scaled_; }
    QWidget* BoundControl() const { return bound_.data(); }
    // Binds the content control (not owned) and tells it the row's widget.
    void Bind(QWidget* control);
    // The Tag of the button a check box enables (-1: none).
    int LinkedButtonTag() const { return linkedButtonTag_; }
    void SetLinkedButtonTag(int value) { linkedButtonTag_ = value; }
    // The top form the row stands on; nullptr when none.
    QWidget* ParentForm() const;
    // Value, else Value1, Value2 ..., the first the owner accepts.
    void SetName(const QString& value);

    // The row's buttons in order.
    QList<TXButton*> Buttons() const;
    TXButton* Button(int index) const;

    void ShowByTag(int tag, bool visible);
    void EnableByTag(int tag, bool enabled);
    void Retag(int tag, int newTag);
    // One common width for every button, right-aligned with S(8) margin and S(7) gaps.
    void ArrangeButtons();
    // Sender: a check box; enables the linked button by its state.
    void CheckBoxClick(QObject* sender);
    // The result of a click of Button, handed on.
    void ButtonClick(TXButton* button);
    // What a message box with this row answers when it is closed without a button: 2, the
    // cancel of the class library, unless a row stands for a question where that would be
    // an answer of its own.
    virtual int CloseAnswer() const { return 2; }

protected:
    explicit TXCommandFrame(host::Component* owner = nullptr, QWidget* parent = nullptr,
                            bool scaled = false);
    XCore::IXObservable* Delegate() const override { return skin_; }
    void AfterConstruction() override;
    bool event(QEvent* event) override;

    virtual void TagChanged(QWidget* /*control*/) {}
    virtual void CreateButtons() {}
    virtual void InitializeLg() {}
    virtual void AfterCreate() {}

    // A push button of the row at Left (Top 6, 75 x 23, anchored right and bottom).
    TXButton* AddButton(int left);
    // Caption and Tag of button Index; the last button of a set answers Escape.
    void Label(int index, uint32_t textId, int tag);

private:
    void lowerWhenAtBottom();
    void languageChanged() { InitializeLg(); }
    // Every direct child with that Tag (a negative Tag never matches).
    QList<QWidget*> childrenWithTag(int tag) const;

    TXControlSkin* skin_ = nullptr;
    bool scaled_ = false;
    QPointer<QWidget> bound_;
    int linkedButtonTag_ = -1;
};

// Makes the first button with Tag the default one; tab order runs from it to the last child,
// then from the first.
void SelectDefaultButton(TXCommandFrame* frame, int tag);

class TXCmdOK : public TXCommandFrame {
    X_OBJECT(TXCmdOK, TXCommandFrame)
protected:
    using TXCommandFrame::TXCommandFrame;
    void CreateButtons() override;
    void InitializeLg() override;
};

class TXCmdClose : public TXCmdOK {
    X_OBJECT(TXCmdClose, TXCmdOK)
protected:
    using TXCmdOK::TXCmdOK;
    void InitializeLg() override;
};

class TXCmdContinue : public TXCmdOK {
    X_OBJECT(TXCmdContinue, TXCmdOK)
protected:
    using TXCmdOK::TXCmdOK;
    void InitializeLg() override;
};

class TXCmd2ButtonFrame : public TXCommandFrame {
    X_OBJECT(TXCmd2ButtonFrame, TXCommandFrame)
protected:
    using TXCommandFrame::TXCommandFrame;
    void CreateButtons() override;
};

class TXCmdYesNo : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdYesNo, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmdStopContinue : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdStopContinue, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmdBackExit : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdBackExit, TXCmd2ButtonFrame)
public:
    // Exit answers 2; a question closed without a button goes Back (1), where nothing is lost.
    int CloseAnswer() const override { return 1; }

protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmd3ButtonFrame : public TXCommandFrame {
    X_OBJECT(TXCmd3ButtonFrame, TXCommandFrame)
protected:
    using TXCommandFrame::TXCommandFrame;
    void CreateButtons() override;
};

class TXCmdRunOpenFolderCancel : public TXCmd3ButtonFrame {
    X_OBJECT(TXCmdRunOpenFolderCancel, TXCmd3ButtonFrame)
protected:
    using TXCmd3ButtonFrame::TXCmd3ButtonFrame;
    void InitializeLg() override;
};

class TXCmdOpenOpenFolderCancel : public TXCmd3ButtonFrame {
    X_OBJECT(TXCmdOpenOpenFolderCancel, TXCmd3ButtonFrame)
protected:
    using TXCmd3ButtonFrame::TXCmd3ButtonFrame;
    void InitializeLg() override;
};

} // namespace XLoom

#pragma once
// The program's message boxes, built in code as a plain form: an optional icon, the message
// as plain text (or a body laid out by a composer), an optional check box that may enable one
// button, and a row of command buttons whose Tags are the results. Every unit shows its
// message boxes through the two replaceable routines MessageBoxHook and MessageBoxCheckHook.
#include "appframe/forms/win_form.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace XLoom {

class IXComposable;
class TXCheckBox;
class TXImage;
class TXLabel;
class TXSkinPanel;

// The icon of a message box: one of the standard ids below, the name of a picture in the
// skin's image set "ImagesBox", or none.
struct TXMessageIcon {
    TXMessageIcon() = default;
    TXMessageIcon(int id) : Id(id) {}
    TXMessageIcon(const QString& name) : Name(name) {}
    TXMessageIcon(const char* name) : Name(QString::fromUtf8(name)) {}
    bool IsNone() const { return Id == 0 && Name.isEmpty(); }

    int Id = 0;
    QString Name;
};

enum : int {
    kIconApplication = 32512,
    kIconError = 32513,
    kIconQuestion = 32514,
    kIconWarning = 32515,
    kIconInformation = 32516,
};

// Makes the command-button row of a message box on Owner, inside Parent.
using TXCommandFrameClass = TXCommandFrame* (*)(host::Component* owner, QWidget* parent);
template <typename T> TXCommandFrame* MakeCommandFrame(host::Component* owner, QWidget* parent) {
    return host::Construct<T>(owner, parent, true);
}

// The text id of the check box's caption when none is given.
constexpr uint32_t kTextDontShowAgain = 0x8200B1F5;

// Everything a message box is made from.
struct TXMessageBoxParams {
    QString Text;
    QString Caption; // empty: the application's title
    TXMessageIcon Icon;
    int DefaultTag = 1;
    TXCommandFrameClass FrameClass = nullptr; // nullptr: an OK row
    // The check box (only with WithCheckBox); an empty text takes the language's.
    bool WithCheckBox = false;
    QString CheckText;
    bool Checked = false;
    int LinkedButtonTag = -1;
    // A composed body in place of the text (no check box then).
    IXComposable* Composable = nullptr;
};

// The form of a message box, built and laid out but not shown.
class TXMessageBoxForm : public TXWinForm {
    X_OBJECT(TXMessageBoxForm, TXWinForm)
public:
    TXLabel* MessageLabel() const;
    TXImage* IconImage() const;
    TXCheckBox* CheckBox() const;
    TXCommandFrame* CommandFrame() const;
    TXSkinPanel* BottomPanel() const;
    // The bottom of the composed body (0 without one).
    int ComposedHeight() const { return composedHeight_; }

    // Closed without a button (its close box, or Escape without a cancel button): the row's
    // answer for that.
    void reject() override;

protected:
    using TXWinForm::TXWinForm;

private:
    friend TXMessageBoxForm* BuildMessageBox(const TXMessageBoxParams& params);
    void build(const TXMessageBoxParams& params);
    int addIcon(const TXMessageIcon& icon);
    void addButtons(const TXMessageBoxParams& params);

    QPointer<TXLabel> label_;
    QPointer<TXImage> image_;
    QPointer<TXCheckBox> checkBox_;
    QPointer<TXCommandFrame> frame_;
    QPointer<TXSkinPanel> panel_;
    int composedHeight_ = 0;
};

// The laid-out form of a message box, centred on the active window's screen; the caller owns
// it (free it with Free).
TXMessageBoxForm* BuildMessageBox(const TXMessageBoxParams& params);
// Shows a built box modally with the program's windows disabled and the active window
// restored afterwards (also when showing fails); the Tag of the pressed button, 2 when the
// box was closed.
int ShowMessageBoxModal(TXMessageBoxForm* form);

int XMessageBox(const QString& text, const QString& caption, const TXMessageIcon& icon,
                int defaultTag, TXCommandFrameClass frameClass);
int XMessageBoxCheck(const QString& text, const QString& caption, const QString& checkText,
                     const TXMessageIcon& icon, int defaultTag, int linkedButtonTag,
                     TXCommandFrameClass frameClass, bool& checked);
int XComposedMessageBox(IXComposable& composable, const QString& caption, const TXMessageIcon& icon,
                        int defaultTag, TXCommandFrameClass frameClass);

using TXMessageBoxRoutine =
    std::function<int(const QString& text, const QString& caption, const TXMessageIcon& icon,
                      int defaultTag, TXCommandFrameClass frameClass)>;
using TXMessageBoxCheckRoutine =
    std::function<int(const QString& text, const QString& caption, const QString& checkText,
                      const TXMessageIcon& icon, int defaultTag, int linkedButtonTag,
                      TXCommandFrameClass frameClass, bool& checked)>;

// The routines every unit shows its message boxes through; XMessageBox and XMessageBoxCheck
// unless replaced (tests put fakes in).
extern TXMessageBoxRoutine MessageBoxHook;
extern TXMessageBoxCheckRoutine MessageBoxCheckHook;

} // namespace XLoom

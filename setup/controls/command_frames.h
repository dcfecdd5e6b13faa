#pragma once
// The installer's rows of command buttons, on the program's command frames: each button's
// Tag is the result it gives, and its caption is an installer text, taken again whenever the
// installer's language changes.
//
//   TXCmdOK                     OK 1
//   TXCmdOKCancel               OK 1, Cancel 2 (Escape)
//   TXCmdYesNo                  Yes 6, No 7 (Escape)
//   TXCmdInstallNoThanks        Install 1, No thanks 2 (Escape)
//   TXCmdResumeExitSetup        Resume 1, Exit Setup 2 (Escape does not leave Setup)
//   TXCmdRenameOverwriteCancel  Rename 1, Overwrite 4, Cancel 2 (Escape)
#include "setup/classes/language_texts.h"

#include "appframe/controls/command_frame.h"

#include <initializer_list>
#include <memory>

namespace XInstall {

using XLoom::TXCommandFrame;

// One button of a row: the text key of its caption and its result.
struct TXCommandButtonText {
    const char* Key;
    int Result;
};
// Captions and Tags of Frame's buttons in their order, then one width for all that fits
// the longest caption.
void LabelCommandButtons(TXCommandFrame* frame, std::initializer_list<TXCommandButtonText> texts);

// The row of one OK button, which follows the installer's language.
class TXCmdOK : public XLoom::TXCmdOK {
    X_OBJECT(TXCmdOK, XLoom::TXCmdOK)
protected:
    using XLoom::TXCmdOK::TXCmdOK;
    void AfterCreate() override;
    void InitializeLg() override;

private:
    std::unique_ptr<TXLgSubscription> language_;
};

// The rows of two and three buttons (75 x 23, 6 pixels from the top, their left edges 162
// and 81, or 243, 162 and 81, pixels from the right edge), which follow the installer's
// language.
class TXCmd2ButtonFrame : public XLoom::TXCmd2ButtonFrame {
    X_OBJECT(TXCmd2ButtonFrame, XLoom::TXCmd2ButtonFrame)
protected:
    using XLoom::TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void AfterCreate() override;

private:
    std::unique_ptr<TXLgSubscription> language_;
};

class TXCmd3ButtonFrame : public XLoom::TXCmd3ButtonFrame {
    X_OBJECT(TXCmd3ButtonFrame, XLoom::TXCmd3ButtonFrame)
protected:
    using XLoom::TXCmd3ButtonFrame::TXCmd3ButtonFrame;
    void AfterCreate() override;

private:
    std::unique_ptr<TXLgSubscription> language_;
};

class TXCmdOKCancel : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdOKCancel, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmdYesNo : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdYesNo, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmdInstallNoThanks : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdInstallNoThanks, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void InitializeLg() override;
};

class TXCmdResumeExitSetup : public TXCmd2ButtonFrame {
    X_OBJECT(TXCmdResumeExitSetup, TXCmd2ButtonFrame)
protected:
    using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
    void AfterCreate() override;
    void InitializeLg() override;
};

class TXCmdRenameOverwriteCancel : public TXCmd3ButtonFrame {
    X_OBJECT(TXCmdRenameOverwriteCancel, TXCmd3ButtonFrame)
protected:
    using TXCmd3ButtonFrame::TXCmd3ButtonFrame;
    void InitializeLg() override;
};

} // namespace XInstall

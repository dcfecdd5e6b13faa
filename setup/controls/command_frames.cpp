/*
 * Gives the button rows their captions and results in the installer's language. When a frame is
 * created it sets up a subscription whose callback is the virtual InitializeLg, so the shared two-
 * and three-button classes subscribe once and the concrete row supplies its texts. Those overrides
 * pass their key and result pairs to LabelCommandButtons, in button order.
 */
#include "setup/controls/command_frames.h"

#include "appframe/controls/buttons.h"

namespace XInstall {

X_DEFINE_CLASS(TXCmdOK)
X_DEFINE_CLASS(TXCmd2ButtonFrame)
X_DEFINE_CLASS(TXCmd3ButtonFrame)
X_DEFINE_CLASS(TXCmdOKCancel)
X_DEFINE_CLASS(TXCmdYesNo)
X_DEFINE_CLASS(TXCmdInstallNoThanks)
X_DEFINE_CLASS(TXCmdResumeExitSetup)
X_DEFINE_CLASS(TXCmdRenameOverwriteCancel)

void LabelCommandButtons(TXCommandFrame* frame, std::initializer_list<TXCommandButtonText> texts) {
    int index = 0;
    for (const TXCommandButtonText& text : texts) {
        // The index moves on even when the frame has no such button, so later texts still meet
        // their own buttons.
        if (XLoom::TXButton* button = frame->Button(index++)) {
            button->SetCaption(LgText(QLatin1String(text.Key)));
            button->SetTag(text.Result);
        }
    }
    // The width depends on the longest caption, so the buttons are arranged after the last one is
    // set.
    frame->ArrangeButtons();
}

void TXCmdOK::AfterCreate() {
    XLoom::TXCmdOK::AfterCreate();
    // The callback captures this; the frame owns the subscription, so the two end together.
    language_ = std::make_unique<TXLgSubscription>([this] { InitializeLg(); });
}

void TXCmdOK::InitializeLg() {
    LabelCommandButtons(this, {{"ycuwlbrdgkyh", 1}});
}

void TXCmd2ButtonFrame::AfterCreate() {
    XLoom::TXCmd2ButtonFrame::AfterCreate();
    language_ = std::make_unique<TXLgSubscription>([this] { InitializeLg(); });
}

void TXCmd3ButtonFrame::AfterCreate() {
    XLoom::TXCmd3ButtonFrame::AfterCreate();
    language_ = std::make_unique<TXLgSubscription>([this] { InitializeLg(); });
}

void TXCmdOKCancel::InitializeLg() {
    LabelCommandButtons(this, {{"ycuwlbrdgkyh", 1}, {"ycmrxtrdrmcs", 2}});
}

void TXCmdYesNo::InitializeLg() {
    LabelCommandButtons(this, {{"ychcftdgapfi", 6}, {"ycmifoakmijh", 7}});
}

void TXCmdInstallNoThanks::InitializeLg() {
    LabelCommandButtons(this, {{"ycroxbeupujq", 1}, {"ycurhiyinvua", 2}});
}

void TXCmdResumeExitSetup::AfterCreate() {
    // The inherited step comes first, as it also sets up the language subscription. Button counts
    // from 0, so Button(1) is the exit button.
    TXCmd2ButtonFrame::AfterCreate();
    // Leaving Setup takes a click: Escape does not choose it.
    if (XLoom::TXButton* exit = Button(1))
        exit->SetCancel(false);
}

void TXCmdResumeExitSetup::InitializeLg() {
    LabelCommandButtons(this, {{"ycexrhnrurlj", 1}, {"ycxisfsdxkna", 2}});
}

void TXCmdRenameOverwriteCancel::InitializeLg() {
    // The pairs follow the buttons from first to last, not the size of the results: the middle
    // button gives 4 and the last gives 2.
    LabelCommandButtons(this, {{"ycplrnlljwwi", 1}, {"ycmdrfptoudk", 4}, {"ycmrxtrdrmcs", 2}});
}

} // namespace XInstall

#pragma once
// The main window as the page states see it: the states ask for the window's state (its
// normal size where it stood, or the whole screen for the pages that may be sized) and for
// closing it, and never touch its widgets or its pixels. The view gear hands the window to
// the states it makes.
namespace XQV {

class IXKVTWizardWindow {
public:
    // The window in its normal state and at its normal size, where it stood before it
    // filled the screen.
    virtual void ShowNormalWindow() = 0;
    // The window fills the screen: the page may be sized.
    virtual void ShowMaximizedWindow() = 0;
    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;

protected:
    ~IXKVTWizardWindow() = default;
};

} // namespace XQV

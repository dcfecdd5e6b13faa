#pragma once
// The upper part of the about window: a group box holding the program's icon and the text
// a composer writes beside it (the title and version, or what the caller supplies).
#include "appframe/forms/custom_frame.h"

namespace XLoom {

class TXComposer;
class TXContainedImage;
class TXGroupBox;

class TXAboutProductFrm : public TXCustomFrame {
    X_OBJECT(TXAboutProductFrm, TXCustomFrame)
public:
    TXGroupBox* GroupBox1 = nullptr;
    TXContainedImage* ProgramIcon = nullptr;
    TXComposer* ProductComposer = nullptr;

protected:
    explicit TXAboutProductFrm(host::Component* owner = nullptr, QWidget* parent = nullptr)
        : TXCustomFrame(owner, parent) {}
    // Builds the box and starts the composer's layout right of the icon.
    void InitializeFrame() override;
};

} // namespace XLoom

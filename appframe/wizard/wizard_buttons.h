#pragma once
// The Back, Next and Cancel buttons of a wizard window, as the page states set them.
#include "core/messaging/notification.h"

namespace XLoom {

class TXButton;

struct TXWizardButtons {
    TXButton* Back = nullptr;
    TXButton* Next = nullptr;
    TXButton* Cancel = nullptr;

    // A change of one of the three buttons sets its caption, whether it shows and whether it
    // can be pressed; False for the change of any other control, which is the window's own.
    bool Apply(XCore::IXNotification* notification) const;
};

} // namespace XLoom

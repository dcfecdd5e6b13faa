/*
 * Turns a button notice from a page state into the state of the real button, picked by the
 * notice's aspect class and not by its ControlName.
 */
#include "appframe/wizard/wizard_buttons.h"

#include "appframe/controls/buttons.h"
#include "appframe/wizard/wizard_notices.h"

namespace XLoom {

bool TXWizardButtons::Apply(XCore::IXNotification* notification) const {
    auto* control = XCore::AspectOf<TXWizardControlChangedAspect>(notification);
    TXButton* button = nullptr;
    if (XCore::AspectOf<TXWizardPreviousButtonChangedAspect>(notification))
        button = Back;
    else if (XCore::AspectOf<TXWizardNextButtonChangedAspect>(notification))
        button = Next;
    else if (XCore::AspectOf<TXWizardCancelButtonChangedAspect>(notification))
        button = Cancel;
    // A button the window has not set is null and also returns false, with nothing changed.
    if (!control || !button)
        return false;
    button->SetCaption(control->Caption);
    button->setVisible(control->Visible);
    button->setEnabled(control->Enabled);
    return true;
}

} // namespace XLoom

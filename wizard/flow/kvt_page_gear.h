#pragma once
// The page gear of the recovery wizard: the generic page gear over the wizard's page ids.
#include "appframe/wizard/page_gear.h"
#include "wizard/flow/page_ids.h"

namespace XQV {

class TXKVTWizardPageGear : public XLoom::TXWizardPageGear<TXKVTPageID> {
    X_OBJECT(TXKVTWizardPageGear, XCore::TXCustomGear)
protected:
    explicit TXKVTWizardPageGear(XCore::IXEngine* engine = nullptr)
        : XLoom::TXWizardPageGear<TXKVTPageID>(engine) {}
};

} // namespace XQV

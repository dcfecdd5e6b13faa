#pragma once
// A page state of the recovery wizard: the wizard's page state with the recovery engine it
// was made on, through which it reads and writes what the user chose and asks the work.
#include "appframe/wizard/page_state.h"
#include "recovery/engine/qv_engine.h"

namespace XQV {

template <typename TPageID> class TXQVWizardPageState : public XLoom::TXWizardPageState<TPageID> {
public:
    // The recovery engine behind the state's engine; nullptr when that is another.
    TXQVEngine* RecoveryEngine() const { return recoveryEngine_; }

protected:
    TXQVWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control)
        : XLoom::TXWizardPageState<TPageID>(engine, control),
          recoveryEngine_(dynamic_cast<TXQVEngine*>(engine)) {}

private:
    TXQVEngine* recoveryEngine_ = nullptr;
};

} // namespace XQV

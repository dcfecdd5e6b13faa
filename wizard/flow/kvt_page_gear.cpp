#include "wizard/flow/kvt_page_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXKVTWizardPageGear)

} // namespace XQV

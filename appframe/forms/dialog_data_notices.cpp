/*
 * Supplies the X_DEFINE_CLASS definitions for the four data-exchange aspects, plain and page
 * forms.
 */
#include "appframe/forms/dialog_data_notices.h"

namespace XLoom {

X_DEFINE_CLASS(TXDialogInitDataAspect)
X_DEFINE_CLASS(TXDialogUpdateDataAspect)
X_DEFINE_CLASS(TXDialogInitPageDataAspect)
X_DEFINE_CLASS(TXDialogUpdatePageDataAspect)

} // namespace XLoom

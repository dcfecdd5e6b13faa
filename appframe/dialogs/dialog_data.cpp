/*
 * Holds the out-of-line class definitions of the dialog data types.
 */
#include "appframe/dialogs/dialog_data.h"

namespace XLoom {

X_DEFINE_CLASS(TXDialogData)
X_DEFINE_CLASS(TXDialogInitFolderAspect)

} // namespace XLoom

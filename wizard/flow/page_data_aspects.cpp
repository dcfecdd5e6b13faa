/*
 * Copies each flag from another aspect of the same class. A null source, or one of another class,
 * leaves the flag as it was, and Assign still returns true.
 */
#include "wizard/flow/page_data_aspects.h"

namespace XQV {

X_DEFINE_CLASS(TXQVDialogInitPageDataSaveAspect)
X_DEFINE_CLASS(TXQVDialogInitPageDataPreviewAspect)

bool TXQVDialogInitPageDataSaveAspect::Assign(XCore::TXObject* source) {
    if (auto* other = dynamic_cast<TXQVDialogInitPageDataSaveAspect*>(source))
        Saved = other->Saved;
    return true;
}

bool TXQVDialogInitPageDataPreviewAspect::Assign(XCore::TXObject* source) {
    if (auto* other = dynamic_cast<TXQVDialogInitPageDataPreviewAspect*>(source))
        Preview = other->Preview;
    return true;
}

} // namespace XQV

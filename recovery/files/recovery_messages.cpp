/*
 * Gives the found-file message an item that lives and dies with it, and copies the action between
 * selected-action messages.
 */
#include "recovery/files/recovery_messages.h"

namespace XQV {

X_DEFINE_CLASS(TXQVFoundFileAspect)
X_DEFINE_CLASS(TXQVAddFileAspect)
X_DEFINE_CLASS(TXQVRefreshSelectedFilesAspect)
X_DEFINE_CLASS(TXQVSelectedActionAspect)
X_DEFINE_CLASS(TXQVAction)
X_DEFINE_CLASS(TXQVActionImageFile)
X_DEFINE_CLASS(TXQVActionDeepScan)
X_DEFINE_CLASS(TXQVActionRestoreFiles)

void TXQVFoundFileAspect::Initialize() {
    TXCustomAspect::Initialize();
    Item = host::Construct<TXQVFileItem>();
}

TXQVFoundFileAspect::~TXQVFoundFileAspect() {
    // A receiver that keeps the item must set Item to null first, or it is freed here.
    if (Item)
        Item->Free();
}

bool TXQVSelectedActionAspect::Assign(XCore::TXObject* source) {
    // A source of another class leaves Action unchanged.
    if (auto* other = dynamic_cast<TXQVSelectedActionAspect*>(source))
        Action = other->Action;
    return true;
}

} // namespace XQV

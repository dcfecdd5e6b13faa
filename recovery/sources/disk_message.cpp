/*
 * Copies the chosen disk's name, size and readiness from another such message; other sources
 * change nothing.
 */
#include "recovery/sources/disk_message.h"

namespace XQV {

X_DEFINE_CLASS(TXDiskAspect)

bool TXDiskAspect::Assign(XCore::TXObject* source) {
    if (auto* other = dynamic_cast<TXDiskAspect*>(source)) {
        Name = other->Name;
        Size = other->Size;
        NotReady = other->NotReady;
    }
    return true;
}

} // namespace XQV

/*
 * Assign cross-casts to Strings, so any line-holding object serves; others go to
 * Persistent::Assign.
 */
#include "host/strings.h"

namespace host {

X_DEFINE_CLASS(StringList)

void StringList::Assign(Persistent* source) {
    if (auto* other = dynamic_cast<Strings*>(source)) {
        Lines = other->GetLines();
        return;
    }
    Persistent::Assign(source);
}

} // namespace host

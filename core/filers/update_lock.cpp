/*
 * Ties the lock's two routines to the virtual hooks, so that Assign runs as one bracket.
 */
#include "core/filers/update_lock.h"

namespace XCore {

X_DEFINE_CLASS(TXChangeablePersistent)

TXChangeablePersistent::TXChangeablePersistent() {
    lock_.OnBegin = TXAnyProcedure(this, &TXChangeablePersistent::UpdateBegun);
    lock_.OnEnd = TXAnyProcedure(this, &TXChangeablePersistent::Changed);
}

void TXChangeablePersistent::Assign(host::Persistent* source) {
    BeginUpdate();
    try {
        TXPersistent::Assign(source);
    } catch (...) {
        // Without this a raise would leave the count too high and hold back later announcements.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

} // namespace XCore

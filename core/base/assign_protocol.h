#pragma once
// The copy and reference-count protocol that persistents and collection items share: their
// class trees differ (host::Persistent and host::CollectionItem), the steps do not.
#include "core/base/persistent.h"
#include "host/exceptions.h"

namespace XCore {

// Runs Copy with the assigning flag in State (not for a content-only copy) and clears the
// assigning and content-only flags afterwards, however Copy ends.
template <typename Copy> void GuardedAssign(TXState& state, Copy&& copy) {
    if (!(state & xsContentOnly))
        state |= xsAssigning;
    try {
        copy();
    } catch (...) {
        state &= TXState(~(xsAssigning | xsContentOnly));
        throw;
    }
    state &= TXState(~(xsAssigning | xsContentOnly));
}

// Drops a reference of Refs; Self is freed with the last one.
inline int32_t ReleaseReference(RefCount& refs, host::Object* self) {
    const int32_t n = refs.Release();
    if (n == 0)
        self->Free();
    return n;
}

// A counted object that is still referenced refuses to be destroyed.
inline void CheckNoReferencesLeft(const RefCount& refs) {
    if (refs.IsCounted() && refs.Count() != 0)
        throw host::EInvalidOperation(QStringLiteral("Interface Destruction Error"));
}

} // namespace XCore

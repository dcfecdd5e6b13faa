#pragma once
// The reference-count steps that managed persistents and collection items share: their class
// trees differ (host::Persistent and host::CollectionItem), the steps do not.
#include "core/base/persistent.h"
#include "host/exceptions.h"

namespace XCore {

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

/*
 * Sequences construction and destruction for the root classes: Initialize runs first, then
 * AfterConstruction, where a managed object drops its construction reference and turns alive.
 * Until then that reference keeps the count above zero across balanced _AddRef and _Release calls.
 */
#include "core/base/object.h"

#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(TXObject)
X_DEFINE_CLASS(TXInitializableObject)
X_DEFINE_CLASS(TXManagedObject)

bool TXObject::Assign(TXObject*) {
    return true;
}

void TXObject::RunConstruction() {
    Initialize();
    AfterConstruction();
}

void TXInitializableObject::AfterConstruction() {
    TXObject::AfterConstruction();
    Initialized();
}

int32_t TXManagedObject::_Release() {
    const int32_t n = refs_.Release();
    if (n == 0)
        Free();
    return n;
}

void TXManagedObject::AfterConstruction() {
    refs_.DropConstructionReference();
    state_ = StateAlive;
    TXObject::AfterConstruction();
}

void TXManagedObject::BeforeDestruction() {
    // In mode 0 the count stays at its initial 1, so only counted objects are tested.
    if (refs_.IsCounted() && refs_.Count() != 0)
        throw host::EInvalidOperation(QStringLiteral("Interface Destruction Error"));
    state_ = StateDestroying;
    TXObject::BeforeDestruction();
}

} // namespace XCore

/*
 * Runs the construction and destruction steps of the assignable objects and copies names between
 * them. AssignContent and AssignContentIntf set xsContentOnly before starting an ordinary
 * assignment; AssignFrom and AssignFromIntf test that state and leave name_ alone while reporting
 * success.
 */
#include "core/base/persistent.h"

#include "core/base/assign_protocol.h"

namespace XCore {

X_DEFINE_CLASS(TXPersistent)
X_DEFINE_CLASS(TXManagedPersistent)
X_DEFINE_CLASS(TXNamedPersistent)

void TXPersistent::RunConstruction() {
    // A managed object drops its construction reference in AfterConstruction, so Initialize and
    // Reset run while it is still held.
    Initialize();
    Reset();
    AfterConstruction();
}

int32_t TXManagedPersistent::_Release() {
    return ReleaseReference(refs_, this);
}

void TXManagedPersistent::AfterConstruction() {
    refs_.DropConstructionReference();
    TXPersistent::AfterConstruction();
}

void TXManagedPersistent::BeforeDestruction() {
    CheckNoReferencesLeft(refs_);
    TXPersistent::BeforeDestruction();
}

bool TXNamedPersistent::AssignFrom(host::Persistent* source) {
    if (HasState(xsContentOnly))
        return true;
    if (auto* named = dynamic_cast<TXNamedPersistent*>(source))
        name_ = named->name_;
    else if (auto* nameable = dynamic_cast<IXNameable*>(source))
        name_ = nameable->GetName();
    // A null or nameless source also ends here: name_ stays unchanged and the call still returns
    // true, whereas AssignFromIntf returns false.
    return true;
}

bool TXNamedPersistent::AssignFromIntf(IInterface* source) {
    if (HasState(xsContentOnly))
        return true;
    if (auto* nameable = dynamic_cast<IXNameable*>(source)) {
        name_ = nameable->GetName();
        return true;
    }
    return false;
}

void TXNamedPersistent::AssignContent(host::Persistent* source) {
    AddState(xsContentOnly);
    Assign(source);
}

void TXNamedPersistent::AssignContentIntf(IInterface* source) {
    AddState(xsContentOnly);
    AssignIntf(source);
}

} // namespace XCore

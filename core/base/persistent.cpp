#include "core/base/persistent.h"

#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(TXPersistent)
X_DEFINE_CLASS(TXManagedPersistent)
X_DEFINE_CLASS(TXNamedPersistent)

void TXPersistent::RunConstruction() {
    Initialize();
    Reset();
    AfterConstruction();
}

void TXPersistent::Assign(host::Persistent* source) {
    if (!HasState(xsContentOnly))
        AddState(xsAssigning);
    try {
        if (!AssignFrom(source) && source)
            source->AssignTo(this);
    } catch (...) {
        RemoveState(xsAssigning | xsContentOnly);
        throw;
    }
    RemoveState(xsAssigning | xsContentOnly);
}

void TXPersistent::AssignIntfGuarded(IInterface* source) {
    if (!HasState(xsContentOnly))
        AddState(xsAssigning);
    try {
        if (!AssignFromIntf(source))
            if (auto* object = dynamic_cast<host::Persistent*>(source))
                Assign(object);
    } catch (...) {
        RemoveState(xsAssigning | xsContentOnly);
        throw;
    }
    RemoveState(xsAssigning | xsContentOnly);
}

int32_t TXManagedPersistent::_Release() {
    const int32_t n = refs_.Release();
    if (n == 0)
        Free();
    return n;
}

void TXManagedPersistent::AfterConstruction() {
    refs_.DropConstructionReference();
    TXPersistent::AfterConstruction();
}

void TXManagedPersistent::BeforeDestruction() {
    if (refs_.IsCounted() && refs_.Count() != 0)
        throw host::EInvalidOperation(QStringLiteral("Interface Destruction Error"));
    TXPersistent::BeforeDestruction();
}

bool TXNamedPersistent::AssignFrom(host::Persistent* source) {
    if (HasState(xsContentOnly))
        return true;
    if (auto* named = dynamic_cast<TXNamedPersistent*>(source))
        name_ = named->name_;
    else if (auto* nameable = dynamic_cast<IXNameable*>(source))
        name_ = nameable->GetName();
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

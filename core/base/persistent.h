/*
 * Layers locking, reference counting and naming over TXAssignState. The managed class overrides
 * the methods of its base and of its interfaces together, so a call through either reaches the
 * same code. TXNamedPersistent adds its name to the copying by overriding AssignFrom and
 * AssignFromIntf.
 */
#pragma once
// Assignable objects with a guarded copy protocol: TXPersistent, its managed variant
// that answers interfaces, and the named persistent.
#include "core/base/assign_state.h"
#include "core/base/interfaces.h"
#include "core/base/ref_count.h"
#include "host/persistent.h"

namespace XCore {

class TXPersistent : public TXAssignState<host::Persistent> {
    X_OBJECT(TXPersistent, host::Persistent)
public:
    virtual void Serialize() {}
    virtual void Deserialize() {}
    virtual void Lock() { MonitorEnter(); }
    virtual void Unlock() { MonitorExit(); }

protected:
    TXPersistent() = default;
    void RunConstruction() override;
};

class TXManagedPersistent : public TXPersistent,
                            public virtual IXThreadable,
                            public virtual IXSerializable,
                            public virtual IXAssignable {
    X_OBJECT(TXManagedPersistent, TXPersistent)
public:
    uint8_t RefCountMode() const { return refs_.Mode(); }
    int32_t RefCountValue() const { return refs_.Count(); }

    int32_t _AddRef() override { return refs_.AddRef(); }
    int32_t _Release() override;
    // Overrides both TXPersistent::Lock and IXThreadable::Lock, so callers through the class or
    // the interface enter the same monitor.
    void Lock() override { TXPersistent::Lock(); }
    void Unlock() override { TXPersistent::Unlock(); }
    void Serialize() override {}
    void Deserialize() override {}
    void Assign(host::Persistent* source) override { TXPersistent::Assign(source); }
    void AssignIntf(IInterface* source) override { AssignIntfGuarded(source); }

protected:
    // By default the object is not counted: _AddRef returns -1 and the owner must free it. Modes 1
    // and 2 count references.
    explicit TXManagedPersistent(uint8_t mode = 0) : refs_(mode) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

private:
    RefCount refs_;
};

// IXAssignable is a virtual base reached through both parents, so the object holds it once and a
// single Assign override serves them both.
class TXNamedPersistent : public TXManagedPersistent, public virtual IXNameable {
    X_OBJECT(TXNamedPersistent, TXManagedPersistent)
public:
    // Refers to the live field, so a later SetName or assignment shows through it; GetName returns
    // a separate QString.
    const QString& Name() const { return name_; }
    QString GetName() const override { return name_; }
    void SetName(const QString& value) override { name_ = value; }
    void AssignContent(host::Persistent* source) override;
    void AssignContentIntf(IInterface* source) override;
    bool AssignFromIntf(IInterface* source) override;
    void Assign(host::Persistent* source) override { TXManagedPersistent::Assign(source); }
    void AssignIntf(IInterface* source) override { TXManagedPersistent::AssignIntf(source); }

protected:
    explicit TXNamedPersistent(uint8_t mode = 0) : TXManagedPersistent(mode) {}
    bool AssignFrom(host::Persistent* source) override;

private:
    QString name_;
};

} // namespace XCore

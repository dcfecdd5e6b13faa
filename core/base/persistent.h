#pragma once
// Assignable objects with a guarded copy protocol: TXPersistent, its managed variant
// that answers interfaces, and the named persistent.
#include "core/base/interfaces.h"
#include "core/base/ref_count.h"
#include "host/persistent.h"

namespace XCore {

// State flags of persistents and collection items.
enum TXStateFlag : uint8_t {
    xsConstructing = 1,
    xsDestroying = 2,
    xsAssigning = 4,
    xsContentOnly = 8,
};
using TXState = uint8_t;

class TXPersistent : public host::Persistent {
    X_OBJECT(TXPersistent, host::Persistent)
public:
    // Copies Source through AssignFrom; when that declines, asks Source to copy itself
    // (AssignTo). The assigning and content-only flags are cleared afterwards in any case.
    void Assign(host::Persistent* source) override;
    virtual bool AssignFromIntf(IInterface* source) { return false; }
    virtual void Reset() { Clear(); }
    virtual void Clear() {}
    virtual bool IsEmpty() const { return true; }
    virtual void Serialize() {}
    virtual void Deserialize() {}
    virtual void Lock() { MonitorEnter(); }
    virtual void Unlock() { MonitorExit(); }

    TXState State() const { return state_; }
    bool HasState(TXStateFlag flag) const { return state_ & flag; }

protected:
    TXPersistent() = default;
    virtual void Initialize() {}
    // Copies what this class knows of Source; False when it knows nothing of it.
    virtual bool AssignFrom(host::Persistent* source) { return true; }
    void RunConstruction() override;
    void ConstructionFailed() override { state_ = xsDestroying; }
    void AfterConstruction() override { state_ = 0; }
    void BeforeDestruction() override { state_ = xsDestroying; }
    void AddState(TXState flags) { state_ |= flags; }
    void RemoveState(TXState flags) { state_ &= TXState(~flags); }
    // AssignIntf of the managed descendants.
    void AssignIntfGuarded(IInterface* source);

private:
    TXState state_ = xsConstructing;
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
    void Lock() override { TXPersistent::Lock(); }
    void Unlock() override { TXPersistent::Unlock(); }
    void Serialize() override {}
    void Deserialize() override {}
    void Assign(host::Persistent* source) override { TXPersistent::Assign(source); }
    void AssignIntf(IInterface* source) override { AssignIntfGuarded(source); }

protected:
    explicit TXManagedPersistent(uint8_t mode = 0) : refs_(mode) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;

private:
    RefCount refs_;
};

class TXNamedPersistent : public TXManagedPersistent, public virtual IXNameable {
    X_OBJECT(TXNamedPersistent, TXManagedPersistent)
public:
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

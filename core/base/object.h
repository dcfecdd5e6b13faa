#pragma once
// The root classes of the system's objects: plain objects with a virtual initializer,
// objects initialized after construction, and managed objects that answer interfaces
// with a reference count that can be switched off.
#include "core/base/interfaces.h"
#include "core/base/ref_count.h"
#include "host/object.h"

namespace XCore {

using host::Construct;

class TXObject : public host::Object {
    X_OBJECT(TXObject, host::Object)
public:
    // Copies nothing and returns True; aspects override it.
    virtual bool Assign(TXObject* source);
    virtual void Lock() { MonitorEnter(); }
    virtual void Unlock() { MonitorExit(); }

protected:
    TXObject() = default;
    // Creates the object's owned parts; runs before the object is handed out.
    virtual void Initialize() {}
    void RunConstruction() override;
};

class TXInitializableObject : public TXObject {
    X_OBJECT(TXInitializableObject, TXObject)
protected:
    TXInitializableObject() = default;
    // Runs after every construction step, on the fully constructed object.
    virtual void Initialized() {}
    void AfterConstruction() override;
};

class TXManagedObject : public TXObject, public virtual IXThreadable {
    X_OBJECT(TXManagedObject, TXObject)
public:
    enum : uint8_t { StateAlive = 0, StateConstructing = 1, StateDestroying = 2 };

    uint8_t State() const { return state_; }
    uint8_t RefCountMode() const { return refs_.Mode(); }
    int32_t RefCountValue() const { return refs_.Count(); }

    int32_t _AddRef() override { return refs_.AddRef(); }
    int32_t _Release() override;
    void Lock() override { TXObject::Lock(); }
    void Unlock() override { TXObject::Unlock(); }

protected:
    // Mode 0 (not counted) or the given mode.
    explicit TXManagedObject(uint8_t mode = 0) : refs_(mode) {}
    void ConstructionFailed() override { state_ = StateDestroying; }
    void AfterConstruction() override;
    // Refuses (raises "Interface Destruction Error") while interface references remain.
    void BeforeDestruction() override;

private:
    RefCount refs_;
    uint8_t state_ = StateConstructing;
};

} // namespace XCore

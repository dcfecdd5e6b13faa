#pragma once
// The construction state and the guarded copy steps that persistents and collection items
// share: their class trees differ (host::Persistent and host::CollectionItem), the steps do not.
#include <cstdint>

#include "core/base/interfaces.h"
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

// Adds the state flags and the copy protocol to Base, a persistent of the class library.
template <class Base> class TXAssignState : public Base {
public:
    // Copies Source through AssignFrom; when that declines, asks Source to copy itself
    // (AssignTo). The assigning and content-only flags are cleared afterwards in any case.
    void Assign(host::Persistent* source) override {
        GuardedAssign(state_, [&] {
            if (!AssignFrom(source) && source)
                source->AssignTo(this);
        });
    }
    virtual bool AssignFromIntf(IInterface* /*source*/) { return false; }
    virtual void Reset() { Clear(); }
    virtual void Clear() {}
    virtual bool IsEmpty() const { return true; }

    TXState State() const { return state_; }
    bool HasState(TXStateFlag flag) const { return state_ & flag; }

protected:
    TXAssignState() = default;
    virtual void Initialize() {}
    // Copies what this class knows of Source; False when it knows nothing of it.
    virtual bool AssignFrom(host::Persistent* /*source*/) { return true; }
    void ConstructionFailed() override { state_ = xsDestroying; }
    void AfterConstruction() override { state_ = 0; }
    void BeforeDestruction() override { state_ = xsDestroying; }
    void AddState(TXState flags) { state_ |= flags; }
    void RemoveState(TXState flags) { state_ &= TXState(~flags); }
    // AssignIntf of the managed descendants: the interface's own copy first, else the object's.
    void AssignIntfGuarded(IInterface* source) {
        GuardedAssign(state_, [&] {
            if (!AssignFromIntf(source))
                if (auto* object = dynamic_cast<host::Persistent*>(source))
                    Assign(object);
        });
    }

private:
    TXState state_ = xsConstructing;
};

} // namespace XCore

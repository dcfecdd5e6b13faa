#pragma once
// Nested update brackets: a counter whose first BeginUpdate and last EndUpdate each call a
// routine, and the persistent that announces one change for a whole bracket.
#include "core/base/lists.h"
#include "core/base/persistent.h"

namespace XCore {

struct TXUpdateLock {
    int32_t Count = 0;
    TXAnyProcedure OnBegin;
    TXAnyProcedure OnEnd;

    // OnBegin runs when no bracket is open yet.
    void BeginUpdate() {
        if (Count == 0 && OnBegin)
            OnBegin();
        ++Count;
    }
    // OnEnd runs when the last bracket closes (also on an unbalanced EndUpdate).
    void EndUpdate() {
        --Count;
        if (Count <= 0 && OnEnd)
            OnEnd();
    }
};

// A persistent whose changes are announced through Changed, once per outermost update
// bracket; a whole Assign is one bracket.
class TXChangeablePersistent : public TXPersistent {
    X_OBJECT(TXChangeablePersistent, TXPersistent)
public:
    void BeginUpdate() { lock_.BeginUpdate(); }
    void EndUpdate() { lock_.EndUpdate(); }
    int32_t UpdateCount() const { return lock_.Count; }
    void Assign(host::Persistent* source) override;

protected:
    TXChangeablePersistent();
    // The first bracket opened; nothing happens in this class.
    virtual void UpdateBegun() {}
    // The last bracket closed; nothing happens in this class.
    virtual void Changed() {}

private:
    TXUpdateLock lock_;
};

} // namespace XCore

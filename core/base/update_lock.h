#pragma once
// A nesting counter around batches of changes: the begin hook runs when the first batch
// starts, the end hook when the last one ends.
#include "host/method.h"

namespace XCore {

struct TXUpdateLock {
    using Hook = host::Method<void()>;

    int Count = 0;
    Hook OnBegin;
    Hook OnEnd;

    void BeginUpdate() {
        if (Count == 0 && OnBegin)
            OnBegin();
        ++Count;
    }
    void EndUpdate() {
        --Count;
        if (Count <= 0 && OnEnd)
            OnEnd();
    }
    bool Updating() const { return Count > 0; }
};

} // namespace XCore

#pragma once
// One section of a progress, begun when the guard is made and ended when its scope ends,
// however it ends, so that a section is never left open by an early return or an exception.
#include "core/workers/progress_interfaces.h"

namespace XCore {

class TXProgressSectionGuard {
public:
    // Progress (not owned, may be null) outlives the guard.
    TXProgressSectionGuard(IXProgress* progress, uint8_t percent) : progress_(progress) {
        if (progress_)
            progress_->BeginSection(percent);
    }
    ~TXProgressSectionGuard() {
        if (progress_)
            progress_->EndSection();
    }
    TXProgressSectionGuard(const TXProgressSectionGuard&) = delete;
    TXProgressSectionGuard& operator=(const TXProgressSectionGuard&) = delete;

private:
    IXProgress* progress_;
};

} // namespace XCore

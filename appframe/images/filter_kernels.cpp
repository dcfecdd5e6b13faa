#include "appframe/images/filter_kernels.h"

#include <cmath>

namespace XMedia {

X_DEFINE_CLASS(TXFilterKernel)
X_DEFINE_CLASS(TXSizableFilterKernel)
X_DEFINE_CLASS(TXLanczosKernel)

bool TXFilterKernel::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXFilterKernel*>(source);
    if (!other)
        return false;
    SetRadius(other->radius_);
    return true;
}

void TXSizableFilterKernel::SetRadius(float value) {
    // A radius of 0 or below would give weight maps of no or negative height.
    radius_ = value > 0 ? std::min(value, MaxRadius) : 1.0f;
}

float TXLanczosKernel::Evaluate(float x) const {
    if (x == 0)
        return 1;
    const float a = std::fabs(x);
    const float r = radius_;
    if (a >= r)
        return 0;
    const float t = a * 3.1415927f;
    return std::sin(t) * r * std::sin(t / r) / (t * t);
}

} // namespace XMedia

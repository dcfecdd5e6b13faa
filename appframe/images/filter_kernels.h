#pragma once
// Filter kernels of the resampling routines: a radius and the kernel's value at a distance.
#include "core/base/persistent.h"

namespace XMedia {

class TXFilterKernel : public XCore::TXPersistent {
    X_OBJECT(TXFilterKernel, XCore::TXPersistent)
public:
    float Radius() const { return radius_; }
    // Ignored by the base kernel, whose radius stays 1.
    virtual void SetRadius(float /*value*/) {}
    virtual float Evaluate(float distance) const = 0;

protected:
    TXFilterKernel() = default;
    // The radius is taken through SetRadius, so the receiving kernel's limits apply.
    bool AssignFrom(host::Persistent* source) override;
    float radius_ = 1;
};

// A kernel whose radius can be chosen, up to 4; it starts and clears to 3.
class TXSizableFilterKernel : public TXFilterKernel {
    X_OBJECT(TXSizableFilterKernel, TXFilterKernel)
public:
    static constexpr float MaxRadius = 4;
    static constexpr float DefaultRadius = 3;

    // min(value, 4); a radius of 0 or below (or not a number) becomes 1.
    void SetRadius(float value) override;
    void Clear() override { radius_ = DefaultRadius; }

protected:
    TXSizableFilterKernel() = default;
};

class TXLanczosKernel : public TXSizableFilterKernel {
    X_OBJECT(TXLanczosKernel, TXSizableFilterKernel)
public:
    // Single precision throughout: sin(t) R sin(t/R) / t^2 with t = |x| pi, 1 at 0, 0 from R on.
    float Evaluate(float x) const override;

protected:
    TXLanczosKernel() = default;
};

} // namespace XMedia

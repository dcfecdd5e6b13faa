#pragma once
// The arithmetic shared by the two progress models: products in 64 bits (a section of ten
// million steps must not wrap), quotients rounded to the nearest, halves to even.
#include <cstdint>

namespace XCore {

// round(numerator / denominator), halves to even; 0 for a zero denominator.
constexpr uint64_t RoundDiv(uint64_t numerator, uint64_t denominator) {
    if (denominator == 0)
        return 0;
    const uint64_t q = numerator / denominator;
    const uint64_t r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && (q & 1)))
        return q + 1;
    return q;
}

// round(a * b / c) with a 64-bit product.
constexpr uint64_t MulDivRound(uint64_t a, uint64_t b, uint64_t c) {
    return RoundDiv(a * b, c);
}

// Where a child section lands inside its parent (Offset, Span on the absolute scale;
// EndPos on the parent's own scale).
struct TXSectionPlacement {
    int32_t Offset;
    int32_t Span;
    uint32_t EndPos;
};

// A child covering Percent % of a parent at Position of Max, placed at Offset with Span.
constexpr TXSectionPlacement PlaceSection(int32_t offset, int32_t span, uint32_t position,
                                          uint32_t max, uint32_t percent) {
    const uint64_t s = span > 0 ? uint64_t(span) : 0;
    return {int32_t(offset + int64_t(MulDivRound(s, position, max))),
            int32_t(MulDivRound(percent, s, 100)),
            uint32_t(position + MulDivRound(percent, max, 100))};
}

// A child covering one unit: it ends exactly where the parent's next position lands.
constexpr TXSectionPlacement PlaceStep(int32_t offset, int32_t span, uint32_t position,
                                       uint32_t max) {
    const uint64_t s = span > 0 ? uint64_t(span) : 0;
    const uint64_t here = MulDivRound(s, position, max);
    const uint64_t next = MulDivRound(s, uint64_t(position) + 1, max);
    return {int32_t(offset + int64_t(here)), int32_t(next - here), position + 1};
}

// The absolute position of Value in a section at Offset with Span and Max.
constexpr int32_t AbsolutePosition(int32_t offset, int32_t span, uint32_t value, uint32_t max) {
    const uint64_t s = span > 0 ? uint64_t(span) : 0;
    return int32_t(offset + int64_t(MulDivRound(s, value, max)));
}

} // namespace XCore

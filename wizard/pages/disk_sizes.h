#pragma once
// The sizes the disk page offers for a card whose size cannot be read: the standard card
// sizes of its size box, and the size typed in as a number of megabytes or gigabytes.
#include "core/text/format_settings.h"

#include <QString>

#include <array>
#include <cstdint>

namespace XQV {

constexpr int64_t MiB = 0x100000;
constexpr int64_t GiB = 0x40000000;

struct TXStandardDiskSize {
    const char* Caption;
    int32_t MiBs;
};
// In the order of the size box; "4.7 GB" is the 4813 MiB of a recordable DVD.
extern const std::array<TXStandardDiskSize, 18> StandardDiskSizes;

// The bytes of the standard size at Index; 0 for an index outside the list.
int64_t StandardDiskSizeBytes(int index);

// A size typed in: Value whole units and the Bytes they make.
struct TXTypedDiskSize {
    int64_t Value = 0;
    int64_t Bytes = 0;
};
// Text read as a number with the decimal separator of Settings and rounded to the nearest
// whole unit, a half to the even neighbour. Text that is no number, a negative number, or
// one whose bytes would not fit a 64-bit count gives 0.
TXTypedDiskSize TypedDiskSize(const QString& text, int64_t unitBytes,
                              const XCore::TXFormatSettings& settings);

} // namespace XQV

/*
 * Turns the disk page's two ways of giving a size into bytes. A list index is looked up in a table
 * of MiB counts, while typed text is parsed, checked, rounded to whole units and multiplied by the
 * unit.
 */
#include "wizard/pages/disk_sizes.h"

#include "core/text/text_convert.h"

#include <cmath>
#include <limits>

namespace XQV {

const std::array<TXStandardDiskSize, 18> StandardDiskSizes{{
    {"8 MB", 8},
    {"16 MB", 16},
    {"32 MB", 32},
    {"64 MB", 64},
    {"128 MB", 128},
    {"256 MB", 256},
    {"512 MB", 512},
    {"650 MB", 650},
    {"700 MB", 700},
    {"1 GB", 1024},
    {"2 GB", 2048},
    {"4 GB", 4096},
    {"4.7 GB", 4813},
    {"8 GB", 8192},
    {"16 GB", 16384},
    {"32 GB", 32768},
    {"64 GB", 65536},
    {"128 GB", 131072},
}};

int64_t StandardDiskSizeBytes(int index) {
    if (index < 0 || index >= int(StandardDiskSizes.size()))
        return 0;
    // MiB is 64-bit, so the product is too: the last entry, 131072 MiB, makes 137438953472 bytes,
    // more than 32 bits hold.
    return StandardDiskSizes[size_t(index)].MiBs * MiB;
}

namespace {

// The nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    // Exactly half: 2.5 stays at the even 2, 3.5 goes up to 4.
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

} // namespace

TXTypedDiskSize TypedDiskSize(const QString& text, int64_t unitBytes,
                              const XCore::TXFormatSettings& settings) {
    const double number = XCore::StrToFloatDef(text, 0, settings);
    // The sign is tested before rounding, so -0.3 is refused rather than rounded to zero.
    if (!std::isfinite(number) || number < 0 || unitBytes <= 0)
        return {};
    const double whole = RoundHalfEven(number);
    if (whole > double(std::numeric_limits<int64_t>::max() / unitBytes))
        return {};
    const auto value = static_cast<int64_t>(whole);
    return {value, value * unitBytes};
}

} // namespace XQV

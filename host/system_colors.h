#pragma once
// The platform's colour values: a TColor is 0x00BBGGRR, or a system colour when negative
// (0xFF000000 | index), resolved through the system's colour table.
#include <QColor>
#include <cstdint>

class QPalette;

namespace host {

using TColor = int32_t;

constexpr TColor SystemColorFlag = TColor(0xFF000000);
constexpr bool IsSystemColor(TColor color) {
    return color < 0;
}

// The colour (0x00BBGGRR) of a system colour index (the platform's COLOR_* numbering),
// taken from the application's palette; black for an unknown index.
uint32_t GetSysColor(int index);
// The colour of a system colour index in Palette; black for an unknown index.
QColor PaletteColorOfIndex(const QPalette& palette, int index);

} // namespace host

#pragma once
// What a hit item (a region of a skin, an entry of a list) stands for; the kinds follow the
// window hit-test areas, then the program's own actions.
#include <cstdint>

namespace XCore {

enum TXHitType : uint8_t {
    xhtNone,
    xhtClient,
    xhtCaption,
    xhtSysMenu,
    xhtSize,
    xhtMenu,
    xhtHScroll,
    xhtVScroll,
    xhtMin,
    xhtMax,
    xhtLeft,
    xhtRight,
    xhtTop,
    xhtTopLeft,
    xhtTopRight,
    xhtBottom,
    xhtBottomLeft,
    xhtBottomRight,
    xhtBorder,
    xhtObject,
    xhtClose,
    xhtHelp,
    xhtRoll,
    xhtTray,
    xhtExe,
    xhtMail,
    xhtWeb,
    xhtDownload,
    xhtCgiDownload,
    xhtKeyDownload,
    xhtCustom,
};

constexpr int kHitTypeCount = xhtCustom + 1;

} // namespace XCore

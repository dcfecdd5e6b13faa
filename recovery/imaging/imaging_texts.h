#pragma once
// The texts of the imaging log, looked up by their language text ids. Until a language is
// bound (SetImagingTextLookup), the built-in English wording is used.
#include <QString>
#include <cstdint>
#include <functional>

namespace XQV {

enum TXImagingTextId : uint32_t {
    itStart = 0x8200E6CE, // the copy starts; one argument: the image file name
    itUnreadableCluster = 0x82000811,
    itUnreadableRange = 0x82005371,
    itSkipped = 0x820003D6,
    itStoppedAt = 0x82009C04,
    itCancelled = 0x86006266,
    itFinished = 0x8600721D,
    itReadErrorTitle = 0x810012DE,
    itDiskDisconnected = 0x8600EAFD,
    // Of this program's own: a copy that did not end complete never stands under the image's
    // name; it is removed (the target failed) or kept under a name of its own (one argument).
    itPartialRemoved = 0x8200F14E,
    itPartialKept = 0x8200F14F,
};

QString ImagingText(uint32_t id);
void SetImagingTextLookup(std::function<QString(uint32_t)> lookup);

} // namespace XQV

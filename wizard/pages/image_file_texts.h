#pragma once
// The language texts of the image-file page.
#include <cstdint>

namespace XQV {

enum TXQVImageFileTextId : uint32_t {
    itStatus = 0x8200BCF5,
    itSaveLog = 0x8100BE88,
    itTextFiles = 0x8900A4E5,
    itAllFiles = 0x89006017,
};

} // namespace XQV

#pragma once
// The pages of the recovery wizard, in the order of their ids.
#include <cstdint>

namespace XQV {

enum TXKVTPageID : uint8_t {
    wpNone,
    wpWelcome,
    wpAction,
    wpImageFileDisk, // the disk to copy into an image file
    wpImageFile,     // the copy running
    wpImageFileFinish,
    wpDisk,
    wpFileTypes,
    wpScanning,
    wpImages, // the found files
    wpRestoring,
    wpFinish,
};

} // namespace XQV

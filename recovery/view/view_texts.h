#pragma once
// The language texts the view commands show.
#include <cstdint>

namespace XQV {

enum TXQVViewTextId : uint32_t {
    vtImageFiles = 0x8900D263,          // the file-dialog filter of image files
    vtRestoreFolder = 0x8100EDA9,       // title and prompt of the restore-folder dialog
    vtCannotCreateFolder = 0x8600DE2A,  // one argument: the folder
    vtNotEnoughSpace = 0x86003120,      // one argument: the drive
    vtChooseAnotherFolder = 0x8600CFB0, // follows the two texts above and below
    vtChooseAnotherPlace = 0x8600CFB1,  // follows the refusals of an image file
    vtImageFileExists = 0x8600CFB2,     // one argument: the name; an image never replaces a file
    vtSameDiskAsSource = 0x860092E4,    // the folder lies on the medium being recovered
    vtUntraceableFolder = 0x860092E5,   // whether it does cannot be told
    vtFileOnSource = 0x860092E6,        // a file to write lies on the disk being copied
    vtUntraceableFile = 0x860092E7,     // whether it does cannot be told
    vtDiskDisconnected = 0x8600EAFD,
    vtWorkFailed = 0x8600A3C3,    // a scan or restore failed for a reason it did not name
    vtRestoredCount = 0x8600A3C5, // three arguments: files restored, files checked, the folder
};

} // namespace XQV

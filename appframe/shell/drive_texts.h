#pragma once
// The language texts of the drive picker's captions.
#include <cstdint>

namespace XLoom {

enum TXDriveTextId : uint32_t {
    dtxLocalDisk = 0x8300A7C1,
    dtxRemovableDisk = 0x83005E2B,
    dtxNetworkDrive = 0x8300C94D,
    dtxCDDrive = 0x830031F6,
    dtxRAMDisk = 0x83008A57,
    dtxDrive = 0x8300E4B8,
    dtxMountedOn = 0x830062D9, // one argument: the mount point
    dtxNoMedium = 0x83001B7A,
    dtxNotReady = 0x8300F03C,
    dtxNoPermission = 0x8300F03D, // the device may not be opened
    dtxInUse = 0x8300F03E,        // the system holds the device
};

} // namespace XLoom

// The FAT walk over arbitrary volumes: the input is the whole volume. Whatever its boot
// sector, directories and FAT say, the tree walk and the lost-folder search end, and every
// file they gather is checked and drawn from bounded data.
#include "core/volume/buf_stream.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/sources/disk_io.h"

#include <algorithm>
#include <cstring>

using namespace XQV;

namespace {

// A source over bytes in memory.
class MemoryDiskIO : public TXCustomDiskIO {
    X_OBJECT(MemoryDiskIO, TXCustomDiskIO)
public:
    QByteArray Data;

protected:
    MemoryDiskIO() = default;
    void DoOpen() override {
        SetStream(
            host::Construct<XCore::TXBufFileStream>(new host::MemoryStream(Data), true, 0x10000));
        MutableDiskInfo().DiskSize = Data.size();
    }
};
X_DEFINE_CLASS(MemoryDiskIO)

// A small FAT16 or FAT32 volume built in memory around the input: a fixed boot sector (512
// bytes per sector, one sector per cluster, one reserved sector, two one-sector FATs, and on
// FAT16 one sector of root records), then the input as the FATs, root and data. Every input
// then walks a tree at once, instead of first having to find a boot sector the reader takes.
QByteArray smallVolume(const uint8_t* data, size_t size, bool fat32) {
    QByteArray volume(512, '\0');
    auto put16 = [&](int at, uint16_t v) {
        volume[at] = char(v);
        volume[at + 1] = char(v >> 8);
    };
    put16(11, 512);
    volume[13] = 1;
    put16(14, 1);
    volume[16] = 2;
    const qsizetype sectors = std::min<qsizetype>(1 + qsizetype(size + 511) / 512, 250);
    put16(19, uint16_t(std::max<qsizetype>(sectors, 8)));
    if (fat32) {
        volume[36] = 1; // sectors per FAT
        volume[44] = 2; // the root's first cluster
        std::memcpy(volume.data() + 82, "FAT32   ", 8);
    } else {
        put16(17, 16); // root records
        put16(22, 1);
        std::memcpy(volume.data() + 54, "FAT16   ", 8);
    }
    put16(510, 0xAA55);
    volume.append(reinterpret_cast<const char*>(data), qsizetype(size));
    return volume;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses: the input as a whole volume, or a small FAT16 or FAT32 volume
    // built around it.
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0 && size < 512)
        return 0;
    MemoryDiskIO* source = host::Construct<MemoryDiskIO>();
    source->Data = mode == 0 ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))
                             : smallVolume(data, size, mode == 2);
    if (source->Open(QStringLiteral("memory"), TXStreamIO::FlagRead)) {
        TXQVFATDisk* disk = host::Construct<TXQVFATDisk>();
        if (disk->Open(source)) {
            XCore::TXBlocks claimed;
            disk->WalkTree(claimed, nullptr);
            disk->LostFolders(nullptr);
        }
        disk->Free();
    }
    source->Free();
    return 0;
}

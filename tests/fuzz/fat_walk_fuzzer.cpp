// The FAT walk over arbitrary volumes: the input is the whole volume. Whatever its boot
// sector, directories and FAT say, the tree walk and the lost-folder search end, and every
// file they gather is checked and drawn from bounded data.
#include "core/volume/buf_stream.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/sources/disk_io.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 512)
        return 0;
    MemoryDiskIO* source = host::Construct<MemoryDiskIO>();
    source->Data = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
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

#pragma once
// The deep scan: the FAT walk and lost folders where the volume is FAT16 or FAT32, then
// carving the gaps between the listed files' bytes, then carving the listed files' range.
#include "recovery/work/qv_threads.h"

namespace XQV {

class TXQVDeepScanThread : public TXCustomQVScanThread {
public:
    TXQVDeepScanThread(const XCore::Ref<XCore::IXWorker>& worker, TXQVData* data)
        : TXCustomQVScanThread(worker, data) {}

    int64_t RangeSize = 0; // the range being carved, for the progress hook

protected:
    void Scan() override;
    // Carves [0, Size), or its gaps between the claimed bytes when there are any.
    void CarveRange(int64_t size);
    // Searches every 512-byte boundary of Blocks on Source for the formats' signatures; the
    // files found draw their thumbnails on the thumbnail pool and are announced in order.
    void CarveBlocks(host::Stream* source, const XCore::TXBlocks& blocks);

private:
    void windowFilled(host::Object* sender, int64_t windowStart);
};

} // namespace XQV

#pragma once
// MRW: a raw file of one camera maker whose header block gives the sensor size and bit depth.
#include "recovery/formats/scan_format.h"

namespace XQV {

class TXQVScanFormatMRW : public TXQVScanFormat {
    XQV_SCAN_FORMAT(TXQVScanFormatMRW, TXQVScanFormat)
public:
    int64_t FindEnd(TXSearch* search, int64_t start) override;
    bool Check(TXSearch* search, int64_t start) override { return FindEnd(search, start) >= 0; }

protected:
    TXQVScanFormatMRW() = default;
};

} // namespace XQV

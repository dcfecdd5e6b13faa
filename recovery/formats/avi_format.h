#pragma once
// AVI: one RIFF chunk of form "AVI ".
#include "recovery/formats/scan_format.h"

namespace XQV {

class TXQVScanFormatAVI : public TXQVScanFormat {
    XQV_SCAN_FORMAT(TXQVScanFormatAVI, TXQVScanFormat)
public:
    int64_t FindEnd(TXSearch* search, int64_t start) override;
    bool Check(TXSearch* search, int64_t start) override { return FindEnd(search, start) >= 0; }

protected:
    TXQVScanFormatAVI() = default;
};

} // namespace XQV

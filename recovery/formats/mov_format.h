#pragma once
// MOV and MP4: a sequence of top-level atoms (size, type, body) starting with "ftyp" or
// "skip"; the brands in "ftyp" tell an MP4 from a MOV.
#include "recovery/formats/scan_format.h"

namespace XQV {

class TXFormatReader;

class TXQVScanFormatMOV : public TXQVScanFormat {
    XQV_SCAN_FORMAT(TXQVScanFormatMOV, TXQVScanFormat)
public:
    int64_t FindEnd(TXSearch* search, int64_t start) override;
    bool Check(TXSearch* search, int64_t start) override { return FindEnd(search, start) >= 0; }

protected:
    TXQVScanFormatMOV() = default;

private:
    // The size and type of the atom at Offset; size 0 when it is no atom of a MOV or MP4.
    int64_t readAtom(TXFormatReader& reader, int64_t offset, QByteArray& type);
};

class TXQVScanFormatMP4 : public TXQVScanFormatMOV {
    XQV_SCAN_FORMAT(TXQVScanFormatMP4, TXQVScanFormatMOV)
protected:
    TXQVScanFormatMP4() = default;
};

} // namespace XQV

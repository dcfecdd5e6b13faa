#pragma once
// The message that names the chosen disk, as the disk page announces it.
#include "core/messaging/aspects.h"

namespace XQV {

class TXDiskAspect : public XCore::TXCustomAspect {
    X_OBJECT(TXDiskAspect, XCore::TXCustomAspect)
public:
    TXDiskAspect() = default;
    bool Assign(XCore::TXObject* source) override;

    QString Name;          // drive or image path
    int64_t Size = 0;      // bytes; 0 = unknown
    bool NotReady = false; // the drive could not be opened
};

} // namespace XQV

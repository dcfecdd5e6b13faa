#pragma once
// The program's skin: the wizard's skin data with the pictures that the build draws.
#include "wizard/skin/custom_qv_skin_data.h"

namespace XQV {

class TXOrangeKVTSkinData : public TXCustomQVSkinData {
    X_OBJECT(TXOrangeKVTSkinData, TXCustomQVSkinData)
public:
    explicit TXOrangeKVTSkinData(host::Component* owner = nullptr) : TXCustomQVSkinData(owner) {}

protected:
    // Every box item by item, in the order of the drawn resource; an item whose picture
    // cannot be read stays, empty.
    void LoadPictures() override;
};

} // namespace XQV

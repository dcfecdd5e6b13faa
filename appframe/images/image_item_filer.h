#pragma once
// The container filer group for image items: when the group's object is an image item,
// its picture bytes travel as the data index entry "Data" beside the item's text instead of
// inside it. Items of an image collection bound to the group travel as stream items, one
// header each (Param 3). The unit's start-up registers the image classes for creation by
// name, so that object texts naming them can be read.
#include "core/filers/container_filer_group.h"

namespace XMedia {

class TXRImageItemFilerGroup : public XCore::TXRStreamItemsFilerGroup {
    X_OBJECT(TXRImageItemFilerGroup, XCore::TXRStreamItemsFilerGroup)
public:
    // Clears the object's picture and marks the entry "Data" to refill it.
    bool ReadObjectData(XCore::TXDataIndex* index) override;
    // The entry "Data" with the object's picture.
    bool WriteObjectData(XCore::TXDataIndex* index) override;

protected:
    TXRImageItemFilerGroup();
};

void StartupImageItemFiler();
void ShutdownImageItemFiler();

} // namespace XMedia

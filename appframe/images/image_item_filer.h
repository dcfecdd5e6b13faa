#pragma once
// The container filer group for image items: when the group's object is an image item,
// its picture bytes travel as the data index entry "Data" beside the item's text instead of
// inside it. Items of an image collection bound to the group travel as stream items, one
// header each (Param 3). The unit's start-up registers the image classes for creation by
// name, so that object texts naming them can be read.
#include "core/filers/container_filer.h"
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

// Stores pictures in a container, in one group "Data" of the image item group: an image
// item (or a descendant) as the group's object; an image or image group collection as the
// group's items;
// an images box or an image group object as the object, with its pictures or groups as the
// items. A thumbnail and the pictures of a group item travel inside their item's text.
// A container without its end record is refused (47): a cut file would otherwise read as
// fewer pictures without a word.
class TXRImagesFiler : public XCore::TXRStreamFiler {
    X_OBJECT(TXRImagesFiler, XCore::TXRStreamFiler)
public:
    // Any other object gets a group without object and items, which reads nothing.
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXRImagesFiler() { EndRecordRequired = true; }
};

void StartupImageItemFiler();
void ShutdownImageItemFiler();

} // namespace XMedia

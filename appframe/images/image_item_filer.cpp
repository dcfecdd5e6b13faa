/*
 * Connects pictures with the entries of a container. Bind sorts the bound object into the object
 * and the items of one filer group; for an image item, that group then ties the picture's stream
 * to a data index entry, for reading as for writing. Only the stream is handed over here, so the
 * item has to stay alive until the container is filed.
 */
#include "appframe/images/image_item_filer.h"

#include "appframe/images/image_containers.h"
#include "core/filers/data_index.h"

namespace XMedia {

X_DEFINE_CLASS(TXRImageItemFilerGroup)
X_DEFINE_CLASS(TXRImagesFiler)

namespace {

const QString kDataEntry = QStringLiteral("Data");

// One table serves start-up and shut-down, so that the classes registered are the ones
// unregistered.
const host::MetaClass* const kImageClasses[] = {
    &TXImageObject::StaticClass(),      &TXImageItem::StaticClass(),
    &TXThnImageItem::StaticClass(),     &TXImageGroupItem::StaticClass(),
    &TXImageGroupObject::StaticClass(),
};

} // namespace

TXRImageItemFilerGroup::TXRImageItemFilerGroup() {
    TagName = QStringLiteral("Data");
    ItemParam = 3;
}

// Clearing first keeps old bytes from staying behind a shorter picture. An object that is no image
// item, such as a box, has no picture of its own and passes with true.
bool TXRImageItemFilerGroup::ReadObjectData(XCore::TXDataIndex* index) {
    if (auto* item = dynamic_cast<TXImageItem*>(Obj)) {
        host::MemoryStream* data = item->Data()->DataStream();
        data->Clear();
        index->DataIndex()->MarkEntry(kDataEntry, data);
    }
    return true;
}

bool TXRImageItemFilerGroup::WriteObjectData(XCore::TXDataIndex* index) {
    if (auto* item = dynamic_cast<TXImageItem*>(Obj))
        index->DataIndex()->AddEntry(kDataEntry, QString(), 0)->Target = item->Data()->DataStream();
    return true;
}

// A box becomes the object and its collection the items; a bare collection leaves the object null,
// and a single item leaves the items null. Thumbnail and group items take the TXImageItem branch
// as its descendants.
void TXRImagesFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    host::Object* object = nullptr;
    host::Object* items = nullptr;
    if (auto* box = dynamic_cast<TXImagesBox*>(obj)) {
        object = box;
        items = box->Images();
    } else if (auto* groups = dynamic_cast<TXImageGroupObject*>(obj)) {
        object = groups;
        items = groups->Groups();
    } else if (auto* images = dynamic_cast<TXImageCollection*>(obj)) {
        items = images;
    } else if (auto* groupItems = dynamic_cast<TXImageGroupCollection*>(obj)) {
        items = groupItems;
    } else if (auto* item = dynamic_cast<TXImageItem*>(obj)) {
        object = item;
    }
    Groups.AddGroup(this, TXRImageItemFilerGroup::StaticClass(), object, items);
}

void StartupImageItemFiler() {
    for (const host::MetaClass* cls : kImageClasses)
        host::RegisterClass(*cls);
}

void ShutdownImageItemFiler() {
    for (const host::MetaClass* cls : kImageClasses)
        host::UnregisterClass(*cls);
}

} // namespace XMedia

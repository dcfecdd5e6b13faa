/*
 * Draws a found file's thumbnail and records the outcome on its item. MakeItemThumbnail draws into
 * a temporary image and passes the result to SetItemThumbnail; the picture's size goes only to
 * Info, and TakePictureSize is a separate step.
 */
#include "recovery/thumbnails/item_thumbnail.h"

#include "appframe/images/image_object.h"
#include "host/owned.h"
#include "recovery/files/file_item.h"
#include "recovery/formats/scan_format.h"

namespace XQV {

bool MakeItemThumbnail(TXQVScanFormat* format, TXQVFileItem* item, host::Stream* source,
                       XMedia::TXSize& info) {
    host::Owned<XMedia::TXImageObject> image(host::Construct<XMedia::TXImageObject>());
    const bool made = format->MakeBlocksThumbnail(info, image.get(), source, item->Blocks());
    SetItemThumbnail(item, made, image->ToImage());
    return made;
}

void SetItemThumbnail(TXQVFileItem* item, bool made, const QImage& thumbnail) {
    item->Status.Include(made ? TXQVFileStatusValue::qvThnValidated
                              : TXQVFileStatusValue::qvThnError);
    // What a failed drawing left is no picture of the file.
    item->Thumbnail = made ? thumbnail : QImage();
}

void TakePictureSize(TXQVFileItem* item, const XMedia::TXSize& info) {
    // One missing side replaces both, so the pair stays consistent: 640 x 0 with an Info of 800 x
    // 600 becomes 800 x 600.
    if (item->Width == 0 || item->Height == 0) {
        item->Width = info.Width;
        item->Height = info.Height;
    }
}

} // namespace XQV

#pragma once
// The thumbnail of a found file: drawn by its scan format from the file's bytes, it gives the
// item its picture, its thumbnail status and, where the item has none, its picture size.
// Walks and carving give their items thumbnails through here, at once or on the pipeline.
#include "appframe/images/media_types.h"

#include <QImage>

namespace host {
class Stream;
}

namespace XQV {

class TXQVFileItem;
class TXQVScanFormat;

// Draws the 72 x 72 thumbnail of Item's bytes on Source with Format and gives it to the item
// (SetItemThumbnail); Info receives the picture's own size. True when it was made.
bool MakeItemThumbnail(TXQVScanFormat* format, TXQVFileItem* item, host::Stream* source,
                       XMedia::TXSize& info);
// The outcome of a drawing: the thumbnail status, and the picture when it was made.
void SetItemThumbnail(TXQVFileItem* item, bool made, const QImage& thumbnail);
// The picture's own size where the item knows none.
void TakePictureSize(TXQVFileItem* item, const XMedia::TXSize& info);

} // namespace XQV

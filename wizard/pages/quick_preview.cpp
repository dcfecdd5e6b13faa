/*
 * Picks the scan format by the file's extension, lets it check the file's blocks on the source and
 * then draw them into the caller's image, and builds the label from the size and dimensions
 * recorded for the file.
 */
#include "wizard/pages/quick_preview.h"

#include "appframe/images/image_object.h"
#include "appframe/images/media_types.h"
#include "appframe/language/language.h"
#include "core/text/format_safe.h"
#include "host/owned.h"
#include "recovery/files/file_item.h"
#include "recovery/formats/scan_format.h"
#include "wizard/pages/images_texts.h"

namespace XQV {

using XLoom::LgText;

QString MakeQuickPreview(const TXQVFileItem& file, host::Stream* source,
                         XMedia::TXImageObject* image) {
    image->Clear();
    const TXQVScanFormatClassEntry* formatClass = FindScanFormatClass(file.Extension);
    if (!formatClass || !source)
        return {};
    try {
        host::Owned<TXQVScanFormat> format(formatClass->Create());
        // The check also finds where in the file the picture lies (the raw formats).
        format->CheckBlocks(source, file.Blocks());
        XMedia::TXSize info;
        format->MakeBlocksPreview(info, image, source, file.Blocks());
        if (image->IsEmpty())
            return {};
        const QString size = XCore::ByteSizeToStr(file.Size());
        // The recorded dimensions of the file, not those of the drawn preview; without them the
        // label gives the byte size alone.
        const XMedia::TXSize pixels{file.Width, file.Height};
        if (pixels.IsEmpty())
            return XCore::FormatSafe(LgText(itPreviewSize), {size});
        return XCore::FormatSafe(LgText(itPreviewPixels), {size, pixels.ToString()});
    } catch (...) {
        // A throw in mid-drawing can leave part of a picture behind, and an empty label must go
        // with an empty image.
        image->Clear();
        return {};
    }
}

} // namespace XQV

// JPEG thumbnails and previews over arbitrary data: the first byte picks the box (the
// 72 x 72 thumbnail or the 600 x 600 preview), the rest is the picture.
#include "appframe/images/thumbnails.h"
#include "host/owned.h"

#include <memory>

using namespace XMedia;

namespace {

using host::Owned;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const TXSize box = (data[0] & 1) ? TXSize{600, 600} : TXSize{72, 72};
    Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))));
    Owned<TXImageObject> image(host::Construct<TXImageObject>());
    TXSize info;
    MakeJpegPreview(box, info, image.get(), stream.get());
    return 0;
}

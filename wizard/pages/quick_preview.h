#pragma once
// The quick preview of a found file: the scan format of its extension checks the file and
// draws it from its extents on the open source, at most 600 x 600 pixels.
#include <QString>

namespace host {
class Stream;
}
namespace XMedia {
class TXImageObject;
}

namespace XQV {

class TXQVFileItem;

// Draws File's preview into Image (cleared first) from Source and answers the label under
// it: the file's size, with its width and height when known. Empty (and Image empty) when
// the extension has no scan format, nothing could be drawn or drawing failed; a damaged
// file never raises.
QString MakeQuickPreview(const TXQVFileItem& file, host::Stream* source,
                         XMedia::TXImageObject* image);

} // namespace XQV

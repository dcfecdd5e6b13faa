#pragma once
// Object texts stored plain or zlib-compressed in a file or stream.
#include "host/stream.h"

#include <QByteArray>

namespace XCore {

// The whole stream's text: read as it is when it begins with "objec", "<?xml" or the UTF-8
// byte-order mark and "<?", otherwise decompressed as zlib data (at most the section
// readers' inflate limit). Text holds the stored bytes unchanged. False (44 in the error
// record) when the data cannot be read or decompressed.
bool ReadTextMaybeCompressed(host::Stream* stream, QByteArray& text);
// The whole of Source into Dest at its position, plain or zlib-compressed (level 2).
bool WriteTextMaybeCompressed(host::Stream* source, host::Stream* dest, bool compress);

} // namespace XCore

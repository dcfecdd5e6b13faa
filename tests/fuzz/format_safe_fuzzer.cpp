// Format texts come from language files: any text must format without a crash, and a text
// that does not fit the arguments must come back unchanged.
#include "core/text/format_safe.h"
#include "core/text/tag_text.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString fmt = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const XCore::TXFormatArgs args{7, qint64(-3), 2.5, QStringLiteral("text")};
    XCore::FormatSafe(fmt, args, XCore::InvariantFormatSettings());
    XCore::XmlUnescape(XCore::TagValue(QStringLiteral("a"), fmt));
    return 0;
}

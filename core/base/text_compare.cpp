/*
 * Compares two names by UTF-16 code unit after folding ASCII case; when one is a prefix of the
 * other the shorter sorts first, so "ab" comes before "ABC".
 */
#include "core/base/text_compare.h"

#include "host/ascii_case.h"

namespace XCore {

int CompareTextAscii(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = host::UpperAscii(a[i].unicode()), y = host::UpperAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace XCore

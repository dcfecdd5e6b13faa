#pragma once
// Case folding of the system: only the letters A-Z and a-z have another case; every other
// character, Unicode letters included, stays as it is.
#include <QString>

namespace host {

constexpr char16_t UpperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}
constexpr char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether A and B are equal with A-Z folded.
inline bool SameAsciiFolded(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i].unicode()) != UpperAscii(b[i].unicode()))
            return false;
    return true;
}

} // namespace host

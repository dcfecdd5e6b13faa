#pragma once
// Comparison of names with only the letters A-Z folded, as names are compared everywhere
// in the system (Unicode letters keep their case).
#include <QString>

namespace XCore {

int CompareTextAscii(const QString& a, const QString& b);
inline bool SameTextAscii(const QString& a, const QString& b) {
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

} // namespace XCore

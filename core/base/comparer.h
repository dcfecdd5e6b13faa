#pragma once
// Default three-way comparers for the generic lists.
#include <functional>

namespace XCore {

template <typename T> using TXComparer = std::function<int(const T&, const T&)>;

// -1, 0 or 1 by the type's ordering; types with only equality compare as 0 or 1.
template <typename T> int DefaultCompare(const T& a, const T& b) {
    if constexpr (requires { a < b; })
        return a < b ? -1 : (b < a ? 1 : 0);
    else if constexpr (requires { a == b; })
        return a == b ? 0 : 1;
    else
        return 1;
}

} // namespace XCore

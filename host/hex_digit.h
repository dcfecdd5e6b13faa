#pragma once
// The value of one hexadecimal digit, as text formats write them (0-9, a-f, A-F).

namespace host {

// 0-15, or -1 when C is not a hexadecimal digit.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace host

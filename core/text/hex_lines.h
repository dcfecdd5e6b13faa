#pragma once
// Binary values written as text: upper-case hexadecimal, 32 bytes (64 digits) a line,
// lines separated by CR LF.
#include <QByteArray>

namespace XCore {

QByteArray BytesToHexLines(const QByteArray& bytes);
// Two digits a byte, either case; blanks, tabs and line ends between them are skipped.
// False (and Bytes empty) for any other character or an odd number of digits.
bool HexLinesToBytes(const QByteArray& text, QByteArray& bytes);

} // namespace XCore

#pragma once
// "card.ini" beside the program: lines of a name, "=" and a value. A value of "CardMode"
// above 0 keeps the program's data beside it (a program run from a memory card).
#include <QByteArray>

namespace XLoom {

// The value of the text's first line named "CardMode" (A-Z folded, nothing else around the
// name), trimmed, is a whole number above 0.
bool CardModeFromText(const QByteArray& text);

} // namespace XLoom

#pragma once
// Reading numbers from text with a default. Integers take leading blanks, a sign and
// decimal digits, or hexadecimal digits after "$" or "0x"; anything else, or a value out of
// range, gives the default.
#include "core/text/format_settings.h"

#include <QString>

namespace XCore {

int StrToIntDef(const QString& s, int def);
qint64 StrToInt64Def(const QString& s, qint64 def);
// "True" or "False" (A-Z folded, blanks around ignored), or an integer (0 is False);
// anything else gives the default.
bool StrToBoolDef(const QString& s, bool def);
// A decimal number with the given decimal separator (no thousands, optional exponent).
double StrToFloatDef(const QString& s, double def, const TXFormatSettings& settings);
// The general number format: at most Precision significant digits (1..17), no thousands
// separator, the given decimal separator, and trailing zeros left out; fixed notation
// while the number has at most Precision digits before the separator and is at least
// 0.00001, otherwise "d.dddE-n" / "d.dddEn". "NAN", "INF" and "-INF" for the values
// that are not numbers.
QString FloatToStrGeneral(double value, int precision, const TXFormatSettings& settings);

} // namespace XCore

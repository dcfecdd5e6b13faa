#pragma once
// The installer's string routines: safe formatting, positions and macros with or without
// case (A-Z folded), the text between two marks, dotted four-part versions, the text-to-
// Boolean and name-cleaning rules, quoting, separated parts and fields, and rectangles as
// text.
#include "core/text/format_safe.h"

#include <QRect>
#include <QString>
#include <array>

namespace XInstall {

using TXFormatArgs = XCore::TXFormatArgs;

// The formatted text; on any formatting error the format text itself. Never raises.
QString SafeFormat(const QString& format, const TXFormatArgs& args);
inline QString SafeFormat(const QString& format, std::initializer_list<XCore::TXFormatArg> args) {
    return SafeFormat(format, TXFormatArgs(args));
}

// The 1-based position of Sub in Text at or after From (1-based); 0 when absent or either
// is empty.
int PosFromCase(const QString& sub, const QString& text, int from, bool caseSensitive);
// Every occurrence of Macro in Text replaced by Value.
QString ReplaceMacro(const QString& macro, const QString& value, const QString& text,
                     bool caseSensitive);
// The text between the first Opening at or after From and the next Closing; empty when
// either is missing.
QString TextBetweenMarks(const QString& opening, const QString& closing, const QString& text,
                         int from, bool caseSensitive);

using TXVersionParts = std::array<int, 4>;
// Four integers from a dotted four-part version; a missing or non-numeric part is 0.
TXVersionParts ParseVersion(const QString& text);
QString FormatVersion(const TXVersionParts& parts);

// Empty is False; a first letter "T"/"t" True and "F"/"f" False; otherwise True when the
// text is a non-zero integer.
bool TextToBool(const QString& text);
// Trimmed, with every character outside the blank, "!#*-.:_", digits and ASCII letters
// replaced by "_".
QString CleanName(const QString& text);

// Text in Quote characters (a quote inside doubled); an empty text stays empty.
QString QuoteText(const QString& text, QChar quote);
// The reverse for a text that starts with Quote; any other text is returned as it is.
QString DequoteText(const QString& text, QChar quote);
// The part before (after) the first Separator; the whole text (empty) when it is absent.
QString TextBefore(const QString& text, const QString& separator);
QString TextAfter(const QString& text, const QString& separator);
// The Index-th (0-based) field of Text separated by Separator; empty when there is none.
QString FieldOf(const QString& text, const QString& separator, int index);

// "left,top,right,bottom".
QString RectToText(const QRect& rect);
// The rectangle of four comma-separated integers; missing or bad numbers count as 0.
QRect TextToRect(const QString& text);

} // namespace XInstall

#pragma once
// Small texts for progress displays and settings: sizes, durations, Booleans, dimensions,
// and the end-interleaving of stored names.
#include <QString>

namespace XCore {

// "%0.2f KB" of Bytes / 1024 when Bytes is below KBLimit × 1024, else "%0.2f MB" of
// Bytes / 1,048,576, with the current number settings' decimal separator.
QString FormatByteSize(double kbLimit, double bytes);
// "h HourWord m MinuteWord" when Seconds reach an hour (both numbers 0 beyond 24 hours),
// else "m MinuteWord s SecondWord". A negative duration counts as 0.
QString FormatDuration(const QString& hourWord, const QString& minuteWord,
                       const QString& secondWord, qint64 seconds);
// Empty: False; first letter T or t: True, F or f: False; else True for a decimal number
// other than 0.
bool TextToBool(const QString& text);
// "WxH".
QString FormatWxH(int width, int height);
// Append Text's characters to Result in the order first, last, second, second to last, ...;
// UninterleaveEnds undoes it.
void InterleaveEnds(const QString& text, QString& result);
void UninterleaveEnds(const QString& text, QString& result);

} // namespace XCore

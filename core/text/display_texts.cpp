/*
 * Builds short display texts, with FormatSafe printing the decimals and the end_interleave.h
 * templates reordering names, and reads Booleans.
 */
#include "core/text/display_texts.h"

#include "core/text/end_interleave.h"
#include "core/text/format_safe.h"

namespace XCore {

namespace {

// "a A b B"; the words are taken as they are (never as a format).
QString Joined(qint64 a, const QString& wordA, qint64 b, const QString& wordB) {
    return QString::number(a) + u' ' + wordA + u' ' + QString::number(b) + u' ' + wordB;
}

} // namespace

QString FormatByteSize(double kbLimit, double bytes) {
    // A size exactly at the limit is already shown in MB: with KBLimit 1000, 1,024,000 bytes give
    // 0.98 MB.
    if (bytes < kbLimit * 1024)
        return FormatSafe(QStringLiteral("%0.2f KB"), {bytes / 1024});
    return FormatSafe(QStringLiteral("%0.2f MB"), {bytes / 1048576});
}

QString FormatDuration(const QString& hourWord, const QString& minuteWord,
                       const QString& secondWord, qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    qint64 hours = seconds / 3600;
    if (hours > 0) {
        // 3725 seconds leave 125 after the hour, so 2 minutes; the last 5 seconds are dropped.
        qint64 minutes = seconds % 3600 / 60;
        // Up to 24 hours 59 minutes is still shown; 90,000 seconds (25 hours) gives 0 and 0.
        if (hours > 24)
            hours = minutes = 0;
        return Joined(hours, hourWord, minutes, minuteWord);
    }
    return Joined(seconds / 60, minuteWord, seconds % 60, secondWord);
}

bool TextToBool(const QString& text) {
    if (text.isEmpty())
        return false;
    // Only the first letter counts, so "table" is True as well.
    const QChar first = text.front();
    if (first == u'T' || first == u't')
        return true;
    if (first == u'F' || first == u'f')
        return false;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // A text that is not a whole number, or does not fit 64 bits, leaves ok false and reads as
    // False.
    return ok && n != 0;
}

QString FormatWxH(int width, int height) {
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

// What Result already holds is kept: "abcde" adds "aebdc" to it.
void InterleaveEnds(const QString& text, QString& result) {
    AppendInterleavedEnds(text, result);
}

void UninterleaveEnds(const QString& text, QString& result) {
    AppendUninterleavedEnds(text, result);
}

} // namespace XCore

/*
 * Searches, replaces, quotes and converts short texts. ReplaceMacro and TextBetweenMarks rest on
 * PosFromCase and share its 1-based positions, where 0 means not found; the separator routines use
 * Qt's 0-based indexes instead. Formatting, version parsing and dequoting are passed on to XCore.
 */
#include "setup/base/xstring.h"

#include "core/app/versions.h"
#include "core/text/text_replace.h"
#include "host/ascii_case.h"

namespace XInstall {

QString SafeFormat(const QString& format, const TXFormatArgs& args) {
    try {
        return XCore::FormatSafe(format, args);
    } catch (...) {
        return format;
    }
}

namespace {

// Folding changes units one for one and keeps the length, so a position found in the folded copy
// is also right in the original text.
QString Folded(const QString& s, bool caseSensitive) {
    if (caseSensitive)
        return s;
    QString r = s;
    for (QChar& c : r)
        c = QChar(host::UpperAscii(c.unicode()));
    return r;
}

} // namespace

int PosFromCase(const QString& sub, const QString& text, int from, bool caseSensitive) {
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    if (from < 1)
        from = 1;
    if (from > text.size())
        return 0;
    // From 3 starts at index 2, and a hit at index 4 is returned as 5.
    const qsizetype i = Folded(text, caseSensitive).indexOf(Folded(sub, caseSensitive), from - 1);
    return i < 0 ? 0 : int(i) + 1;
}

QString ReplaceMacro(const QString& macro, const QString& value, const QString& text,
                     bool caseSensitive) {
    if (macro.isEmpty())
        return text;
    QString result;
    int from = 1;
    for (;;) {
        const int p = PosFromCase(macro, text, from, caseSensitive);
        if (p == 0)
            break;
        // The search goes on behind the macro in the original text, so a value that itself
        // contains the macro is not expanded again and the loop ends. Replacing "%a" in "x%ay"
        // finds 2, goes on from 4 and then appends "y".
        result += text.mid(from - 1, p - from) + value;
        from = p + int(macro.size());
    }
    return result + text.mid(from - 1);
}

QString TextBetweenMarks(const QString& opening, const QString& closing, const QString& text,
                         int from, bool caseSensitive) {
    const int open = PosFromCase(opening, text, from, caseSensitive);
    if (open == 0)
        return {};
    const int start = open + int(opening.size());
    // Searching starts behind the opening mark, so both marks may be the same. In "[a]" the
    // opening is at 1, start is 2 and close is 3, which leaves the one character "a".
    const int close = PosFromCase(closing, text, start, caseSensitive);
    if (close == 0)
        return {};
    return text.mid(start - 1, close - start);
}

TXVersionParts ParseVersion(const QString& text) {
    const XCore::TXVersionNumber v = XCore::StrToVersion(text);
    return {v.Major, v.Minor, v.Release, v.Build};
}

QString FormatVersion(const TXVersionParts& parts) {
    return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
}

bool TextToBool(const QString& text) {
    if (text.isEmpty())
        return false;
    // Only the first letter counts, so "Test" is True; "yes" is neither case, fails as a number
    // and gives False.
    const char16_t first = host::UpperAscii(text.front().unicode());
    if (first == u'T')
        return true;
    if (first == u'F')
        return false;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n != 0;
}

QString CleanName(const QString& text) {
    QString r = text.trimmed();
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        const bool kept = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
                          (u >= u'a' && u <= u'z') || u == u' ' || u == u'!' || u == u'#' ||
                          u == u'*' || u == u'-' || u == u'.' || u == u':' || u == u'_';
        if (!kept)
            c = u'_';
    }
    return r;
}

QString QuoteText(const QString& text, QChar quote) {
    if (text.isEmpty())
        return text;
    QString r(quote);
    for (QChar c : text) {
        r += c;
        // With a double quote, a"b becomes "a""b".
        if (c == quote)
            r += quote;
    }
    return r + quote;
}

QString DequoteText(const QString& text, QChar quote) {
    return XCore::Dequote(text, quote);
}

QString TextBefore(const QString& text, const QString& separator) {
    const qsizetype i = separator.isEmpty() ? -1 : text.indexOf(separator);
    return i < 0 ? text : text.left(i);
}

QString TextAfter(const QString& text, const QString& separator) {
    const qsizetype i = separator.isEmpty() ? -1 : text.indexOf(separator);
    return i < 0 ? QString() : text.mid(i + separator.size());
}

QString FieldOf(const QString& text, const QString& separator, int index) {
    // With an empty separator the whole text is field 0 and there are no others.
    if (index < 0 || separator.isEmpty())
        return index == 0 ? text : QString();
    return text.split(separator).value(index);
}

QString RectToText(const QRect& rect) {
    // Right and bottom are computed because QRect::right() is one less than left plus width. A
    // rectangle at 10,20 sized 30 by 40 gives "10,20,40,60", which TextToRect reads back
    // unchanged.
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

QRect TextToRect(const QString& text) {
    const QStringList parts = text.split(u',');
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        v[i] = parts.value(i).trimmed().toInt();
    // Right and bottom are exclusive, as the platform's rectangles.
    return QRect(QPoint(v[0], v[1]), QSize(v[2] - v[0], v[3] - v[1]));
}

} // namespace XInstall

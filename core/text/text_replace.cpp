/*
 * Replaces substrings in Unicode and raw byte strings and adds or strips quotes around text. Both
 * multi-pattern routines share one template that builds a new string in a single scan, while
 * quoting doubles inner quotes and dequoting halves them again. Nothing here keeps state between
 * calls.
 */
#include "core/text/text_replace.h"

namespace XCore {

namespace {

// With patterns a, b and replacements b, c, the text ab becomes bc: the new b goes to the result
// and the scan moves on behind the matched a. A pattern without a replacement at its index is
// ignored.
template <typename Text>
Text ReplaceInOnePass(const Text& s, const QList<Text>& patterns, const QList<Text>& replacements) {
    Text result;
    result.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype matched = -1;
        for (qsizetype p = 0; p < patterns.size() && p < replacements.size(); ++p) {
            const Text& pattern = patterns[p];
            // The length test has to come first, since the raw view covers pattern.size()
            // characters of s from position i without copying them.
            if (!pattern.isEmpty() && pattern.size() <= n - i &&
                Text::fromRawData(s.constData() + i, pattern.size()) == pattern) {
                matched = p;
                break;
            }
        }
        if (matched >= 0) {
            result += replacements[matched];
            i += patterns[matched].size();
        } else {
            result += s[i];
            ++i;
        }
    }
    return result;
}

} // namespace

QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText) {
    // Given an empty search text, QString::replace would insert the new text around every
    // character.
    if (oldText.isEmpty())
        return s;
    QString result = s;
    return result.replace(oldText, newText, Qt::CaseSensitive);
}

QString ReplaceMulti(const QString& s, const TXStringArray& patterns,
                     const TXStringArray& replacements) {
    return ReplaceInOnePass<QString>(s, patterns, replacements);
}

QByteArray ReplaceMultiA(const QByteArray& s, const TXRawStringArray& patterns,
                         const TXRawStringArray& replacements) {
    return ReplaceInOnePass<QByteArray>(s, patterns, replacements);
}

QString QuoteIfNeeded(const QString& s, QChar quote) {
    if (s.isEmpty() || s.front() == quote)
        return s;
    QString result(quote);
    for (QChar c : s) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

QString Dequote(const QString& s, QChar quote) {
    if (s.isEmpty() || s.front() != quote)
        return s;
    QString inner;
    qsizetype i = 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                inner += quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        inner += s[i++];
    }
    const bool atEnd = i >= s.size();
    // Text behind a closing quote is dropped, so "abc"xyz gives abc, but "abc with no closing
    // quote comes back unchanged.
    if ((inner.isEmpty() || atEnd) && s.back() != quote)
        return s;
    return inner;
}

QString Parenthesize(const QString& s) {
    return u'(' + s + u')';
}

} // namespace XCore

#pragma once
// Replacing and quoting. ReplaceMulti makes one pass from left to right, so replaced text
// is never scanned again (the XML escaping relies on it).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XCore {

using TXStringArray = QStringList;
using TXRawStringArray = QList<QByteArray>;

// Every occurrence of Old replaced by New, case-sensitive.
QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText);
// At each position the first pattern (in array order) that matches completely there is
// replaced by the replacement of the same index; an empty pattern never matches.
QString ReplaceMulti(const QString& s, const TXStringArray& patterns,
                     const TXStringArray& replacements);
QByteArray ReplaceMultiA(const QByteArray& s, const TXRawStringArray& patterns,
                         const TXRawStringArray& replacements);

// S in Quote with Quote doubled inside, unless S already begins with Quote; empty stays empty.
QString QuoteIfNeeded(const QString& s, QChar quote = u'"');
// The quoted text inside S with doubled quotes made single; S itself when it is not a
// complete quoted text.
QString Dequote(const QString& s, QChar quote = u'"');
QString Parenthesize(const QString& s);

} // namespace XCore

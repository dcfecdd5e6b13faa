/*
 * Finds the address under a text offset and decides which links may be handed to the desktop
 * shell. Detection is wider than opening: ftp and file addresses are found but refused by
 * IsOpenableLink.
 */
#include "appframe/richedit/rich_text_links.h"

#include "host/shell.h"

#include <QRegularExpression>
#include <QUrl>

namespace XLoom {

TXDetectedUrl DetectUrlAt(const QString& text, int offset) {
    // Schemes the control recognises, or a "www." host; the address runs to the next blank
    // or bracket, less trailing punctuation.
    static const QRegularExpression address(
        QStringLiteral(R"((?:\b(?:https?|ftp|mailto|file):|\bwww\.)[^\s<>"(){}\[\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    auto matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString url = match.captured();
        while (!url.isEmpty() && QStringLiteral(".,;:!?'").contains(url.back()))
            url.chop(1);
        const int start = int(match.capturedStart());
        // Taken after the trimming but before a scheme is added, so the range fits the original
        // text: ten characters matched at 6 with a trailing comma give 6 to 15, End excluded.
        const int end = start + int(url.size());
        if (offset >= start && offset < end) {
            if (url.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
                url.prepend(QStringLiteral("http://"));
            return {start, end, url};
        }
        if (start > offset)
            break;
    }
    return {};
}

bool IsOpenableLink(const QString& url) {
    // Strict mode rejects a malformed address where the tolerant mode would repair it.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !parsed.host().isEmpty();
    // A mailto address has no host; its recipient is in the path.
    return scheme == QLatin1String("mailto") && !parsed.path().isEmpty();
}

bool OpenRichTextLink(const QString& url) {
    if (!IsOpenableLink(url))
        return false;
    // Parsed exactly as in the check, so the address opened is the one that was approved.
    return host::ShellOpen(QUrl(url.trimmed(), QUrl::StrictMode).toString(QUrl::FullyEncoded));
}

} // namespace XLoom

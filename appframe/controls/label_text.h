#pragma once
// How a label fits its text into its rectangle: the ellipsis kinds, the shortening of a
// single line (end, word and path ellipsis with "..."), and the word-by-word shortening of
// wrapped text. Every routine ends: each step removes at least one character.
#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace XLoom {

enum TXEllipsis { xepNone, xepPathEllipsis, xepEndEllipsis, xepWordEllipsis };

// The text of the ellipsis.
inline constexpr char16_t kEllipsisText[] = u"...";

// Line shortened to Width: unchanged when it fits; else the longest start of it followed by
// "..." (end), the whole words that fit followed by "..." (word; the end form when not even
// the first word fits), or the start of the folder part, "..." and the last path component
// ("/" or "\" separated; the end form for a text without separator or when the component
// alone is too wide). xepNone returns Line.
QString ElideLine(const QFontMetrics& metrics, const QString& line, int width, TXEllipsis mode);

// Text with every line (split at line breaks) shortened to Width.
QString ElideLines(const QFontMetrics& metrics, const QString& text, int width, TXEllipsis mode);

// The height Text takes when wrapped at Width with the given Qt text flags.
int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width, int flags);

// Wrapped text that does not fit Bounds loses its last words: words are cut from the end
// (at the last blank or tab, else the last character) and "..." is appended until the
// wrapped candidate, measured at the width less that of "...", is no higher than the
// rectangle or than one line. The whole text when it fits; empty when nothing fits.
QString ShortenWrappedText(const QFontMetrics& metrics, const QString& text, const QRect& bounds,
                           int flags);

} // namespace XLoom

/*
 * Shortens label text by measuring candidates with the font metrics. ElideLine returns a line that
 * fits and otherwise hands it to one of the three helpers; the word and path forms fall back to
 * ElideEnd when they cannot keep a whole word or the last component. ShortenWrappedText works by
 * height instead, cutting the text until its wrapped form is low enough.
 */
#include "appframe/controls/label_text.h"

#include <QStringList>

namespace XLoom {

namespace {

const QString& Dots() {
    static const QString dots = QString::fromUtf16(kEllipsisText);
    return dots;
}

bool Fits(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) <= width;
}

// The longest start of Text (length at most Text's) that fits Width together with Before
// and After around it; 0 when none does.
qsizetype LongestFittingStart(const QFontMetrics& metrics, const QString& text,
                              const QString& after, int width) {
    qsizetype low = 0, high = text.size();
    while (low < high) {
        // Rounding up lets the search end: with low 3 and high 4 the middle is 4, while rounding
        // down would give 3 again and again. The search relies on longer starts being wider.
        const qsizetype mid = (low + high + 1) / 2;
        if (Fits(metrics, text.left(mid) + after, width))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

QString ElideEnd(const QFontMetrics& metrics, const QString& line, int width) {
    return line.left(LongestFittingStart(metrics, line, Dots(), width)) + Dots();
}

QString ElideWords(const QFontMetrics& metrics, const QString& line, int width) {
    QString kept = line;
    for (;;) {
        const qsizetype blank = std::max(kept.lastIndexOf(u' '), kept.lastIndexOf(u'\t'));
        // A blank at position 0 has no word before it, so it counts as none. The fallbacks take
        // the full line, not the shortened one, to keep as many characters as fit.
        if (blank <= 0)
            return ElideEnd(metrics, line, width);
        kept.truncate(blank);
        while (kept.endsWith(u' ') || kept.endsWith(u'\t'))
            kept.chop(1);
        if (!kept.isEmpty() && Fits(metrics, kept + Dots(), width))
            return kept + Dots();
        if (kept.isEmpty())
            return ElideEnd(metrics, line, width);
    }
}

QString ElidePath(const QFontMetrics& metrics, const QString& line, int width) {
    const qsizetype separator = std::max(line.lastIndexOf(u'/'), line.lastIndexOf(u'\\'));
    if (separator < 0)
        return ElideEnd(metrics, line, width);
    const QString last = Dots() + line.mid(separator);
    if (!Fits(metrics, last, width))
        return ElideEnd(metrics, line.mid(separator), width);
    const QString folder = line.left(separator);
    // For "C:/docs/old/file.txt" the tail is ".../file.txt"; if six characters of the folder fit
    // before it, the result is "C:/doc.../file.txt". With none, the tail stands alone, already
    // known to fit.
    return folder.left(LongestFittingStart(metrics, folder, last, width)) + last;
}

} // namespace

QString ElideLine(const QFontMetrics& metrics, const QString& line, int width, TXEllipsis mode) {
    // The helpers append the dots without asking whether the line fits as it is, so this test must
    // come before them.
    if (mode == xepNone || Fits(metrics, line, width))
        return line;
    switch (mode) {
    case xepPathEllipsis:
        return ElidePath(metrics, line, width);
    case xepWordEllipsis:
        return ElideWords(metrics, line, width);
    default:
        return ElideEnd(metrics, line, width);
    }
}

QString ElideLines(const QFontMetrics& metrics, const QString& text, int width, TXEllipsis mode) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = ElideLine(metrics, line, width, mode);
    return lines.join(u'\n');
}

int WrappedTextHeight(const QFontMetrics& metrics, const QString& text, int width, int flags) {
    constexpr int kUnbounded = 1 << 20;
    // The caller may subtract the dots from a narrower rectangle and pass a negative width, so at
    // least 1 is used. The tall rectangle leaves the height to the text.
    return metrics
        .boundingRect(QRect(0, 0, std::max(width, 1), kUnbounded), flags | Qt::TextWordWrap, text)
        .height();
}

QString ShortenWrappedText(const QFontMetrics& metrics, const QString& text, const QRect& bounds,
                           int flags) {
    const int width = bounds.width() - metrics.horizontalAdvance(Dots());
    // The height of one line is the floor: a single line is never cut further.
    const int limit = std::max(bounds.height(), metrics.height());
    QString kept = text;
    // The first candidate carries no dots, so text that fits at once comes back unchanged.
    QString candidate = text;
    while (!kept.isEmpty() && WrappedTextHeight(metrics, candidate, width, flags) > limit) {
        const qsizetype blank = std::max(kept.lastIndexOf(u' '), kept.lastIndexOf(u'\t'));
        if (blank >= 0)
            kept.truncate(blank);
        else
            kept.chop(1);
        candidate = kept.isEmpty() ? QString() : kept + Dots();
    }
    return candidate;
}

} // namespace XLoom

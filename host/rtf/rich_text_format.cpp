/*
 * Converts lengths and tab stops between RTF's twips and the document's pixels, and finds the link
 * around a position. TwipTabs undoes BlockTabs only when both get the same indents, and only for
 * the stops that BlockTabs kept.
 */
#include "host/rtf/rich_text_format.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cmath>

namespace host {

int PixelsToTwips(qreal pixels) {
    // One pixel is 15 twips. Rounding to the nearest twip brings whole twips back from fractional
    // pixels: 100 twips are about 6.67 pixels and return as 100.
    return int(std::lround(pixels * kTwipsPerInch / kDocumentPixelsPerInch));
}

QList<QTextOption::Tab> BlockTabs(const QList<QTextOption::Tab>& twipStops, int leftIndentTwips,
                                  int firstIndentTwips) {
    const int origin = leftIndentTwips + firstIndentTwips;
    QList<QTextOption::Tab> tabs;
    for (const QTextOption::Tab& stop : twipStops) {
        // With a left indent of 720 and a first indent of -360 the origin is 360: a stop at 720
        // becomes 360 twips, or 24 pixels, and one at 360 is dropped.
        const int twips = int(std::lround(stop.position));
        if (twips > origin)
            tabs.append(QTextOption::Tab(TwipsToPixels(twips - origin), stop.type, stop.delimiter));
    }
    return tabs;
}

QList<QTextOption::Tab> TwipTabs(const QList<QTextOption::Tab>& blockTabs, int leftIndentTwips,
                                 int firstIndentTwips) {
    const int origin = leftIndentTwips + firstIndentTwips;
    QList<QTextOption::Tab> stops;
    for (const QTextOption::Tab& tab : blockTabs)
        stops.append(
            QTextOption::Tab(PixelsToTwips(tab.position) + origin, tab.type, tab.delimiter));
    return stops;
}

RichLink RichLinkAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return {};
    // The fragments of the block in order; the link is the run of neighbours that share
    // the target of the fragment holding the position.
    struct Piece {
        int start, end;
        QString href;
    };
    QList<Piece> pieces;
    int hit = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const int start = fragment.position();
        const int end = start + fragment.length();
        pieces.append({start, end, format.isAnchor() ? format.anchorHref() : QString()});
        // Ends are exclusive, so a position on the block's separator lies in no fragment and gives
        // no link.
        if (position >= start && position < end)
            hit = int(pieces.size()) - 1;
    }
    if (hit < 0 || pieces[hit].href.isEmpty())
        return {};
    int first = hit, last = hit;
    // A change of format inside a link splits it into fragments; they are joined again as long as
    // they touch.
    while (first > 0 && pieces[first - 1].href == pieces[hit].href &&
           pieces[first - 1].end == pieces[first].start)
        --first;
    while (last + 1 < pieces.size() && pieces[last + 1].href == pieces[hit].href &&
           pieces[last + 1].start == pieces[last].end)
        ++last;
    return {pieces[first].start, pieces[last].end, pieces[hit].href};
}

} // namespace host

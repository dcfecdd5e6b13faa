/*
 * Splits a rich text document into pages at line boundaries and paints them on a printer.
 * LayoutCopy wraps a clone to the page width, FitLines finds how many lines fit below a given top,
 * and DrawTextStretch paints that stretch. PrintRichText repeats the last two, each page starting
 * at the bottom the previous one reached.
 */
#include "appframe/richedit/rich_text_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace XLoom {

namespace {
// Lines are measured in fractions of pixels: a line fits when it ends no further than this
// beyond the height.
constexpr qreal kFitTolerance = 0.01;
} // namespace

// Working on a clone leaves the width and layout of the source document untouched. The width is
// kept at 1 or more because a negative text width turns wrapping off.
std::unique_ptr<QTextDocument> LayoutCopy(const QTextDocument& document, qreal width) {
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDefaultFont(document.defaultFont());
    copy->setDefaultTextOption(document.defaultTextOption());
    copy->setIndentWidth(document.indentWidth());
    copy->setDocumentMargin(0);
    copy->setTextWidth(std::max<qreal>(1, width));
    copy->documentLayout(); // lays the text out
    return copy;
}

TXFittedLines FitLines(const QTextDocument& document, qreal top, qreal height, bool atLeastOne) {
    TXFittedLines fitted;
    fitted.Bottom = top;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        const QRectF box = layout->blockBoundingRect(block);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // A line's y is relative to its block, so the block's top is added to get a document
            // coordinate.
            const qreal lineTop = box.top() + line.y();
            const qreal lineBottom = lineTop + line.height();
            if (lineTop < top - kFitTolerance)
                continue; // drawn on an earlier page
            const bool fits = lineBottom <= top + height + kFitTolerance;
            // With atLeastOne, a first line taller than the page is accepted anyway, or printing
            // could not get past it. For a height of 100 and lines of 30, the fourth would end at
            // 120, so the stretch ends at 90 and the next page starts there.
            if (!fits && !(atLeastOne && !fitted.Any)) {
                fitted.Whole = false;
                return fitted;
            }
            fitted.Any = true;
            fitted.Bottom = lineBottom;
            fitted.EndPosition = block.position() + line.textStart() + line.textLength();
        }
    }
    return fitted;
}

void DrawTextStretch(QPainter& painter, const QTextDocument& document, qreal top, qreal bottom,
                     const QPalette& palette) {
    painter.save();
    painter.translate(0, -top);
    // Set after the translation, so the clip is in document coordinates; it keeps lines beyond the
    // stretch from showing at the page's edges.
    const QRectF clip(0, top, document.textWidth(), bottom - top);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette = palette;
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

int PrintRichText(const QTextDocument& document, QPrinter& printer, const QRect& target,
                  const QPalette& palette) {
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const QRect page =
        target.isEmpty()
            ? QRect(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize())
            : target;
    // The text is laid out at the screen's 96 pixels per inch and drawn scaled to the printer.
    const qreal scale = printer.resolution() / 96.0;
    // The width is divided by the scale that drawing multiplies by: at 600 dots per inch the scale
    // is 6.25, and a page 5000 dots wide is laid out at 800.
    const std::unique_ptr<QTextDocument> copy = LayoutCopy(document, page.width() / scale);
    const qreal pageHeight = page.height() / scale;
    const int length = copy->characterCount() - 1;
    int pages = 0;
    int reached = 0;
    qreal top = 0;
    for (;;) {
        const TXFittedLines fitted = FitLines(*copy, top, pageHeight, true);
        // Beginning the painter already opened the first page, so a new one is asked for only from
        // the second on.
        if (pages > 0)
            printer.newPage();
        painter.save();
        painter.translate(page.topLeft());
        painter.scale(scale, scale);
        DrawTextStretch(painter, *copy, top, fitted.Bottom, palette);
        painter.restore();
        ++pages;
        // Every page moves on by at least one line, so the loop ends.
        if (fitted.Whole || !fitted.Any || fitted.EndPosition >= length ||
            fitted.EndPosition <= reached)
            break;
        // Kept to stop the loop should a later page end no further on than this one.
        reached = fitted.EndPosition;
        top = fitted.Bottom;
    }
    painter.end();
    return pages;
}

} // namespace XLoom

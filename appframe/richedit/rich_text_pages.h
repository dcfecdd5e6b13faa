#pragma once
// Laying rich text out on pages: which whole lines fit in a height, drawing a stretch of the
// laid-out text, and printing it page by page.
#include <QPalette>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace XLoom {

// A copy of Document laid out at Width without a margin, for drawing.
std::unique_ptr<QTextDocument> LayoutCopy(const QTextDocument& document, qreal width);

struct TXFittedLines {
    qreal Bottom = 0;    // the bottom of the last whole line that fits
    int EndPosition = 0; // the position after that line
    bool Whole = true;   // every line from the start fitted
    bool Any = false;    // at least one line fitted
};
// The lines that start at or below Top and end within Height of it. With AtLeastOne the first
// such line counts even when it is taller than Height (a page never stays empty).
TXFittedLines FitLines(const QTextDocument& document, qreal top, qreal height,
                       bool atLeastOne = false);

// Draws the laid-out text from Top to Bottom with the painter's origin at Top's left edge.
void DrawTextStretch(QPainter& painter, const QTextDocument& document, qreal top, qreal bottom,
                     const QPalette& palette);

// Prints a copy of Document in the target rectangle of each page (device pixels; empty: the
// printable page). Returns the number of pages printed; 0 when the printer cannot start.
int PrintRichText(const QTextDocument& document, QPrinter& printer, const QRect& target,
                  const QPalette& palette);

} // namespace XLoom

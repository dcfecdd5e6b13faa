/*
 * Draws capital letters and digits from two built-in tables, one of pixel rows and one of line
 * paths, so no installed font is needed. Both letterings work alike: a lookup folds the character
 * to upper case and returns its table entry or a fallback box, a width function adds up the glyph
 * widths and gaps, and a draw function walks the text with the same steps. Measuring and drawing
 * therefore agree as long as both take their widths and gaps from the same place. Pixel glyphs are
 * written straight into an image, while stroke glyphs are parsed into a painter path each time
 * they are drawn.
 */
#include "resources/skin/label_fonts.h"

#include <QMap>
#include <QPainterPath>
#include <QStringList>

namespace art {

namespace {

// Five rows per glyph, '#' a set pixel; every row of a glyph has its width.
const QMap<QChar, QStringList>& PixelGlyphs() {
    // Built on the first call and kept until the program ends, so the references that PixelGlyph
    // returns stay valid. Keys must be capitals or digits, because the lookup folds its character
    // to upper case first.
    static const QMap<QChar, QStringList> glyphs{
        {u'A', {".#.", "#.#", "###", "#.#", "#.#"}},
        {u'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {u'C', {".##", "#..", "#..", "#..", ".##"}},
        {u'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {u'E', {"###", "#..", "##.", "#..", "###"}},
        {u'F', {"###", "#..", "##.", "#..", "#.."}},
        {u'G', {".##", "#..", "#.#", "#.#", ".##"}},
        {u'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
        {u'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {u'J', {"..#", "..#", "..#", "#.#", ".#."}},
        {u'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
        {u'L', {"#..", "#..", "#..", "#..", "###"}},
        {u'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {u'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
        {u'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {u'P', {"##.", "#.#", "##.", "#..", "#.."}},
        {u'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
        {u'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {u'S', {".##", "#..", ".#.", "..#", "##."}},
        {u'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {u'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {u'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
        {u'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
        {u'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
        {u'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {u'Z', {"###", "..#", ".#.", "#..", "###"}},
        {u'0', {"###", "#.#", "#.#", "#.#", "###"}},
        {u'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {u'2', {"##.", "..#", ".#.", "#..", "###"}},
        {u'3', {"##.", "..#", ".#.", "..#", "##."}},
        {u'4', {"#.#", "#.#", "###", "..#", "..#"}},
        {u'5', {"###", "#..", "##.", "..#", "##."}},
        {u'6', {".##", "#..", "###", "#.#", "###"}},
        {u'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {u'8', {"###", "#.#", "###", "#.#", "###"}},
        {u'9', {"###", "#.#", "###", "..#", "##."}},
    };
    return glyphs;
}

const QStringList& PixelGlyph(QChar c) {
    // A character without an entry, such as a dot or a blank, still takes up room: it gets this
    // closed box, which has the same rows as O and 0.
    static const QStringList unknown{"###", "#.#", "#.#", "#.#", "###"};
    const auto& glyphs = PixelGlyphs();
    const auto it = glyphs.find(c.toUpper());
    return it == glyphs.end() ? unknown : *it;
}

// A stroke glyph: its width on the grid and its lines, in a small path language on a grid
// 6 units high: "M x,y" moves, "L x,y" draws a line, "Q cx,cy x,y" a curve through the
// control point, "E cx,cy,rx,ry" an ellipse, "Z" closes.
struct StrokeGlyph {
    // The advance in grid units, set by hand and not measured from the path. A change to a path
    // that makes the glyph wider needs a new value here too, or the next glyph comes too close.
    double Width;
    const char* Path;
};

const QMap<QChar, StrokeGlyph>& StrokeGlyphs() {
    static const QMap<QChar, StrokeGlyph> glyphs{
        {u'A', {4.0, "M0,6 L2,0 L4,6 M0.65,4.1 L3.35,4.1"}},
        {u'B',
         {3.9, "M0,3 L2.3,3 Q3.6,3 3.6,1.5 Q3.6,0 2.3,0 L0,0 L0,6 L2.5,6 Q3.9,6 3.9,4.5 "
               "Q3.9,3 2.5,3"}},
        {u'C', {3.9, "M3.9,1.1 Q3.3,0 2.1,0 Q0,0 0,3 Q0,6 2.1,6 Q3.3,6 3.9,4.9"}},
        {u'D', {4.0, "M0,0 L0,6 L1.7,6 Q4,6 4,3 Q4,0 1.7,0 Z"}},
        {u'E', {3.5, "M3.5,0 L0,0 L0,6 L3.5,6 M0,3 L3,3"}},
        {u'F', {3.5, "M3.5,0 L0,0 L0,6 M0,3 L3,3"}},
        {u'G', {4.0, "M3.9,1.1 Q3.3,0 2.1,0 Q0,0 0,3 Q0,6 2.1,6 Q4,6 4,3.6 L4,3.3 L2.4,3.3"}},
        {u'H', {4.0, "M0,0 L0,6 M4,0 L4,6 M0,3 L4,3"}},
        {u'I', {2.0, "M0,0 L2,0 M1,0 L1,6 M0,6 L2,6"}},
        {u'J', {3.6, "M3.6,0 L3.6,4.3 Q3.6,6 1.8,6 Q0.3,6 0,4.7"}},
        {u'K', {3.8, "M0,0 L0,6 M3.8,0 L0,3.9 M1.35,2.55 L3.8,6"}},
        {u'L', {3.4, "M0,0 L0,6 L3.4,6"}},
        {u'M', {5.0, "M0,6 L0,0 L2.5,4 L5,0 L5,6"}},
        {u'N', {4.0, "M0,6 L0,0 L4,6 L4,0"}},
        {u'O', {4.2, "E2.1,3,2.1,3"}},
        {u'P', {3.8, "M0,6 L0,0 L2.4,0 Q3.8,0 3.8,1.65 Q3.8,3.3 2.4,3.3 L0,3.3"}},
        {u'Q', {4.3, "E2.1,3,2.1,3 M2.6,4.3 L4.3,6.2"}},
        {u'R', {3.9, "M0,6 L0,0 L2.4,0 Q3.8,0 3.8,1.65 Q3.8,3.3 2.4,3.3 L0,3.3 M2.1,3.3 L3.9,6"}},
        {u'S',
         {3.8, "M3.7,0.9 Q3.1,0 1.9,0 Q0.1,0 0.1,1.55 Q0.1,2.75 1.9,3 Q3.8,3.25 3.8,4.5 "
               "Q3.8,6 1.9,6 Q0.6,6 0,5.05"}},
        {u'T', {4.0, "M0,0 L4,0 M2,0 L2,6"}},
        {u'U', {4.0, "M0,0 L0,4.1 Q0,6 2,6 Q4,6 4,4.1 L4,0"}},
        {u'V', {4.2, "M0,0 L2.1,6 L4.2,0"}},
        {u'W', {5.6, "M0,0 L1.3,6 L2.8,1.6 L4.3,6 L5.6,0"}},
        {u'X', {4.0, "M0,0 L4,6 M4,0 L0,6"}},
        {u'Y', {4.0, "M0,0 L2,3.1 L4,0 M2,3.1 L2,6"}},
        {u'Z', {4.0, "M0,0 L4,0 L0,6 L4,6"}},
        {u'0', {3.8, "E1.9,3,1.9,3"}},
        {u'1', {2.6, "M0,1.3 L1.6,0 L1.6,6"}},
        {u'2', {3.8, "M0.1,1.3 Q0.6,0 1.9,0 Q3.7,0 3.7,1.7 Q3.7,2.8 2.4,3.8 L0,6 L3.8,6"}},
        {u'3',
         {3.8, "M0.1,0.9 Q0.8,0 1.9,0 Q3.6,0 3.6,1.5 Q3.6,2.9 1.6,2.9 Q3.8,2.9 3.8,4.5 "
               "Q3.8,6 1.9,6 Q0.6,6 0,5.1"}},
        {u'4', {4.0, "M2.9,6 L2.9,0 L0,4.2 L4,4.2"}},
        {u'5',
         {3.8, "M3.5,0 L0.5,0 L0.2,2.8 Q0.9,2.35 1.9,2.35 Q3.8,2.35 3.8,4.2 Q3.8,6 1.9,6 "
               "Q0.6,6 0,5.1"}},
        {u'6',
         {3.8, "M3.4,0.6 Q2.8,0 1.9,0 Q0,0 0,3.4 Q0,6 1.9,6 Q3.8,6 3.8,4.1 Q3.8,2.3 1.9,2.3 "
               "Q0.5,2.3 0,3.4"}},
        {u'7', {3.8, "M0,0 L3.8,0 L1.4,6"}},
        {u'8', {3.8, "E1.9,1.5,1.65,1.5 E1.9,4.5,1.9,1.5"}},
        {u'9',
         {3.8, "M0.4,5.4 Q1,6 1.9,6 Q3.8,6 3.8,2.6 Q3.8,0 1.9,0 Q0,0 0,1.9 Q0,3.7 1.9,3.7 "
               "Q3.3,3.7 3.8,2.6"}},
    };
    return glyphs;
}

const StrokeGlyph& GlyphOf(QChar c) {
    static const StrokeGlyph unknown{4.0, "M0,0 L4,0 L4,6 L0,6 Z"};
    const auto& glyphs = StrokeGlyphs();
    const auto it = glyphs.find(c.toUpper());
    return it == glyphs.end() ? unknown : *it;
}

// Grid units between two glyphs.
constexpr double kStrokeSpacing = 1.45;

// Works in two passes: it first gathers each command with its numbers, then replays them on the
// path. The text has to begin with a command letter, since a number is added to the last command,
// and each command must bring as many numbers as its case reads; neither is checked.
QPainterPath ParseGlyph(const char* text) {
    // A command letter is followed by its numbers, separated by commas or blanks.
    QList<std::pair<QChar, QList<double>>> commands;
    for (const QString& word : QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts)) {
        QString numbers = word;
        // A word without a letter continues the command before it. "Q3.3,0 2.1,0" is split into
        // two words, yet becomes one Q with the four numbers 3.3, 0, 2.1 and 0.
        if (word[0].isLetter()) {
            commands.append({word[0], {}});
            numbers = word.mid(1);
        }
        for (const QString& number : numbers.split(u',', Qt::SkipEmptyParts))
            commands.last().second.append(number.toDouble());
    }
    QPainterPath path;
    // A letter that has no case here is dropped without a message, so a new command needs its own
    // case.
    for (const auto& [command, n] : commands)
        switch (command.unicode()) {
        case 'M':
            path.moveTo(n[0], n[1]);
            break;
        case 'L':
            path.lineTo(n[0], n[1]);
            break;
        case 'Q':
            path.quadTo(n[0], n[1], n[2], n[3]);
            break;
        case 'E':
            path.addEllipse(QPointF(n[0], n[1]), n[2], n[3]);
            break;
        case 'Z':
            path.closeSubpath();
            break;
        }
    return path;
}

} // namespace

// Counts each glyph with one blank column after it, then takes off the last blank: "MP" gives 5 +
// 1 + 3 + 1 - 1 = 9. Empty text gives 0, not -1. Reading only the first row is enough because all
// rows of a glyph are equally long.
int PixelTextWidth(const QString& text) {
    int width = 0;
    for (QChar c : text)
        width += int(PixelGlyph(c).first().size()) + 1;
    return width > 0 ? width - 1 : 0;
}

// Sets only the '#' pixels and replaces what was there without blending; the background between
// them stays. Pixels outside the picture are skipped one by one, so text that runs over an edge is
// cut off there.
void DrawPixelText(QImage& picture, int x, int y, const QString& text, const QColor& colour) {
    for (QChar c : text) {
        const QStringList& rows = PixelGlyph(c);
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                if (rows[row][column] == u'#' && picture.rect().contains(x + column, y + row))
                    picture.setPixelColor(x + column, y + row, colour);
        // The same step as in PixelTextWidth; change both together, or centred text will be off.
        x += int(rows.first().size()) + 1;
    }
}

// Adds up grid units and scales at the end. "IT" at height 12 gives 2.0 + 1.45 + 4.0 = 7.45 units,
// times 12 / 6, so 14.9. The thickness of the lines is not included: their ink reaches half a line
// beyond this width on either side.
double StrokeTextWidth(const QString& text, double height) {
    double units = 0;
    for (QChar c : text)
        units += GlyphOf(c).Width + kStrokeSpacing;
    return text.isEmpty() ? 0 : (units - kStrokeSpacing) * height / 6;
}

void DrawStrokeText(QPainter& painter, QPointF topLeft, const QString& text, double height,
                    const QColor& colour, double weight) {
    const double unit = height / 6;
    painter.save();
    painter.translate(topLeft);
    painter.scale(unit, unit);
    // Without this, a brush left by the caller would fill the open curves of letters such as C.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    double x = 0;
    for (QChar c : text) {
        const StrokeGlyph& glyph = GlyphOf(c);
        painter.drawPath(ParseGlyph(glyph.Path).translated(x, 0));
        x += glyph.Width + kStrokeSpacing;
    }
    painter.restore();
}

} // namespace art

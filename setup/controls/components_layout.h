#pragma once
// Where the rows of a components panel stand (lengths designed at 96 dots per inch, scaled by
// Scaled). Rows start 4 pixels down. A title row is its label 4 pixels from the left; the
// next row starts 24 pixels lower. A check row is a square box 8 pixels from the left and a
// word-wrapped label from 4 pixels right of the box to 8 pixels before the right edge, moved
// down to the middle of the box when it is the shorter; the next row starts the label's
// height and 8 pixels lower (the move does not count). The panel is 4 pixels higher than
// where the next row would start.
#include <QList>
#include <QRect>

#include <functional>

namespace XInstall {

struct TXComponentRowPlace {
    QRect Box; // empty for a title row
    QRect Label;
};

struct TXComponentsLayout {
    QList<TXComponentRowPlace> Rows;
    int Height = 0;
};

// Titles tells which rows are titles. LabelHeight gives the height of row Row's label at a
// width (title labels are one line); BoxSide is the side of a check box.
TXComponentsLayout LayoutComponentRows(const QList<bool>& titles, int panelWidth, int boxSide,
                                       const std::function<int(int row, int width)>& labelHeight,
                                       const std::function<int(int)>& scaled);

} // namespace XInstall

#pragma once
// Where the read-error form's controls stand, as a pure function of the sizes its texts
// take: wide enough for the cluster lines, the answers a line's distance below the box's
// caption, each as high as its font asks (the count's answer as high as its edit), OK below
// the box at the right; and where the count's edit stands in the blank of its answer's
// caption. Lengths are screen pixels; the fixed distances are designed at 96 dots per inch.
#include <QRect>
#include <QSize>

#include <array>

namespace XQV {

struct TXClusterErrorSizes {
    int TextWidth = 0;        // the wider of the two cluster lines
    int LineHeight = 0;       // a cluster line's height in its font
    int BoxCaptionHeight = 0; // the box's caption font's height
    int EditHeight = 0;       // the count's edit
    int AnswerHeight = 0;     // one answer
};

struct TXClusterErrorPlaces {
    QSize Client;
    QRect Label1, Label2, Box;
    std::array<QRect, 4> Answers; // in the box: ignore, skip one, skip N, stop
    QRect OK;
};

TXClusterErrorPlaces ArrangeClusterError(const TXClusterErrorSizes& sizes);

// The count's edit in its answer Answer (in the box): over the caption's blank from
// BlankLeft to BlankRight (from the answer's left edge), as high as EditHeight allows inside
// the answer, around the answer's middle, and at least 32 pixels wide.
QRect SkipEditPlace(const QRect& answer, int blankLeft, int blankRight, int editHeight);

} // namespace XQV

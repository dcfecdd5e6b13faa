#pragma once
// Where the action page's options stand, as a pure function of the sizes their words take:
// the explanations in a column right of the widest choice (so no choice is cut), each option
// one below the other, as high as its tallest part, the room left in the box shared out
// evenly below them. Lengths are screen pixels; the fixed distances are designed at 96 dots
// per inch and scaled to the screen.
#include <QList>
#include <QRect>

namespace XQV {

// The columns of the options in a box Width wide, whose choices start at Left and whose
// widest choice is Widest wide: the pictures' column, the explanations' left edge and width,
// and the width of a note below a choice that starts at NoteLeft.
struct TXActionColumns {
    int Picture = 0;
    int TextLeft = 0;
    int TextWidth = 0;
    int NoteWidth = 0;
};
TXActionColumns ActionColumns(int boxWidth, int left, int widest, int noteLeft);

// What one option's parts need: its choice's height, a note's height below it (0: no note),
// its explanation's height at the explanations' width.
struct TXActionOptionSizes {
    int Choice = 0;
    int Note = 0;
    int Text = 0;
};
struct TXActionOptionPlaces {
    QRect Choice, Note, Picture, Text;
};
// The places of the options in a box BoxHeight high, the first option's top at First.
QList<TXActionOptionPlaces> ArrangeActionOptions(const TXActionColumns& columns, int left,
                                                 int noteLeft, int first, int boxHeight,
                                                 const QList<TXActionOptionSizes>& options);

} // namespace XQV

#include "wizard/pages/action_layout.h"

#include "appframe/window/form_metrics.h"

#include <algorithm>

namespace XQV {

using XLoom::Scaled;

namespace {

constexpr int kPictureSize = 32;
// The explanations' column: at least this far in, and this far right of the widest choice.
constexpr int kColumnLeft = 264;
constexpr int kColumnGap = 8;
// From a picture to its explanation, and from the explanations to the box's edge.
constexpr int kPictureToText = 44;
constexpr int kRightGap = 12;
// At least this between an option's last line and the next option.
constexpr int kOptionGap = 12;
// Between a choice and the note below it.
constexpr int kNoteGap = 3;

} // namespace

TXActionColumns ActionColumns(int boxWidth, int left, int widest, int noteLeft) {
    TXActionColumns columns;
    columns.Picture = std::max(Scaled(kColumnLeft), left + widest + Scaled(kColumnGap));
    columns.TextLeft = columns.Picture + Scaled(kPictureToText);
    columns.TextWidth = boxWidth - columns.TextLeft - Scaled(kRightGap);
    columns.NoteWidth = columns.Picture - noteLeft - Scaled(kColumnGap);
    return columns;
}

QList<TXActionOptionPlaces> ArrangeActionOptions(const TXActionColumns& columns, int left,
                                                 int noteLeft, int first, int boxHeight,
                                                 const QList<TXActionOptionSizes>& options) {
    QList<int> heights;
    int used = 0;
    for (const TXActionOptionSizes& option : options) {
        const int choice = option.Choice + (option.Note ? Scaled(kNoteGap) + option.Note : 0);
        heights << std::max({choice, Scaled(kPictureSize), option.Text});
        used += heights.back();
    }
    const int count = std::max(1, int(options.size()));
    const int room = boxHeight - first - Scaled(kRightGap) - used;
    const int gap = std::max(Scaled(kOptionGap), room / count);
    QList<TXActionOptionPlaces> places;
    int top = first;
    for (int i = 0; i < options.size(); ++i) {
        const TXActionOptionSizes& option = options[i];
        TXActionOptionPlaces place;
        place.Choice = QRect(left, top, columns.Picture - left - Scaled(kColumnGap), option.Choice);
        if (option.Note)
            place.Note = QRect(noteLeft, top + option.Choice + Scaled(kNoteGap), columns.NoteWidth,
                               option.Note);
        place.Picture = QRect(columns.Picture, top, Scaled(kPictureSize), Scaled(kPictureSize));
        place.Text = QRect(columns.TextLeft, top, columns.TextWidth, option.Text);
        places << place;
        top += heights[i] + gap;
    }
    return places;
}

} // namespace XQV

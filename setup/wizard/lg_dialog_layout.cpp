/*
 * Stacks the dialog's rows from top to bottom, each place worked out from the one above.
 */
#include "setup/wizard/lg_dialog_layout.h"

#include <algorithm>

namespace XInstall {

TXLgDialogPlaces LanguageDialogPlaces(const TXLgDialogFacts& facts) {
    TXLgDialogPlaces places;
    // QRect's bottom() is the last row inside, hence the + 1: bottoms 49 and 63 with a gap of 8
    // give 72.
    int top = std::max(facts.Question.bottom(), facts.Image.bottom()) + 1 + facts.Gap;
    if (facts.Languages) {
        places.LanguageLabel =
            QRect(facts.Question.left(), top, facts.Question.width(), facts.LabelHeight);
        top += facts.LabelHeight + facts.LabelGap;
        places.LanguageBox =
            QRect(facts.Question.left(), top, facts.Question.width(), facts.BoxHeight);
        top += facts.BoxHeight + facts.Gap;
    }
    places.ButtonsTop = top + facts.Gap;
    places.ClientHeight = places.ButtonsTop + facts.ButtonHeight + facts.Margin;
    return places;
}

} // namespace XInstall

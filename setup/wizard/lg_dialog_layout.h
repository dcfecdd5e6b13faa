#pragma once
// Where the language and start dialogs put their rows: the language label and box (when
// there is more than one language) below the question as it now wraps and below the picture,
// the buttons below them, and the client area's height that ends a margin below the buttons.
#include <QRect>

namespace XInstall {

struct TXLgDialogFacts {
    QRect Image;
    QRect Question; // as wrapped; the language rows take its left and width
    bool Languages = false;
    int LabelHeight = 0;
    int BoxHeight = 0;
    int ButtonHeight = 0;
    int Gap = 0;      // between the rows
    int LabelGap = 0; // between the language label and its box
    int Margin = 0;   // below the buttons
};

struct TXLgDialogPlaces {
    QRect LanguageLabel; // empty without the language rows
    QRect LanguageBox;
    int ButtonsTop = 0;
    int ClientHeight = 0;
};

TXLgDialogPlaces LanguageDialogPlaces(const TXLgDialogFacts& facts);

} // namespace XInstall

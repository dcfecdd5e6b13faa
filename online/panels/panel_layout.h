#pragma once
// Where the news panels go: the item panels of a group in one or more columns below the
// group's title, and the parts of one news entry's panel (picture, text, action controls).
// Lengths are screen pixels; the fixed distances are written for 96 dots per inch and
// scaled to the screen.
#include <QList>
#include <QRect>
#include <QSize>

namespace XLoom {

// Columns, or when 0 as many panels of FirstPanelWidth as ClientWidth holds; at least 1.
int EffectivePanelColumns(int columns, int clientWidth, int firstPanelWidth);

// The places of a group's panels of Sizes below a title of TitleHeight. One column stacks
// them at the left, each ClientWidth wide with FullWidth; several put panel i in column
// i mod Columns and row i div Columns, by its own size.
QList<QRect> ArrangeGroupPanels(const QList<QSize>& sizes, int columns, bool fullWidth,
                                int clientWidth, int titleHeight);
// The height a group needs: the bottom of its last panel, 0 without panels.
int GroupFullHeight(const QList<QRect>& places);

// Where the action controls of a news panel start: below the text column, or below the
// picture and the text.
enum TXTocLinkAlign { talImage, talText };

// The width of a news panel's left column: the picture with a margin on either side (at
// least 120), or a margin of 10 without a picture.
int TocLeftColumnWidth(QSize picture);
// The width the entry's text is rendered at in a panel of PanelWidth.
int TocTextWidth(int panelWidth, QSize picture);

struct TXTocPanelParts {
    int PanelWidth = 0;
    QSize Picture; // empty: no picture shown
    QSize Text;    // the rendered text; empty: no text shown
    QList<int> ControlHeights;
    TXTocLinkAlign LinkAlign = talText;
};

struct TXTocPanelPlaces {
    QRect Picture, Text;
    QList<QRect> Controls;
    int Height = 0;
};

// The places of a news panel's parts: the picture at the top of the left column (centred
// in it beside text, else in the panel), the text to its right, the action controls one
// below the other, as wide as the panel allows; the panel as high as its lowest part.
TXTocPanelPlaces ArrangeTocPanel(const TXTocPanelParts& parts);

} // namespace XLoom

/*
 * Computes row rectangles from top to bottom with one running position and touches no controls.
 * Text is measured through labelHeight, which is called once for a row, with the width that row's
 * label will get.
 */
#include "setup/controls/components_layout.h"

#include <algorithm>

namespace XInstall {

TXComponentsLayout LayoutComponentRows(const QList<bool>& titles, int panelWidth, int boxSide,
                                       const std::function<int(int row, int width)>& labelHeight,
                                       const std::function<int(int)>& scaled) {
    TXComponentsLayout layout;
    int top = scaled(4);
    for (int row = 0; row < titles.size(); ++row) {
        TXComponentRowPlace place;
        if (titles[row]) {
            const int left = scaled(4);
            const int width = std::max(0, panelWidth - left - scaled(8));
            place.Label = QRect(left, top, width, labelHeight(row, width));
            top += scaled(24);
        } else {
            place.Box = QRect(scaled(8), top, boxSide, boxSide);
            // QRect::right() is the last pixel inside, hence the + 1. Unscaled, a box of 17 spans
            // 8 to 24 and the label starts at 29; in a panel 300 wide it gets 263.
            const int left = place.Box.right() + 1 + scaled(4);
            const int width = std::max(0, panelWidth - scaled(8) - left);
            const int height = labelHeight(row, width);
            // A label 13 high beside a box of 17 moves down 2, yet the next row starts 13 + 8 = 21
            // lower.
            const int centring = height < boxSide ? (boxSide - height) / 2 : 0;
            place.Label = QRect(left, top + centring, width, height);
            top += height + scaled(8);
        }
        layout.Rows << place;
    }
    layout.Height = top + scaled(4);
    return layout;
}

} // namespace XInstall

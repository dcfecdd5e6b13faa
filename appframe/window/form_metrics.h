#pragma once
// The sizes, colours and action ids that forms and controls share, in one table, so that no
// form invents its own spacing. Lengths are designed at 96 dots per inch; Scaled brings them
// to the screen through the program's one scale factor (the injectable screen resolution).
#include "core/files/screen_metrics.h"
#include "host/system_colors.h"

#include <QRect>
#include <QSize>

namespace XLoom {

// Lengths at 96 dots per inch.
inline constexpr QSize kButtonSize(75, 23);
// From the edge of a client area to the controls in it.
inline constexpr int kFormMargin = 8;
// Between neighbouring controls, and between the buttons of a row.
inline constexpr int kControlGap = 6;
// A button of a row and the gap after it, as rows are designed.
inline constexpr int kButtonPitch = 75 + kControlGap;
// Between the buttons of a command row once they are arranged to their captions.
inline constexpr int kArrangedButtonGap = 7;
// The margin every control keeps when it aligns with its margins.
inline constexpr int kControlMargin = 3;
// Around the message of a message box and its icon.
inline constexpr int kMessageMargin = 16;
inline constexpr int kMessageIconSize = 32;
inline constexpr int kEditHeight = 21;
// One line of a check box or radio button.
inline constexpr int kCheckHeight = 17;
inline constexpr int kLabelHeight = 16;
inline constexpr int kProgressBarHeight = 16;

// A length, size or rectangle designed at 96 dots per inch, at the screen's resolution.
inline int Scaled(int value) {
    return XCore::ScaleDPI(value);
}
inline QSize Scaled(QSize size) {
    return QSize(Scaled(size.width()), Scaled(size.height()));
}
inline QRect Scaled(const QRect& rect) {
    return QRect(Scaled(rect.left()), Scaled(rect.top()), Scaled(rect.width()),
                 Scaled(rect.height()));
}

// System colours by the platform's index, resolved in a style's palette.
enum TXSystemColorIndex : int {
    kColorWindow = 5,
    kColorWindowFrame = 6,
    kColorWindowText = 8,
    kColorHighlight = 13,
    kColorBtnFace = 15,
    kColorBtnShadow = 16,
    kColorBtnHighlight = 20,
    kColorHotLight = 26,
};
// The colour value that stands for a system colour.
constexpr host::TColor SystemColorValue(TXSystemColorIndex index) {
    return host::TColor(host::SystemColorFlag | index);
}
inline constexpr host::TColor clWindowText = SystemColorValue(kColorWindowText);
inline constexpr host::TColor clHighlight = SystemColorValue(kColorHighlight);
inline constexpr host::TColor clBtnFace = SystemColorValue(kColorBtnFace);
inline constexpr host::TColor clBtnShadow = SystemColorValue(kColorBtnShadow);
inline constexpr host::TColor clBtnHighlight = SystemColorValue(kColorBtnHighlight);
inline constexpr host::TColor clHotLight = SystemColorValue(kColorHotLight);

// Action ids of the requests a form asks its subscribers about.
enum TXFormActionId : int32_t {
    xaFormClose = -21,
    xaFormMove = -22,
    xaFormSize = -23,
    xaFormMaximize = -24,
    xaFormMinimize = -25,
};

} // namespace XLoom

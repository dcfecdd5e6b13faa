#include "wizard/dialogs/cluster_error_layout.h"

#include "appframe/window/form_metrics.h"

#include <algorithm>

namespace XQV {

using namespace XLoom;

namespace {

// At 96 dots per inch: the form's least width, the cluster lines' left edge and top, the
// box's least top, the first answer's least distance below the box's top, the answers'
// least pitch, their inset in the box, and the room below the last answer.
constexpr int kLeastWidth = 320;
constexpr int kTextLeft = 56;
constexpr int kTextTop = kLabelHeight;
constexpr int kLeastBoxTop = 64;
constexpr int kLeastFirstAnswer = 24;
constexpr int kCaptionToAnswer = 14;
constexpr int kLeastPitch = 28;
constexpr int kEditToPitch = 4;
constexpr int kAnswerInset = 12;
constexpr int kBelowAnswers = 9;
constexpr int kLeastEditWidth = 32;

} // namespace

TXClusterErrorPlaces ArrangeClusterError(const TXClusterErrorSizes& sizes) {
    TXClusterErrorPlaces places;
    const int margin = Scaled(kFormMargin), top = Scaled(kTextTop), textLeft = Scaled(kTextLeft);
    const int width = std::max(Scaled(kLeastWidth), textLeft + sizes.TextWidth + margin);
    const int line = std::max(Scaled(kLabelHeight), sizes.LineHeight);
    places.Label1 = QRect(textLeft, top, width - textLeft - margin, line);
    places.Label2 = QRect(textLeft, top + line, width - textLeft - margin, line);
    const int boxTop = std::max(Scaled(kLeastBoxTop), top + 2 * line + top);
    const int first =
        std::max(Scaled(kLeastFirstAnswer), sizes.BoxCaptionHeight + Scaled(kCaptionToAnswer));
    const int editHeight = std::max(sizes.EditHeight, Scaled(kEditHeight));
    const int step = std::max(Scaled(kLeastPitch), editHeight + Scaled(kEditToPitch));
    const int answerHeight = std::max(Scaled(kCheckHeight), sizes.AnswerHeight);
    const int boxHeight = first + 3 * step + answerHeight + Scaled(kBelowAnswers);
    places.Box = QRect(margin, boxTop, width - 2 * margin, boxHeight);
    const int answerLeft = Scaled(kAnswerInset);
    const int answerWidth = width - 2 * margin - 2 * answerLeft;
    int y = first;
    for (size_t i = 0; i < places.Answers.size(); ++i) {
        // The answer holding the count is as high as its edit, around the same middle.
        const int height = i == 2 ? std::max(answerHeight, editHeight) : answerHeight;
        places.Answers[i] = QRect(answerLeft, y - (height - answerHeight) / 2, answerWidth, height);
        y += step;
    }
    const QSize ok = Scaled(kButtonSize);
    places.OK = QRect(QPoint(width - margin - ok.width(), boxTop + boxHeight + margin), ok);
    places.Client = QSize(width, places.OK.bottom() + 1 + margin);
    return places;
}

QRect SkipEditPlace(const QRect& answer, int blankLeft, int blankRight, int editHeight) {
    const int height = std::min(answer.height(), std::max(editHeight, Scaled(kEditHeight)));
    return QRect(answer.x() + blankLeft, answer.y() + (answer.height() - height) / 2,
                 std::max(blankRight - blankLeft, Scaled(kLeastEditWidth)), height);
}

} // namespace XQV

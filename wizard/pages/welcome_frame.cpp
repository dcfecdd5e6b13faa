#include "wizard/pages/welcome_frame.h"

#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/win_form.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/form_metrics.h"
#include "wizard/pages/welcome_texts.h"

namespace XQV {

X_DEFINE_CLASS(TXQVWelcomeFrm)

using namespace XLoom;

namespace {

// clang-format off
constexpr TXPageRow kRows[] = {
    // kind, name, parent, place, align, anchors, caption
    {RowOf<TXGroupBox>, "AboutGroupBox", nullptr, {8, 12, 608, 88}, alTop, akLeft | akTop, wtWelcome},
    {RowOf<TXLabel>, "AboutLabel", "AboutGroupBox", {60, 27, 529, 57}, alNone, akLeft | akTop, wtAbout},
    {RowOf<TXImage>, "AboutImage", "AboutGroupBox", {16, 30, 32, 32}},
    {RowOf<TXImage>, "StartImage", nullptr, {112, 104, 400, 200}, alNone, akLeft | akBottom},
};
// clang-format on

// The words below the box's caption keep this distance from its bottom edge.
constexpr int kLabelBottomGap = 4;
// Where the start picture stands once the page shows.
constexpr int kStartImageTop = 127;

void ShowPicture(TXImage* image, XMedia::TXImageItem* picture) {
    image->SetPosition(ipStretch);
    image->SetResample(true);
    // The page's own ground shows around the picture, whatever the skin paints there.
    image->SetBgColor(Qt::transparent);
    if (picture)
        image->SetImageItem(picture);
}

} // namespace

std::span<const TXPageRow> TXQVWelcomeFrm::Rows() {
    return kRows;
}

void TXQVWelcomeFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    BuildPageRows(this, this, kRows);
    aboutGroupBox_ = RowControl<TXGroupBox>(this, "AboutGroupBox");
    aboutLabel_ = RowControl<TXLabel>(this, "AboutLabel");
    aboutImage_ = RowControl<TXImage>(this, "AboutImage");
    startImage_ = RowControl<TXImage>(this, "StartImage");

    aboutGroupBox_->SetFrameStyle(xfsGroupBox);
    // Fixed before it wraps, so that the empty label keeps its designed width.
    aboutLabel_->SetAutoSize(false);
    aboutLabel_->SetWordWrap(true);
    // The box takes the interface font in bold for its caption; its words keep their own.
    aboutGroupBox_->setFont(UIFont());
    SetChildrenParentFont(aboutGroupBox_, false);
    QFont bold = aboutGroupBox_->font();
    bold.setBold(true);
    aboutGroupBox_->setFont(bold);
    const QRect label = aboutLabel_->geometry();
    aboutLabel_->SetBounds(QRect(
        label.topLeft(),
        QSize(label.width(), aboutGroupBox_->height() - label.top() - Scaled(kLabelBottomGap))));
}

void TXQVWelcomeFrm::AfterConstruction() {
    TXCustomQVFrame::AfterConstruction();
    ShowPicture(startImage_, SkinImage(QStringLiteral("start")));
    ShowPicture(aboutImage_, SkinImage(QStringLiteral("smiley")));
}

void TXQVWelcomeFrm::InitializeLg() {
    if (aboutGroupBox_)
        SetPageRowCaptions(this, kRows);
}

void TXQVWelcomeFrm::DoShow() {
    TXCustomQVFrame::DoShow();
    const QRect start = startImage_->geometry();
    startImage_->SetBounds(QRect(QPoint(start.left(), Scaled(kStartImageTop)), start.size()));
}

} // namespace XQV

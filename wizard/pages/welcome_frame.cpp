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

void ShowPicture(TXImage* image, XMedia::TXImageItem* picture) {
    image->SetPosition(ipStretch);
    image->SetResample(true);
    // The page's own ground shows around the picture, whatever the skin paints there.
    image->SetBgColor(Qt::transparent);
    if (picture)
        image->SetImageItem(picture);
}

} // namespace

void TXQVWelcomeFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // The words fill the box below its caption, 4 pixels above its bottom edge; the start
    // picture keeps its distance from the page's bottom.
    // clang-format off
    aboutGroupBox_ = rows_.Add<TXGroupBox>(this, {"AboutGroupBox", {8, 12, 608, 88}, alTop, akLeft | akTop, wtWelcome});
    aboutLabel_ = rows_.Add<TXLabel>(aboutGroupBox_, {"AboutLabel", {60, 27, 529, 88 - 27 - 4}, alNone, akLeft | akTop, wtAbout});
    aboutImage_ = rows_.Add<TXImage>(aboutGroupBox_, {"AboutImage", {16, 30, 32, 32}});
    startImage_ = rows_.Add<TXImage>(this, {"StartImage", {112, 127, 400, 200}, alNone, akLeft | akBottom});
    // clang-format on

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
}

void TXQVWelcomeFrm::AfterConstruction() {
    TXCustomQVFrame::AfterConstruction();
    ShowPicture(startImage_, SkinImage(QStringLiteral("start")));
    ShowPicture(aboutImage_, SkinImage(QStringLiteral("smiley")));
}

void TXQVWelcomeFrm::InitializeLg() {
    if (aboutGroupBox_)
        rows_.SetCaptions();
}

} // namespace XQV

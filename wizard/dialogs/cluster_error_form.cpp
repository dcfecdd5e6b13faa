/*
 * Builds the controls of the read-error question, fits them to their texts and translates between
 * the checked button and the answer's code. InitializeForm creates the controls at their design
 * places, InitializeLg gives them their captions, and both end by arranging. Arrange measures
 * fonts and captions, has ArrangeClusterError work out the rectangles, applies them and then lets
 * placeSkipEdit lay the count's edit over its caption. The dialog fills the two labels and the
 * count, so it must call Arrange again before showing the form; it reads CheckedChoice when the
 * form ends with OK.
 */
#include "wizard/dialogs/cluster_error_form.h"

#include "appframe/controls/button_painting.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/language.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "recovery/imaging/cluster_error_dialog.h"
#include "wizard/dialogs/cluster_error_layout.h"
#include "wizard/dialogs/cluster_error_texts.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace XQV {

X_DEFINE_CLASS(TXQVClusterErrorFrm)

using namespace XLoom;

// The accessors hand out what the guarded pointers hold: null before InitializeForm has created
// the control, and null again once the control is destroyed.
TXImage* TXQVClusterErrorFrm::ErrorImage() const {
    return errorImage_.data();
}

TXLabel* TXQVClusterErrorFrm::Label1() const {
    return label1_.data();
}

TXLabel* TXQVClusterErrorFrm::Label2() const {
    return label2_.data();
}

TXGroupBox* TXQVClusterErrorFrm::GroupBox1() const {
    return groupBox1_.data();
}

TXRadioButton* TXQVClusterErrorFrm::IgnoreBtn() const {
    return ignoreBtn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::Skip1Btn() const {
    return skip1Btn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::SkipNBtn() const {
    return skipNBtn_.data();
}

TXRadioButton* TXQVClusterErrorFrm::FinishBtn() const {
    return finishBtn_.data();
}

QLineEdit* TXQVClusterErrorFrm::SkipEdit() const {
    return skipEdit_.data();
}

TXButton* TXQVClusterErrorFrm::OKBtn() const {
    return okBtn_.data();
}

void TXQVClusterErrorFrm::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    setWindowTitle(QString());
    TXClientArea* client = ClientArea();
    client->SetDesignSize({320, 237});

    // As designed at 96 dots per inch; Arrange fits the form to its texts.
    // clang-format off
    errorImage_ = rows_.Add<TXImage>(client, {"ErrorImage", {12, 16, kMessageIconSize, kMessageIconSize}});
    label1_ = rows_.Add<TXLabel>(client, {"Label1", {56, 16, 256, kLabelHeight}});
    label2_ = rows_.Add<TXLabel>(client, {"Label2", {56, 32, 256, kLabelHeight}});
    // The four answers and the edit are children of this box, so their rectangles count from its
    // corner, not from the client area's.
    groupBox1_ = rows_.Add<TXGroupBox>(client, {"GroupBox1", {8, 64, 304, 134}, alNone, akLeft | akTop, ctChoose});
    // It gets no caption text here because its caption is put together from two texts in
    // InitializeLg.
    ignoreBtn_ = rows_.Add<TXRadioButton>(groupBox1_, {"IgnoreBtn", {12, 24, 280, kCheckHeight}});
    skip1Btn_ = rows_.Add<TXRadioButton>(groupBox1_, {"Skip1Btn", {12, 52, 280, kCheckHeight}, alNone, akLeft | akTop, ctSkipCluster});
    skipNBtn_ = rows_.Add<TXRadioButton>(groupBox1_, {"SkipNBtn", {12, 80, 280, kCheckHeight}, alNone, akLeft | akTop, ctSkipClusters});
    // The count stands in the blank of its answer's caption, inside the answer's rectangle.
    skipEdit_ = rows_.Add<QLineEdit>(groupBox1_, {"SkipEdit", {76, 78, 81, kEditHeight}});
    finishBtn_ = rows_.Add<TXRadioButton>(groupBox1_, {"FinishBtn", {12, 108, 280, kCheckHeight}, alNone, akLeft | akTop, ctStop});
    // Created last, so Arrange can take this button's presence as the sign that the other controls
    // exist too.
    okBtn_ = rows_.Add<TXButton>(client, {"OKBtn", ButtonAt(237, 206), alNone, akLeft | akTop, ctOK});
    // clang-format on

    errorImage_->SetWantedSize(Scaled(kMessageIconSize));
    errorImage_->SetPosition(ipStretch);
    errorImage_->SetResample(true);
    errorImage_->SetImageCollection(SkinErrorImages());
    // The form's own background shows around the picture, whatever the skin paints there.
    errorImage_->SetBgColor(Qt::transparent);
    // This answer and the count below are starting values; the dialog overwrites both from its own
    // fields before it shows the form.
    ignoreBtn_->SetChecked(true);
    // QLineEdit emits textEdited for typing but not for setText, so filling in the count, here or
    // from the dialog, leaves the checked answer alone.
    skipEdit_->setText(QStringLiteral("10"));
    // Typing a count chooses skipping that many clusters.
    ConnectGuarded(skipEdit_.data(), &QLineEdit::textEdited, skipNBtn_,
                   [this] { skipNBtn_->SetChecked(true); });
    // The dialog takes the checked answer only for result 1; another nonzero result, as from a
    // closed question, means stop.
    okBtn_->SetModalResult(1);
    okBtn_->SetDefault(true);
    Arrange();
    rows_.SetTabOrder();
}

void TXQVClusterErrorFrm::InitializeLg() {
    // Without the box there are no controls yet to caption.
    if (!groupBox1_)
        return;
    rows_.SetCaptions();
    ignoreBtn_->SetCaption(LgText(ctIgnoreAll) + QStringLiteral(" (") + LgText(ctRecommended) +
                           QLatin1Char(')'));
    // New captions can change the answers' heights and move the blank that the edit stands in.
    Arrange();
}

void TXQVClusterErrorFrm::Arrange() {
    if (!okBtn_)
        return;
    const QFontMetrics labelMetrics(label1_->font());
    TXClusterErrorSizes sizes;
    // The wider cluster line decides the form's width. At 96 dots per inch a line of 300 pixels
    // needs 56 + 300 plus the margin, which is more than the least width of 320, so the form
    // grows.
    sizes.TextWidth = std::max(labelMetrics.horizontalAdvance(label1_->Caption()),
                               labelMetrics.horizontalAdvance(label2_->Caption()));
    sizes.LineHeight = labelMetrics.height();
    sizes.BoxCaptionHeight = QFontMetrics(groupBox1_->font()).height();
    sizes.EditHeight = skipEdit_->sizeHint().height();
    sizes.AnswerHeight = ignoreBtn_->sizeHint().height();
    const TXClusterErrorPlaces places = ArrangeClusterError(sizes);
    label1_->SetBounds(places.Label1);
    label2_->SetBounds(places.Label2);
    groupBox1_->SetBounds(places.Box);
    // The order must match places.Answers: ignore, skip one, skip N, stop. The layout makes the
    // answer at index 2 as high as the edit, so that place has to go to the skip-N button.
    TXRadioButton* const answers[] = {ignoreBtn_, skip1Btn_, skipNBtn_, finishBtn_};
    for (size_t i = 0; i < places.Answers.size(); ++i)
        answers[i]->SetBounds(places.Answers[i]);
    okBtn_->SetBounds(places.OK);
    ClientArea()->SetAreaSize(places.Client);
    // Comes after the loop because it reads the bounds and size that the skip-N button has just
    // been given.
    placeSkipEdit();
}

void TXQVClusterErrorFrm::placeSkipEdit() {
    if (!skipNBtn_ || !skipEdit_)
        return;
    // The blank is the first run of two or more spaces; the edit keeps one space's distance
    // from the words on either side of it.
    const QString caption = skipNBtn_->Caption();
    const int start = caption.indexOf(QStringLiteral("  "));
    // A caption without such a run offers no blank, so the edit stays where it was.
    if (start < 0)
        return;
    // Ends one past the last space of the run. For "Skip", six spaces and "clusters", start is 4
    // and end is 10; with one space kept free on each side, the edit covers the width of the
    // middle four, or the least width of SkipEditPlace if that is more.
    int end = start;
    while (end < caption.size() && caption[end] == QLatin1Char(' '))
        ++end;
    const QFontMetrics metrics(skipNBtn_->font());
    // The caption starts to the right of the button's mark, so the text widths are added to this
    // offset. The sums count from the button's left edge, and SkipEditPlace adds the button's own
    // position in the box.
    const int textLeft = CheckCaptionRect(metrics, caption, skipNBtn_->size(), false, false).left();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    skipEdit_->SetBounds(SkipEditPlace(
        skipNBtn_->Bounds(), textLeft + metrics.horizontalAdvance(caption.left(start)) + space,
        textLeft + metrics.horizontalAdvance(caption.left(end)) - space,
        skipEdit_->sizeHint().height()));
    // The edit overlaps the skip-N button, its sibling in the box, and has to lie above it to be
    // seen and clicked.
    skipEdit_->raise();
}

// Ignore all is also the result when no button is checked or the buttons do not exist.
uint8_t TXQVClusterErrorFrm::CheckedChoice() const {
    if (skip1Btn_ && skip1Btn_->Checked())
        return cecSkipCluster;
    if (skipNBtn_ && skipNBtn_->Checked())
        return cecSkipClusters;
    if (finishBtn_ && finishBtn_->Checked())
        return cecStop;
    return cecIgnoreAll;
}

// Needs the controls to exist, since the chosen button is used without a null test; the dialog
// calls it on the form it is about to show.
void TXQVClusterErrorFrm::CheckChoice(uint8_t choice) {
    TXRadioButton* button = choice == cecSkipCluster    ? skip1Btn_.data()
                            : choice == cecSkipClusters ? skipNBtn_.data()
                            : choice == cecStop         ? finishBtn_.data()
                                                        : ignoreBtn_.data();
    button->SetChecked(true);
    // The keyboard starts at the answer given last.
    button->setFocus();
}

} // namespace XQV

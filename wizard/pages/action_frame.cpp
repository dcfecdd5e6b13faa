/*
 * Builds the page on which the user picks one of three ways to start a recovery and tells the
 * subscribers which one it is. InitializeFrame makes the controls at their designed places.
 * arrange() then measures the captions and texts, has ActionColumns and ArrangeActionOptions work
 * out the places, and sets them on the controls; it runs again when the language is set, the page
 * is shown or the frame is resized. Both a click and UpdateData lead to NotifySelectedAction,
 * which reads the radio buttons afresh, so the buttons themselves are the only record of the
 * choice.
 */
#include "wizard/pages/action_frame.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "recovery/engine/data_gear.h"
#include "recovery/files/recovery_messages.h"
#include "wizard/pages/action_layout.h"

#include <QFontMetrics>

#include <algorithm>

namespace XQV {

X_DEFINE_CLASS(TXQVActionFrm)

using namespace XLoom;

namespace {

// The page's captions are its own and are not translated.
const char* const kRecoverDisk = "Restore photos directly from memory card";
const char* const kCreateDiskImage = "Create memory card image file";
const char* const kRecoverDiskImage = "Parse existing memory card image file";
const char* const kDamagedCards = "(for damaged or very large cards)";
const char* const kRecoverDiskWords =
    "This is the default option that should be sufficient in most cases. If you are unsure "
    "what to do, simply use this option.";
const char* const kCreateDiskImageWords =
    "You can select this option if you think your card is damaged or access to the card is "
    "slow (if you are using older USB or slow card reader). This will create memory card "
    "image file (*.bin). To actually recover images you will later have to \"Parse memory "
    "card image file\" (see below).";
const char* const kRecoverDiskImageWords =
    "If you already created memory card image file (*.bin) use this option to extract images "
    "from this file.";

// In design pixels, scaled when used. action_layout.cpp has its own 32 for the pictures' bounds,
// so the two must change together.
constexpr int kInfoImageSize = 32;

// The height Label's words take at Width.
int TextHeight(const TXLabel* label, int width) {
    // The rectangle is far higher than the words need, so only the width decides where lines
    // break. The label's current font is used: a font set later makes the result stale.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, 0x10000), Qt::TextWordWrap, label->Caption())
        .height();
}

} // namespace

void TXQVActionFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // The page as designed; arrange() then fits the options to their words.
    // clang-format off
    selectActionGroupBox_ = rows_.Add<TXGroupBox>(this, {"SelectActionGroupBox", {8, 12, 608, 336}, alClient, akLeft | akTop, "Select Action"});
    recoverDiskBtn_ = rows_.Add<TXRadioButton>(selectActionGroupBox_, {"RecoverDiskBtn", {12, 28, 249, kCheckHeight}, alNone, akLeft | akTop, kRecoverDisk});
    createDiskImageBtn_ = rows_.Add<TXRadioButton>(selectActionGroupBox_, {"CreateDiskImageBtn", {12, 136, 249, kCheckHeight}, alNone, akLeft | akTop, kCreateDiskImage});
    recoverDiskImageBtn_ = rows_.Add<TXRadioButton>(selectActionGroupBox_, {"RecoverDiskImageBtn", {12, 252, 249, kCheckHeight}, alNone, akLeft | akTop, kRecoverDiskImage});
    label4_ = rows_.Add<TXLabel>(selectActionGroupBox_, {"Label4", {28, 156, 233, kLabelHeight}, alNone, akLeft | akTop, kDamagedCards});
    info1Image_ = rows_.Add<TXImage>(selectActionGroupBox_, {"Info1Image", {264, 28, kInfoImageSize, kInfoImageSize}});
    label1_ = rows_.Add<TXLabel>(selectActionGroupBox_, {"Label1", {308, 28, 274, 81}, alNone, akLeft | akTop, kRecoverDiskWords});
    info2Image_ = rows_.Add<TXImage>(selectActionGroupBox_, {"Info2Image", {264, 136, kInfoImageSize, kInfoImageSize}});
    label2_ = rows_.Add<TXLabel>(selectActionGroupBox_, {"Label2", {308, 136, 283, 97}, alNone, akLeft | akTop, kCreateDiskImageWords});
    info3Image_ = rows_.Add<TXImage>(selectActionGroupBox_, {"Info3Image", {264, 252, kInfoImageSize, kInfoImageSize}});
    label3_ = rows_.Add<TXLabel>(selectActionGroupBox_, {"Label3", {308, 252, 281, 65}, alNone, akLeft | akTop, kRecoverDiskImageWords});
    // clang-format on
    rows_.SetTabOrder();

    // TextHeight measures wrapped words, so the labels have to wrap too or the measured heights
    // would not fit them.
    for (TXLabel* label : {label1_.data(), label2_.data(), label3_.data(), label4_.data()})
        label->SetWordWrap(true);
    // Chosen before the clicks are connected, and Qt emits clicked for a click, not for a change
    // made in code, so this default announces nothing.
    recoverDiskBtn_->SetChecked(true);
    for (TXRadioButton* button :
         {recoverDiskBtn_.data(), createDiskImageBtn_.data(), recoverDiskImageBtn_.data()})
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this] { ActionBtnClick(); });
}

// Does nothing until the controls exist. New captions can change the widest choice and the texts'
// heights, so the options are arranged again after them.
void TXQVActionFrm::InitializeLg() {
    if (!recoverDiskBtn_)
        return;
    rows_.SetCaptions();
    arrange();
}

// Index runs from 0 to kOptionCount - 1 in the order shown from top to bottom; whatever is not 0
// or 1 gives the last option. Only the second option has a note, so callers must check Note for
// nullptr.
TXQVActionFrm::TXOption TXQVActionFrm::option(int index) const {
    switch (index) {
    case 0:
        return {recoverDiskBtn_, nullptr, info1Image_, label1_};
    case 1:
        return {createDiskImageBtn_, label4_, info2Image_, label2_};
    default:
        return {recoverDiskImageBtn_, nullptr, info3Image_, label3_};
    }
}

// Can be repeated without drift: the first choice's left and top and the note's left are read from
// the controls and come back unchanged in the new places.
void TXQVActionFrm::arrange() {
    const QRect first = recoverDiskBtn_->Bounds();
    int widest = 0;
    for (int i = 0; i < kOptionCount; ++i)
        widest = std::max(widest, option(i).Choice->sizeHint().width());
    const int noteLeft = label4_->Bounds().left();
    // The widths come first because the heights below depend on them. At 96 dots per inch, with a
    // box 608 wide, choices at 12, the widest 249 and the note at 28, the pictures stand at
    // max(264, 12 + 249 + 8) = 269, the texts at 313 with width 283, and the note is 233 wide.
    const TXActionColumns columns =
        ActionColumns(selectActionGroupBox_->width(), first.left(), widest, noteLeft);
    QList<TXActionOptionSizes> sizes;
    for (int i = 0; i < kOptionCount; ++i) {
        const TXOption o = option(i);
        sizes << TXActionOptionSizes{std::max(Scaled(kCheckHeight), o.Choice->sizeHint().height()),
                                     o.Note ? TextHeight(o.Note, columns.NoteWidth) : 0,
                                     TextHeight(o.Text, columns.TextWidth)};
    }
    // With a box 336 high, the first top at 28 and options 81, 97 and 65 high, 336 - 28 - 12 - 243
    // = 53 is left; a third of it, 17, goes below each option, giving the tops 28, 126 and 240.
    // The gap does not fall below 12, even when the words then need more than the box.
    const QList<TXActionOptionPlaces> places = ArrangeActionOptions(
        columns, first.left(), noteLeft, first.top(), selectActionGroupBox_->height(), sizes);
    for (int i = 0; i < kOptionCount; ++i) {
        const TXOption o = option(i);
        o.Choice->SetBounds(places[i].Choice);
        if (o.Note)
            o.Note->SetBounds(places[i].Note);
        o.Picture->SetBounds(places[i].Picture);
        o.Text->SetBounds(places[i].Text);
    }
}

void TXQVActionFrm::DoShow() {
    TXCustomQVFrame::DoShow();
    // The bold font has to be set before arrange(), since bold words run wider and may wrap onto
    // more lines.
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    arrange();
    for (TXImage* image : {info1Image_.data(), info2Image_.data(), info3Image_.data()}) {
        image->SetWantedSize(Scaled(kInfoImageSize));
        image->SetBgColor(Qt::transparent);
        image->SetImageCollection(SkinInfoImages());
    }
}

void TXQVActionFrm::DoResize() {
    // The page is arranged when it is shown, before the window's layout gives it its size:
    // without this the first visit kept the words wrapped for the designed width.
    if (recoverDiskBtn_)
        arrange();
}

// Falls back to the disk when neither of the other two buttons is checked.
uint8_t TXQVActionFrm::SelectedAction() const {
    if (createDiskImageBtn_->Checked())
        return qvSourceMakeImage;
    if (recoverDiskImageBtn_->Checked())
        return qvSourceImageFile;
    return qvSourceDisk;
}

void TXQVActionFrm::NotifySelectedAction() {
    Deliver(host::Construct<TXQVSelectedActionAspect>(SelectedAction()));
}

// The notification's content is not looked at: whatever it is, the answer is the current choice.
void TXQVActionFrm::UpdateData(XCore::IXNotification*) {
    NotifySelectedAction();
}

void TXQVActionFrm::ActionBtnClick() {
    NotifySelectedAction();
}

} // namespace XQV

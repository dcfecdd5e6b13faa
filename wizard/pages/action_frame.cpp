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

#include <QFontMetrics>

#include <algorithm>
#include <iterator>

namespace XQV {

X_DEFINE_CLASS(TXQVActionFrm)

using namespace XLoom;

namespace {

constexpr const char* kGroup = "SelectActionGroupBox";

// The page's captions are its own and are not translated.
// clang-format off
constexpr TXPageRow kRows[] = {
    // kind, name, parent, place, align, anchors, caption
    {RowOf<TXGroupBox>, kGroup, nullptr, {8, 12, 608, 336}, alClient, akLeft | akTop, 0, "Select Action"},
    {RowOf<TXRadioButton>, "RecoverDiskBtn", kGroup, {12, 28, 249, 17}, alNone, akLeft | akTop, 0,
     "Restore photos directly from memory card"},
    {RowOf<TXRadioButton>, "CreateDiskImageBtn", kGroup, {12, 136, 249, 17}, alNone, akLeft | akTop, 0,
     "Create memory card image file"},
    {RowOf<TXRadioButton>, "RecoverDiskImageBtn", kGroup, {12, 252, 249, 17}, alNone, akLeft | akTop, 0,
     "Parse existing memory card image file"},
    {RowOf<TXLabel>, "Label4", kGroup, {28, 156, 233, 16}, alNone, akLeft | akTop, 0,
     "(for damaged or very large cards)"},
    {RowOf<TXImage>, "Info1Image", kGroup, {264, 28, 32, 32}},
    {RowOf<TXLabel>, "Label1", kGroup, {308, 28, 274, 81}, alNone, akLeft | akTop, 0,
     "This is the default option that should be sufficient in most cases. If you are unsure "
     "what to do, simply use this option."},
    {RowOf<TXImage>, "Info2Image", kGroup, {264, 136, 32, 32}},
    {RowOf<TXLabel>, "Label2", kGroup, {308, 136, 283, 97}, alNone, akLeft | akTop, 0,
     "You can select this option if you think your card is damaged or access to the card is "
     "slow (if you are using older USB or slow card reader). This will create memory card "
     "image file (*.bin). To actually recover images you will later have to \"Parse memory "
     "card image file\" (see below)."},
    {RowOf<TXImage>, "Info3Image", kGroup, {264, 252, 32, 32}},
    {RowOf<TXLabel>, "Label3", kGroup, {308, 252, 281, 65}, alNone, akLeft | akTop, 0,
     "If you already created memory card image file (*.bin) use this option to extract images "
     "from this file."},
};
// clang-format on

constexpr int kInfoImageSize = 32;
// The explanations' column: at least this far in, and this far right of the widest choice.
constexpr int kColumnLeft = 264;
constexpr int kColumnGap = 8;
// From a picture to its explanation, and from the explanations to the box's edge.
constexpr int kPictureToText = 44;
constexpr int kRightGap = 12;
// At least this between an option's last line and the next option.
constexpr int kOptionGap = 12;

struct TXOption {
    const char* Button;
    const char* Image;
    const char* Label;
    const char* Note; // a line below the choice, or nullptr
};
constexpr TXOption kOptions[] = {
    {"RecoverDiskBtn", "Info1Image", "Label1", nullptr},
    {"CreateDiskImageBtn", "Info2Image", "Label2", "Label4"},
    {"RecoverDiskImageBtn", "Info3Image", "Label3", nullptr},
};

// The height Label's words take at Width.
int TextHeight(const TXLabel* label, int width) {
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, width, 0x10000), Qt::TextWordWrap, label->Caption())
        .height();
}

} // namespace

std::span<const TXPageRow> TXQVActionFrm::Rows() {
    return kRows;
}

void TXQVActionFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    BuildPageRows(this, this, kRows);
    recoverDiskBtn_ = RowControl<TXRadioButton>(this, "RecoverDiskBtn");
    createDiskImageBtn_ = RowControl<TXRadioButton>(this, "CreateDiskImageBtn");
    recoverDiskImageBtn_ = RowControl<TXRadioButton>(this, "RecoverDiskImageBtn");
    label1_ = RowControl<TXLabel>(this, "Label1");
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        RowControl<TXLabel>(this, name)->SetWordWrap(true);
    recoverDiskBtn_->SetChecked(true);
    for (TXRadioButton* button :
         {recoverDiskBtn_.data(), createDiskImageBtn_.data(), recoverDiskImageBtn_.data()})
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this] { ActionBtnClick(); });
}

void TXQVActionFrm::InitializeLg() {
    if (!recoverDiskBtn_)
        return;
    SetPageRowCaptions(this, kRows);
    arrange();
}

void TXQVActionFrm::arrange() {
    const QRect designed[] = {kRows[1].Place, kRows[2].Place, kRows[3].Place};
    int widest = 0;
    for (const TXOption& option : kOptions)
        widest =
            std::max(widest, RowControl<TXRadioButton>(this, option.Button)->sizeHint().width());
    const int left = Scaled(designed[0].left());
    const int column = std::max(Scaled(kColumnLeft), left + widest + Scaled(kColumnGap));
    const int textLeft = column + Scaled(kPictureToText);
    const auto* box = RowControl<TXGroupBox>(this, kGroup);
    const int textWidth = box->width() - textLeft - Scaled(kRightGap);
    const QRect notePlace = Scaled(kRows[4].Place);
    const int noteWidth = column - notePlace.left() - Scaled(kColumnGap);

    // Each option's height: its choice (with the note below it), its picture, its words.
    struct TXBlock {
        int ButtonHeight, NoteHeight, LabelHeight, Height;
    };
    TXBlock blocks[std::size(kOptions)];
    int used = 0;
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        const TXOption& option = kOptions[i];
        TXBlock& block = blocks[i];
        block.ButtonHeight =
            std::max(Scaled(designed[i].height()),
                     RowControl<TXRadioButton>(this, option.Button)->sizeHint().height());
        block.NoteHeight =
            option.Note ? TextHeight(RowControl<TXLabel>(this, option.Note), noteWidth) : 0;
        block.LabelHeight = TextHeight(RowControl<TXLabel>(this, option.Label), textWidth);
        const int choice = block.ButtonHeight + (option.Note ? Scaled(3) + block.NoteHeight : 0);
        block.Height = std::max({choice, Scaled(kInfoImageSize), block.LabelHeight});
        used += block.Height;
    }
    // The room left in the box is shared out evenly below each option, so the options stand
    // at even distances however long their words are.
    const int first = Scaled(designed[0].top());
    const int room = box->height() - first - Scaled(kRightGap) - used;
    const int gap = std::max(Scaled(kOptionGap), room / int(std::size(kOptions)));
    int top = first;
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        const TXOption& option = kOptions[i];
        const TXBlock& block = blocks[i];
        RowControl<TXRadioButton>(this, option.Button)
            ->SetBounds(QRect(left, top, column - left - Scaled(kColumnGap), block.ButtonHeight));
        if (option.Note)
            RowControl<TXLabel>(this, option.Note)
                ->SetBounds(QRect(notePlace.left(), top + block.ButtonHeight + Scaled(3), noteWidth,
                                  block.NoteHeight));
        RowControl<TXImage>(this, option.Image)
            ->SetBounds(QRect(column, top, Scaled(kInfoImageSize), Scaled(kInfoImageSize)));
        RowControl<TXLabel>(this, option.Label)
            ->SetBounds(QRect(textLeft, top, textWidth, block.LabelHeight));
        top += block.Height + gap;
    }
}

void TXQVActionFrm::DoShow() {
    TXCustomQVFrame::DoShow();
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    arrange();
    for (const char* name : {"Info1Image", "Info2Image", "Info3Image"}) {
        auto* image = RowControl<TXImage>(this, name);
        image->SetWantedSize(Scaled(kInfoImageSize));
        image->SetBgColor(Qt::transparent);
        image->SetImageCollection(SkinInfoImages());
    }
}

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

void TXQVActionFrm::UpdateData(XCore::IXNotification*) {
    NotifySelectedAction();
}

void TXQVActionFrm::ActionBtnClick() {
    NotifySelectedAction();
}

} // namespace XQV

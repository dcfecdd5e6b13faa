#include "wizard/pages/file_types_frame.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/lists/list_view.h"
#include "appframe/window/event_path.h"
#include "core/settings/property_paths.h"
#include "core/text/text_convert.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_types.h"

namespace XQV {

X_DEFINE_CLASS(TXQVFileTypesFrm)

using namespace XLoom;

namespace {

constexpr const char* kGroup = "FileTypesGroupBox";

// The page's captions are its own and are not translated.
// clang-format off
constexpr TXPageRow kRows[] = {
    // kind, name, parent, place, align, anchors, caption
    {RowOf<TXGroupBox>, kGroup, nullptr, {8, 12, 608, 336}, alClient, akLeft | akTop, 0, "Select File Types"},
    {RowOf<TXCheckBox>, "ImagesChk", kGroup, {12, 28, 180, 17}, alNone, akLeft | akTop, 0, "Image file types"},
    {RowOf<TXCheckBox>, "VideoChk", kGroup, {209, 28, 180, 17}, alNone, akLeft | akTop, 0, "Video file types"},
    {RowOf<TXCheckBox>, "AudioChk", kGroup, {406, 28, 180, 17}, alNone, akLeft | akTop, 0, "Audio file types"},
    {RowOf<TXListView>, "ImageTypesView", kGroup, {12, 51, 190, 274}},
    {RowOf<TXListView>, "VideoTypesView", kGroup, {209, 51, 190, 274}},
    {RowOf<TXListView>, "AudioTypesView", kGroup, {406, 51, 190, 274}},
};
// clang-format on

// How many extensions of each kind, from the start of its table, are the common ones.
constexpr int kCommonImages = 10;
constexpr int kCommonVideo = 4;
constexpr int kCommonAudio = 2;
constexpr int kCheckLine = 16;

template <size_t N>
void FillTypes(TXListView* view, const std::array<const char*, N>& extensions, int common) {
    view->SetViewStyle(TXViewStyle::vsSmallIcon);
    // The lists show no pictures: each extension follows its check box.
    view->SetSmallImages(TXImageList{QSize(0, kCheckLine), {}});
    view->SetCheckboxes(true);
    view->SetColumnSort(false);
    view->SetGroupView(true);
    view->AddGroup(TXQVFileTypesFrm::CommonGroup, QStringLiteral("Common"));
    view->AddGroup(TXQVFileTypesFrm::OtherGroup, QStringLiteral("Other"));
    view->Items()->BeginUpdate();
    for (size_t i = 0; i < N; ++i)
        view->AddItem(QString::fromLatin1(extensions[i]), int(i) < common
                                                              ? TXQVFileTypesFrm::CommonGroup
                                                              : TXQVFileTypesFrm::OtherGroup);
    view->Items()->EndUpdate();
}

// The settings' switch of an extension: ".jpg" is "_jpg".
QString SwitchName(const QString& extension) {
    return QString(extension).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Calls Step with each list and each of its items (in the extension tables' order).
template <typename F> void ForEachType(const std::array<TXListView*, 3>& views, F step) {
    for (TXListView* view : views)
        for (int i = 0; i < view->Items()->Count(); ++i)
            step(*view->Items()->Item(i));
}

} // namespace

std::span<const TXPageRow> TXQVFileTypesFrm::Rows() {
    return kRows;
}

void TXQVFileTypesFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    BuildPageRows(this, this, kRows);
    imagesChk_ = RowControl<TXCheckBox>(this, "ImagesChk");
    videoChk_ = RowControl<TXCheckBox>(this, "VideoChk");
    audioChk_ = RowControl<TXCheckBox>(this, "AudioChk");
    imageTypesView_ = RowControl<TXListView>(this, "ImageTypesView");
    videoTypesView_ = RowControl<TXListView>(this, "VideoTypesView");
    audioTypesView_ = RowControl<TXListView>(this, "AudioTypesView");
    FillTypes(imageTypesView_, PictureExtensions, kCommonImages);
    FillTypes(videoTypesView_, VideoExtensions, kCommonVideo);
    FillTypes(audioTypesView_, AudioExtensions, kCommonAudio);
    for (auto [kindBox, typesView] : {std::pair{imagesChk_.data(), imageTypesView_.data()},
                                      std::pair{videoChk_.data(), videoTypesView_.data()},
                                      std::pair{audioChk_.data(), audioTypesView_.data()}}) {
        // Lambdas capture plain variables: not every compiler the project builds with lets
        // them capture a structured binding.
        XLoom::TXCheckBox* kind = kindBox;
        XLoom::TXListView* view = typesView;
        kind->setTristate(true);
        view->OnItemChecked = [kind, view](XLoom::TXListItem*) { showKind(kind, view); };
        ConnectGuarded(kind, &QAbstractButton::clicked, this,
                       [kind, view] { kindClicked(kind, view); });
    }
}

void TXQVFileTypesFrm::kindClicked(XLoom::TXCheckBox* kind, XLoom::TXListView* view) {
    // A click steps a three-state box from unchecked to partly, from partly to fully, from
    // fully to unchecked: partly checked now means it was off, anything else that it was on.
    kind->setCheckState(kind->checkState() == Qt::PartiallyChecked ? Qt::Checked : Qt::Unchecked);
    showKind(kind, view);
}

void TXQVFileTypesFrm::showKind(XLoom::TXCheckBox* kind, XLoom::TXListView* view) {
    if (kind->checkState() == Qt::Unchecked)
        return;
    bool all = true;
    for (int i = 0; i < view->Items()->Count(); ++i)
        all = all && view->Items()->Item(i)->Checked();
    kind->setCheckState(all ? Qt::Checked : Qt::PartiallyChecked);
}

void TXQVFileTypesFrm::InitializeLg() {
    if (imagesChk_)
        SetPageRowCaptions(this, kRows);
}

TXQVFileTypes* TXQVFileTypesFrm::fileTypes() const {
    if (!Engine() || !Engine()->DataGear() || !Engine()->DataGear()->Ini)
        return nullptr;
    return Engine()->DataGear()->Ini->GetFileTypes();
}

void TXQVFileTypesFrm::InitData(XCore::IXNotification*) {
    TXQVFileTypes* types = fileTypes();
    if (!types)
        return;
    ForEachType({imageTypesView_, videoTypesView_, audioTypesView_}, [types](TXListItem& item) {
        QString text;
        XCore::GetPropertyText(types, SwitchName(item.Caption()), text);
        item.SetChecked(XCore::StrToBoolDef(text, false));
    });
    imagesChk_->SetChecked(types->Images());
    videoChk_->SetChecked(types->Video());
    audioChk_->SetChecked(types->Audio());
    showKind(imagesChk_, imageTypesView_);
    showKind(videoChk_, videoTypesView_);
    showKind(audioChk_, audioTypesView_);
}

void TXQVFileTypesFrm::UpdateData(XCore::IXNotification* notification) {
    TXQVFileTypes* types = fileTypes();
    if (!types || !XCore::AspectOf<TXDialogUpdatePageDataAspect>(notification))
        return;
    types->Clear();
    ForEachType({imageTypesView_, videoTypesView_, audioTypesView_}, [types](TXListItem& item) {
        XCore::SetPropertyText(types, SwitchName(item.Caption()),
                               item.Checked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    types->SetImages(imagesChk_->Checked());
    types->SetVideo(videoChk_->Checked());
    types->SetAudio(audioChk_->Checked());
}

} // namespace XQV

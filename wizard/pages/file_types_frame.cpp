/*
 * Lets the user pick file types by kind and by extension, and carries the choice to and from the
 * engine's settings. InitializeFrame builds three pairs of a kind's box and its list, fills the
 * lists from the extension tables and wires each pair together. InitData loads the checks and
 * UpdateData stores them, both finding an extension's switch through the same name made from the
 * item's caption. After a load, a click or a changed item, showKind brings a kind's box in line
 * with its list.
 */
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

// How many extensions of each kind, from the start of its table, are the common ones.
constexpr int kCommonImages = 10;
constexpr int kCommonVideo = 4;
constexpr int kCommonAudio = 2;
constexpr int kCheckLine = 16;

// The group follows from the position in the table alone: with 10 common images, indexes 0 to 9 go
// to Common and index 10 starts Other. Reordering a table or adding to its front therefore moves
// extensions between the groups, and the counts above must follow.
template <size_t N>
void FillTypes(TXListView* view, const std::array<const char*, N>& extensions, int common) {
    view->SetViewStyle(TXViewStyle::vsSmallIcon);
    // The lists show no pictures: each extension follows its check box.
    view->SetSmallImages(TXImageList{QSize(0, kCheckLine), {}});
    view->SetCheckboxes(true);
    view->SetColumnSort(false);
    view->SetGroupView(true);
    // Both groups exist before the items that name them are added.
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
    // The replacement works in place, so it is done on a copy and the caption stays as it was.
    return QString(extension).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Calls Step with each list and each of its items (in the extension tables' order).
template <typename F> void ForEachType(const std::array<TXListView*, 3>& views, F step) {
    for (TXListView* view : views)
        for (int i = 0; i < view->Items()->Count(); ++i)
            step(*view->Items()->Item(i));
}

} // namespace

void TXQVFileTypesFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // The page's captions are its own and are not translated.
    // clang-format off
    fileTypesGroupBox_ = rows_.Add<TXGroupBox>(this, {"FileTypesGroupBox", {8, 12, 608, 336}, alClient, akLeft | akTop, "Select File Types"});
    imagesChk_ = rows_.Add<TXCheckBox>(fileTypesGroupBox_, {"ImagesChk", {12, 28, 180, kCheckHeight}, alNone, akLeft | akTop, "Image file types"});
    videoChk_ = rows_.Add<TXCheckBox>(fileTypesGroupBox_, {"VideoChk", {209, 28, 180, kCheckHeight}, alNone, akLeft | akTop, "Video file types"});
    audioChk_ = rows_.Add<TXCheckBox>(fileTypesGroupBox_, {"AudioChk", {406, 28, 180, kCheckHeight}, alNone, akLeft | akTop, "Audio file types"});
    imageTypesView_ = rows_.Add<TXListView>(fileTypesGroupBox_, {"ImageTypesView", {12, 51, 190, 274}});
    videoTypesView_ = rows_.Add<TXListView>(fileTypesGroupBox_, {"VideoTypesView", {209, 51, 190, 274}});
    audioTypesView_ = rows_.Add<TXListView>(fileTypesGroupBox_, {"AudioTypesView", {406, 51, 190, 274}});
    // clang-format on
    rows_.SetTabOrder();
    FillTypes(imageTypesView_, PictureExtensions, kCommonImages);
    FillTypes(videoTypesView_, VideoExtensions, kCommonVideo);
    FillTypes(audioTypesView_, AudioExtensions, kCommonAudio);
    // Each box is paired with its own list here, and both handlers below work on that pair alone.
    for (auto [kindBox, typesView] : {std::pair{imagesChk_.data(), imageTypesView_.data()},
                                      std::pair{videoChk_.data(), videoTypesView_.data()},
                                      std::pair{audioChk_.data(), audioTypesView_.data()}}) {
        // Lambdas capture plain variables: not every compiler the project builds with lets
        // them capture a structured binding.
        XLoom::TXCheckBox* kind = kindBox;
        XLoom::TXListView* view = typesView;
        kind->setTristate(true);
        // Checking an extension never turns its kind on: showKind leaves a box that is off alone.
        view->OnItemChecked = [kind, view](XLoom::TXListItem*) { showKind(kind, view); };
        // Qt sends clicked for a user's click but not for setCheckState, so the state kindClicked
        // sets does not call it again.
        ConnectGuarded(kind, &QAbstractButton::clicked, this,
                       [kind, view] { kindClicked(kind, view); });
    }
}

// Qt has already stepped the box when this runs, so the state found here is the one after the old
// one. A box that was off arrives partly checked and is set to checked; showKind then lowers it to
// partly if an extension is unchecked. A box that showed partly arrives checked and is switched
// off.
void TXQVFileTypesFrm::kindClicked(XLoom::TXCheckBox* kind, XLoom::TXListView* view) {
    // A click steps a three-state box from unchecked to partly, from partly to fully, from
    // fully to unchecked: partly checked now means it was off, anything else that it was on.
    kind->setCheckState(kind->checkState() == Qt::PartiallyChecked ? Qt::Checked : Qt::Unchecked);
    showKind(kind, view);
}

void TXQVFileTypesFrm::showKind(XLoom::TXCheckBox* kind, XLoom::TXListView* view) {
    // Off is the user's choice for the whole kind and holds whatever its extensions are.
    if (kind->checkState() == Qt::Unchecked)
        return;
    // Starts true, so an empty list counts as complete and its box shows checked.
    bool all = true;
    for (int i = 0; i < view->Items()->Count(); ++i)
        all = all && view->Items()->Item(i)->Checked();
    kind->setCheckState(all ? Qt::Checked : Qt::PartiallyChecked);
}

void TXQVFileTypesFrm::InitializeLg() {
    // InitializeFrame makes the controls together, so the first box tells whether there are
    // captions to set.
    if (imagesChk_)
        rows_.SetCaptions();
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
    // The extensions are loaded before the kinds, so that the showKind calls at the end judge the
    // lists by their new checks.
    ForEachType({imageTypesView_, videoTypesView_, audioTypesView_}, [types](TXListItem& item) {
        QString text;
        XCore::GetPropertyText(types, SwitchName(item.Caption()), text);
        item.SetChecked(XCore::StrToBoolDef(text, false));
    });
    imagesChk_->SetChecked(types->Images());
    videoChk_->SetChecked(types->Video());
    audioChk_->SetChecked(types->Audio());
    // The settings hold just on or off for a kind; whether on shows as checked or partly is worked
    // out again from its list.
    showKind(imagesChk_, imageTypesView_);
    showKind(videoChk_, videoTypesView_);
    showKind(audioChk_, audioTypesView_);
}

void TXQVFileTypesFrm::UpdateData(XCore::IXNotification* notification) {
    TXQVFileTypes* types = fileTypes();
    // Both tests come before Clear, so any other notification leaves the stored choices untouched.
    if (!types || !XCore::AspectOf<TXDialogUpdatePageDataAspect>(notification))
        return;
    types->Clear();
    // Extensions are stored whether their kind is on or off, so a kind switched off keeps its
    // selection for when it is switched on again.
    ForEachType({imageTypesView_, videoTypesView_, audioTypesView_}, [types](TXListItem& item) {
        XCore::SetPropertyText(types, SwitchName(item.Caption()),
                               item.Checked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
    types->SetImages(imagesChk_->Checked());
    types->SetVideo(videoChk_->Checked());
    types->SetAudio(audioChk_->Checked());
}

} // namespace XQV

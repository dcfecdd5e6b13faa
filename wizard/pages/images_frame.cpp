/*
 * Runs a list of found files with thumbnail and detail views, sorting, check marks and an optional
 * preview panel. SetScanningMode is called before files arrive; a plain init-data aspect then
 * empties the list, FileAdded puts in one item per notification, and the preview aspect turns the
 * preview on and sorts what came in. Items point to their file objects, where the check state and
 * the two image indexes are kept, while pictures_ holds the thumbnails those indexes refer to.
 * Selecting an item draws its file into previewBuffer_, which the frame owns and the image control
 * shows.
 */
#include "wizard/pages/images_frame.h"

#include "appframe/controls/align_layout.h"
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/language/language.h"
#include "appframe/styles/style_registry.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/messaging/notification.h"
#include "core/text/format_safe.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "recovery/files/file_item.h"
#include "recovery/files/file_types.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_io.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_gear.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/found_file_columns.h"
#include "wizard/pages/images_texts.h"
#include "wizard/pages/quick_preview.h"

#include <algorithm>

namespace XQV {

X_DEFINE_CLASS(TXQVImagesFrm)

using namespace XLoom;

namespace {

// The preview panel takes 624 pixels of a box at least 832 wide, else leaves 208 to the list.
constexpr int kWideBox = 832;
constexpr int kWidePreview = 624;
constexpr int kListShare = 208;
// The size a preview is drawn at most, as the label under it says.
constexpr const char* kPreviewLimit = "600x600";
// The thumbnails drawn for the items in sight are kept up to this many bytes.
constexpr qint64 kThumbnailCacheBytes = 16ll << 20;

// The values serve as group ids in the list and as indexes into the three text tables below, so
// the enum, the tables and kGroupCount must change together.
enum TXFileGroup { fgImage, fgVideo, fgAudio };
constexpr int kGroupCount = 3;
const char* const kGroupHeaders[kGroupCount] = {"Image file types", "Video file types",
                                                "Audio file types"};
const char* const kCheckActions[kGroupCount] = {"Check Image Files", "Check Video Files",
                                                "Check Audio Files"};
const char* const kUncheckActions[kGroupCount] = {"Uncheck Image Files", "Uncheck Video Files",
                                                  "Uncheck Audio Files"};

// Gives nullptr for a missing item as well as for one without file data, so callers need a single
// check.
TXQVFileItem* FileOf(const TXListItem* item) {
    return item ? dynamic_cast<TXQVFileItem*>(item->Data()) : nullptr;
}

// Any class other than 2 or 3 falls into the image group, so a file is never left without a group.
int GroupOf(const TXQVFileItem& file) {
    switch (ClassifyFileExtension(file.Extension)) {
    case 2:
        return fgVideo;
    case 3:
        return fgAudio;
    default:
        return fgImage;
    }
}

// The stream of the source the last scan read (the disk or the image file), nullptr when
// none is open.
host::Stream* OpenSource(TXQVEngine* engine) {
    // Each link of the chain from engine to stream may be absent, for instance before a scan has
    // opened a source, and ends the search with nullptr.
    auto* worker = engine ? dynamic_cast<TXQVWorkerGear*>(engine->WorkerGear()) : nullptr;
    TXCustomDiskIO* io = worker && worker->Data() ? worker->Data()->CurrentIO() : nullptr;
    return io ? io->GetStream() : nullptr;
}

} // namespace

int PreviewPanelWidth(int groupWidth) {
    // At a scale of 1, a box of 1000 gives 624, one of 700 gives 492 and one of 150 gives 0. At
    // the limit both rules meet, as 832 less 208 is 624, so the panel does not jump while the box
    // is being widened.
    if (groupWidth >= Scaled(kWideBox))
        return Scaled(kWidePreview);
    return std::max(0, groupWidth - Scaled(kListShare));
}

TXQVImagesFrm::~TXQVImagesFrm() {
    // The buffer is null if InitializeFrame never ran.
    if (previewBuffer_)
        previewBuffer_->Free();
}

void TXQVImagesFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // Made before the controls are set up, because setupFilesPanel hands it to the image control.
    previewBuffer_ = host::Construct<XMedia::TXImageObject>();
    // The page as designed at 96 dots per inch: the tool row (the sort box as wide as its
    // longest choice, the controls after it moved on as far) and the files inside the box,
    // the preview panel at the files' right with a caption above and below the picture.
    // clang-format off
    foundGroupBox_ = rows_.Add<TXGroupBox>(this, {"FoundGroupBox", {8, 12, 608, 336}, alClient, akLeft | akTop, itFoundFiles});
    label1_ = rows_.Add<TXLabel>(foundGroupBox_, {"Label1", {12, 23, 50, kLabelHeight}, alNone, akLeft | akTop, itSortBy});
    TXButtonRow* tools = rows_.AddButtonRow(foundGroupBox_);
    sortComboBox_ = tools->AddSizedToContent<QComboBox>({"SortComboBox", {65, 20, 120, kEditHeight}});
    checkAllBtn_ = tools->Add({"CheckAllBtn", ButtonAt(191, 19, 96), alNone, akLeft | akTop, itCheckAll});
    uncheckAllBtn_ = tools->Add({"UncheckAllBtn", ButtonAt(293, 19, 96), alNone, akLeft | akTop, itUncheckAll});
    showThnBtn_ = tools->AddSizedToContent<TXRadioButton>({"ShowThnBtn", {395, 22, 102, kCheckHeight}, alNone, akLeft | akTop, itThumbnails});
    showDetailsBtn_ = tools->AddSizedToContent<TXRadioButton>({"ShowDetailsBtn", {503, 22, 95, kCheckHeight}, alNone, akLeft | akTop, itDetails});
    filesPanel_ = rows_.Add<TXBarePanel>(foundGroupBox_, {"FilesPanel", {6, 48, 596, 279}, alNone, akLeft | akTop | akRight | akBottom});
    // The designed sizes add up: 396 here and 200 for the list fill the 596 of the files panel,
    // and the two caption panels of 27 leave 225 of the 279 in height to the picture.
    // FilesPanelResize replaces the 396 once the preview is on.
    imagePanel_ = rows_.Add<TXBarePanel>(filesPanel_, {"ImagePanel", {0, 0, 396, 279}, alRight});
    imageTopPanel_ = rows_.Add<TXBarePanel>(imagePanel_, {"ImageTopPanel", {0, 0, 396, 27}, alTop});
    panel1_ = rows_.Add<TXBarePanel>(imagePanel_, {"Panel1", {0, 0, 396, 27}, alBottom});
    imageLabel_ = rows_.Add<TXLabel>(imageTopPanel_, {"ImageLabel", {6, 8, 396 - 2 * 6, kLabelHeight}, alNone, akLeft | akTop | akRight});
    label2_ = rows_.Add<TXLabel>(panel1_, {"Label2", {6, 8, 396 - 2 * 6, kLabelHeight}, alNone, akLeft | akTop | akRight});
    previewImage_ = rows_.Add<TXImage>(imagePanel_, {"PreviewImage", {0, 0, 396, 225}, alClient});
    recoveredList_ = rows_.Add<TXListView>(filesPanel_, {"RecoveredList", {0, 0, 200, 279}, alClient});
    // clang-format on
    rows_.SetTabOrder();
    setupToolRow();
    setupFilesPanel();
    makeMenus();
    takeStyleColors();
}

void TXQVImagesFrm::setupToolRow() {
    label1_->SetAutoSize(true);
    // The box's wanted width follows its choices, which change with the language.
    sortComboBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // showing the present sort in the box does not sort again.
    ConnectGuarded(sortComboBox_.data(), &QComboBox::activated, this,
                   [this](int index) { sortComboBoxChange(index); });
    ConnectGuarded(checkAllBtn_.data(), &QPushButton::clicked, this,
                   [this] { recoveredList_->CheckAll(); });
    ConnectGuarded(uncheckAllBtn_.data(), &QPushButton::clicked, this,
                   [this] { recoveredList_->UncheckAll(); });
    showThnBtn_->setChecked(true);
    // Both buttons share one handler, which reads the state of ShowThnBtn to tell which view is
    // wanted.
    for (TXRadioButton* button : {showThnBtn_.data(), showDetailsBtn_.data()})
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this] { showThnClick(); });
}

void TXQVImagesFrm::setupFilesPanel() {
    filesPanel_->OnResize = TXNotifyEventHandler(this, &TXQVImagesFrm::FilesPanelResize);
    imagePanel_->OnResize = TXNotifyEventHandler(this, &TXQVImagesFrm::ImagePanelResize);
    for (TXLabel* label : {imageLabel_.data(), label2_.data()}) {
        label->SetAutoSize(false);
        label->SetEllipsis(xepEndEllipsis);
    }
    QFont bold = label2_->font();
    bold.setBold(true);
    label2_->setFont(bold);

    previewImage_->SetPosition(ipBestFit);
    previewImage_->SetResample(false);
    previewImage_->SetBevelStyle(bvSpace);
    previewImage_->SetImageObject(previewBuffer_);

    recoveredList_->SetCheckboxes(true);
    // Columns are added without captions in the order of FoundFileColumns; InitializeLg fills in
    // the texts by the same index.
    for (const TXFoundFileColumn& column : FoundFileColumns)
        recoveredList_->AddColumn(QString(), Scaled(column.Width));
    AddFoundFileComparers(recoveredList_->SortItems());
    recoveredList_->SetColumnSort(true);
    recoveredList_->SetLargeImages(pictures_.LargeImages());
    recoveredList_->SetSmallImages(pictures_.SmallImages());
    // Called with the size the list wants. Data1 is the index in both views, and an item without a
    // file gets a null image.
    recoveredList_->SetPictureSource(
        [this](const TXListItem& item, QSize pixels) {
            const TXQVFileItem* file = FileOf(&item);
            return file ? pictures_.FramedThumbnail(file->Data1, pixels) : QImage();
        },
        kThumbnailCacheBytes);
    recoveredList_->OnColumnClick = [this](int column) { recoveredListColumnClick(column); };
    recoveredList_->OnSelectItem = [this](TXListItem* item, bool selected) {
        recoveredListSelectItem(item, selected);
    };
    // Carries a check made in the list over to the file, where the restore reads it; RefreshChecks
    // goes the other way.
    recoveredList_->OnItemChecked = [](TXListItem* item) {
        if (TXQVFileItem* file = FileOf(item))
            file->Checked = item->Checked();
    };
}

// The menus are made in either mode but reach the buttons only through SetScanningMode. Their
// actions capture the group number by value, since the loop variable is gone when they are
// triggered.
void TXQVImagesFrm::makeMenus() {
    checkPopupMenu_ = new QMenu(this);
    uncheckPopupMenu_ = new QMenu(this);
    for (int group = 0; group < kGroupCount; ++group) {
        QAction* check = checkPopupMenu_->addAction(QString::fromLatin1(kCheckActions[group]));
        QAction* uncheck =
            uncheckPopupMenu_->addAction(QString::fromLatin1(kUncheckActions[group]));
        ConnectGuarded(check, &QAction::triggered, this,
                       [this, group] { recoveredList_->CheckGroup(group); });
        ConnectGuarded(uncheck, &QAction::triggered, this,
                       [this, group] { recoveredList_->UncheckGroup(group); });
    }
}

// Runs at construction and again for a new scan, so a style changed in between is taken up then.
// With no active style the list colour falls back to the system's window colour.
void TXQVImagesFrm::takeStyleColors() {
    const TXStyleServices* style = StyleRegistry().ActiveStyle();
    const QColor listColor = style ? style->Palette().color(QPalette::Active, QPalette::Base)
                                   : SystemColorIn(nullptr, kColorWindow);
    previewColor_ = SystemColorIn(style, kColorBtnFace);
    pictures_.SetColors(listColor, SystemColorIn(style, kColorBtnShadow));
    previewImage_->SetBgColor(previewColor_);
}

void TXQVImagesFrm::AfterConstruction() {
    // The base class comes first; the texts are then set for the first time, on controls that
    // exist by now.
    TXCustomQVFrame::AfterConstruction();
    InitializeLg();
}

void TXQVImagesFrm::InitializeLg() {
    // Without the controls there is nothing to caption.
    if (!foundGroupBox_)
        return;
    rows_.SetCaptions();
    // This caption is joined from two texts, so the label's row carries no text id and the caption
    // is set here.
    label2_->SetCaption(
        LgText(itQuickPreview) + QStringLiteral(" (") +
        XCore::FormatSafe(LgText(itReducedTo), {QString::fromLatin1(kPreviewLimit)}) +
        QLatin1Char(')'));
    for (size_t column = 0; column < FoundFileColumns.size(); ++column) {
        const TXFoundFileColumn& shown = FoundFileColumns[column];
        recoveredList_->SetColumnCaption(int(column), LgText(shown.Caption));
        // The texts are the language's and the locale's: measured again with them.
        if (shown.Samples)
            recoveredList_->SetColumnSamples(int(column), shown.Samples());
    }
    // Clearing and refilling the box moves its current index, which would send change signals for
    // a sort nobody chose.
    const QSignalBlocker quiet(sortComboBox_.data());
    sortComboBox_->clear();
    for (uint32_t choice : FoundFileSortChoices)
        sortComboBox_->addItem(LgText(choice));
    // The refill lost the selection, so it is read back from the list, which holds the actual
    // sort.
    sortComboBox_->setCurrentIndex(SortChoiceOf(*recoveredList_));
    // Comes last, because the widths in the tool row depend on the new texts.
    rows_.ArrangeButtons();
}

void TXQVImagesFrm::SetScanningMode(bool value) {
    scanningMode_ = value;
    // False only records the mode; the group view and the split buttons are set up for true alone.
    if (!value)
        return;
    recoveredList_->SetGroupView(true);
    // The groups must exist before FileAdded assigns items to them by these same numbers.
    for (int group = 0; group < kGroupCount; ++group)
        recoveredList_->AddGroup(group, QString::fromLatin1(kGroupHeaders[group]));
    checkAllBtn_->SetStyle(bsSplitButton);
    checkAllBtn_->SetDropDownMenu(checkPopupMenu_);
    uncheckAllBtn_->SetStyle(bsSplitButton);
    uncheckAllBtn_->SetDropDownMenu(uncheckPopupMenu_);
}

void TXQVImagesFrm::InitData(XCore::IXNotification* notification) {
    XCore::TXCustomAspect* aspect = notification ? notification->GetAspect() : nullptr;
    if (auto* preview = dynamic_cast<TXQVDialogInitPageDataPreviewAspect*>(aspect)) {
        // Stored before the calls below, as FilesPanelResize does nothing while the preview is
        // off.
        previewOn_ = preview->Preview;
        imagePanel_->setVisible(previewOn_);
        clearPreview();
        FilesPanelResize(this);
        if (previewOn_)
            foundGroupBox_->SetCaption(LgText(itFoundFiles) + QStringLiteral(": ") +
                                       QString::number(recoveredList_->Items()->Count()));
        // The flag keeps a second preview aspect from sorting an unchanged list again.
        if (previewOn_ && filesSinceSort_) {
            // The files came in the order found; the list keeps the sort the box and the
            // column arrow show from list to list, and sorts once the files are all there.
            filesSinceSort_ = false;
            recoveredList_->ApplySort();
        }
        return;
    }
    // Page-data aspects are turned away first, even if they would also pass as init-data, so that
    // one meant for a page does not empty the list.
    if (!aspect || dynamic_cast<TXDialogInitPageDataAspect*>(aspect) ||
        !dynamic_cast<TXDialogInitDataAspect*>(aspect))
        return;
    // The old items go before the type icons change, since their image indexes refer to the old
    // pictures.
    clearList();
    foundGroupBox_->SetCaption(LgText(itFoundFiles));
    takeStyleColors();
    TXQVViewGear* gear = Engine() ? Engine()->ViewGear() : nullptr;
    if (gear)
        pictures_.SetTypeIcons(gear->GetSmallTypeImages(), gear->GetLargeTypeImages(),
                               recoveredList_->devicePixelRatioF());
    // Handed over after SetTypeIcons, so that the list works with the pictures as they now stand.
    recoveredList_->SetSmallImages(pictures_.SmallImages());
    recoveredList_->SetLargeImages(pictures_.LargeImages());
}

// The items are removed before the thumbnails they index. The file objects are not freed here.
void TXQVImagesFrm::clearList() {
    TXListItems* items = recoveredList_->Items();
    items->BeginUpdate();
    items->Clear();
    items->EndUpdate();
    pictures_.ClearThumbnails();
    clearPreview();
}

// Data1 is the thumbnail, or the type icon where there is none; Data2 is the type icon in either
// case.
int TXQVImagesFrm::imageIndexOf(const TXQVFileItem& file) const {
    return recoveredList_->ViewStyle() == TXViewStyle::vsIcon ? file.Data1 : file.Data2;
}

void TXQVImagesFrm::FileAdded(XCore::IXNotification* notification) {
    auto* added =
        notification ? dynamic_cast<TXQVAddFileAspect*>(notification->GetAspect()) : nullptr;
    TXQVFileItem* file = added ? added->Item : nullptr;
    if (!file)
        return;
    TXQVViewGear* gear = Engine() ? Engine()->ViewGear() : nullptr;
    // If the type icon is 7 and the thumbnail is kept as 120, Data2 is 7 and Data1 becomes 120.
    // With no thumbnail, or when AddThumbnail gives a negative index, both stay 7 and the two
    // views show the type icon.
    file->Data2 = gear ? gear->TypeImageIndex(file->Extension) : kGenericTypeImage;
    file->Data1 = file->Data2;
    if (!file->Thumbnail.isNull()) {
        const int kept = pictures_.AddThumbnail(file->Thumbnail);
        if (kept >= 0)
            file->Data1 = kept;
        // The list keeps its own compact copy; the file's bitmap goes.
        file->Thumbnail = QImage();
    }
    // Outside scanning mode the group is -1, as no groups were added to the list.
    TXListItem* item = recoveredList_->AddItem(file->Name, scanningMode_ ? GroupOf(*file) : -1);
    // The item holds the bare pointer, so the file must outlive it.
    item->SetData(file);
    item->SetChecked(file->Checked);
    item->SetSubItems(FoundFileSubItems(*file));
    item->SetImageIndex(imageIndexOf(*file));
    // Items are appended unsorted; the preview aspect sorts them in one go instead of once per
    // file.
    filesSinceSort_ = true;
}

void TXQVImagesFrm::RefreshChecks(XCore::IXNotification*) {
    TXListItems* items = recoveredList_->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (const TXQVFileItem* file = FileOf(items->Item(i)))
            items->Item(i)->SetChecked(file->Checked);
}

void TXQVImagesFrm::showThnClick() {
    // The view changes first, because imageIndexOf picks the index by the list's present view.
    recoveredList_->SetViewStyle(showThnBtn_->isChecked() ? TXViewStyle::vsIcon
                                                          : TXViewStyle::vsReport);
    TXListItems* items = recoveredList_->Items();
    items->BeginUpdate();
    for (int i = 0; i < items->Count(); ++i)
        if (const TXQVFileItem* file = FileOf(items->Item(i)))
            items->Item(i)->SetImageIndex(imageIndexOf(*file));
    items->EndUpdate();
}

void TXQVImagesFrm::sortComboBoxChange(int index) {
    ApplySortChoice(*recoveredList_, index);
}

// The column number is not needed: the list itself tells which choice matches its sort, and the
// box is set to it with signals blocked.
void TXQVImagesFrm::recoveredListColumnClick(int) {
    const QSignalBlocker quiet(sortComboBox_.data());
    sortComboBox_->setCurrentIndex(SortChoiceOf(*recoveredList_));
    rows_.ArrangeButtons();
}

void TXQVImagesFrm::clearPreview() {
    imageLabel_->SetCaption(QString());
    previewBuffer_->Clear();
    // The emptied buffer is given to the control again, so that it stops showing the old picture.
    previewImage_->SetImageObject(previewBuffer_);
}

void TXQVImagesFrm::recoveredListSelectItem(TXListItem* item, bool selected) {
    if (!previewOn_)
        return;
    if (!selected) {
        clearPreview();
        return;
    }
    // Leaves the preview as it is when the item has no file.
    const TXQVFileItem* file = FileOf(item);
    if (!file)
        return;
    clearPreview();
    imageLabel_->SetCaption(
        XCore::FormatSafe(LgText(itLoadingPreview), {XCore::ByteSizeToStr(file->Size())}));
    // Painted at once, since MakeQuickPreview runs on this thread and a queued paint would wait
    // until it is done.
    imageLabel_->repaint();
    // The stream is nullptr when no source is open. The returned label replaces the loading text.
    const QString label = MakeQuickPreview(*file, OpenSource(Engine()), previewBuffer_);
    previewImage_->SetImageObject(previewBuffer_);
    imageLabel_->SetCaption(label);
}

void TXQVImagesFrm::DoResize() {
    TXCustomQVFrame::DoResize();
    // The preview's width follows the group box, so it is worked out again with the frame as well
    // as when the files panel reports a resize.
    FilesPanelResize(this);
}

void TXQVImagesFrm::ImagePanelResize(host::Object*) {
    previewImage_->update();
}

void TXQVImagesFrm::FilesPanelResize(host::Object*) {
    // Setting the bounds and realigning below can bring the same event back; resizing_ cuts that
    // loop short.
    if (resizing_ || !previewOn_ || !imagePanel_)
        return;
    resizing_ = true;
    // The group box's rule for the preview's width, in both views; the list has the rest of
    // the files panel (which sits inside the box's frame, a little narrower than the box) and
    // scrolls to the columns it cannot show whole.
    const int width = PreviewPanelWidth(foundGroupBox_->width());
    // An unchanged width skips the realignment. At a scale of 1 the designed box of 608 gives 400,
    // so the panel moves from its designed 396.
    if (imagePanel_->width() != width) {
        imagePanel_->SetBounds(
            QRect(imagePanel_->x(), imagePanel_->y(), width, imagePanel_->height()));
        // The panel's controls were aligned before it told its resize: the list gives the
        // preview its new room.
        AlignLayoutOf(filesPanel_)->Realign();
        previewImage_->update();
    }
    resizing_ = false;
}

} // namespace XQV

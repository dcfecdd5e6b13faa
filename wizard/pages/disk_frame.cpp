#include "wizard/pages/disk_frame.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/dialogs/help_dialog.h"
#include "appframe/language/language.h"
#include "appframe/shell/drive_combo_box.h"
#include "appframe/skin/skin_images.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/errors/thread_errors.h"
#include "core/text/format_safe.h"
#include "host/stream.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "recovery/sources/disk_io.h"
#include "recovery/sources/disk_message.h"
#include "wizard/pages/disk_sizes.h"
#include "wizard/pages/disk_texts.h"

#include <QComboBox>
#include <QLineEdit>

namespace XQV {

X_DEFINE_CLASS(TXQVDiskFrm)

using namespace XLoom;

namespace {

constexpr const char* kDriveGroup = "SelectDriveGroupBox";
constexpr const char* kSizeGroup = "SizeGroupBox";

// clang-format off
constexpr TXPageRow kRows[] = {
    // kind, name, parent, place, align, anchors, caption
    {RowOf<TXGroupBox>, kDriveGroup, nullptr, {8, 12, 608, 113}, alTop, akLeft | akTop, dkSelectDrive},
    {RowOf<TXDriveComboBox>, "DriveBox", kDriveGroup, {12, 28, 240, 21}},
    {RowOf<TXButton>, "RefreshDrivesBtn", kDriveGroup, {132, 64, 120, 23}, alNone, akLeft | akTop, dkRefreshDrives},
    {RowOf<TXImage>, "Warning1Image", kDriveGroup, {264, 28, 32, 32}},
    {RowOf<TXLabel>, "Label1", kDriveGroup, {308, 28, 284, 49}, alNone, akLeft | akTop, dkDoNotWrite},
    {RowOf<TXLinkLabel>, "CardHelpLabel", kDriveGroup, {308, 87, 284, 16}, alNone, akLeft | akTop, dkCardHelp},
    {RowOf<TXGroupBox>, kSizeGroup, nullptr, {8, 129, 608, 141}, alTop, akLeft | akTop, dkSize},
    {RowOf<TXRadioButton>, "FixedSizeBtn", kSizeGroup, {12, 24, 240, 17}, alNone, akLeft | akTop, dkStandardSize},
    {RowOf<QComboBox>, "SizeBox", kSizeGroup, {12, 47, 160, 21}},
    {RowOf<TXRadioButton>, "CustomSizeBtn", kSizeGroup, {12, 80, 240, 17}, alNone, akLeft | akTop, dkOtherSize},
    {RowOf<QLineEdit>, "SizeEdit", kSizeGroup, {12, 103, 102, 21}},
    {RowOf<QComboBox>, "MBGBComboBox", kSizeGroup, {122, 103, 50, 21}},
    {RowOf<TXImage>, "Info4Image", kSizeGroup, {264, 28, 32, 32}},
    {RowOf<TXLabel>, "Label2", kSizeGroup, {308, 28, 284, 86}, alNone, akLeft | akTop, dkSizeUnknown},
    {RowOf<TXPanel>, "ComposablePanel", nullptr, {8, 283, 608, 65}, alBottom},
};
// clang-format on

// The skin's composition of the page's lower panel, when it has one, and where it starts.
constexpr const char* kComposeMethod = "Disk";
constexpr QPoint kComposeStart(12, 6);
constexpr int kPictureSize = 32;
// The size group keeps this distance below the drive group.
constexpr int kSizeGroupGap = 4;

} // namespace

TXQVDiskFrm::~TXQVDiskFrm() = default;

std::span<const TXPageRow> TXQVDiskFrm::Rows() {
    return kRows;
}

void TXQVDiskFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    BuildPageRows(this, this, kRows);
    driveBox_ = RowControl<TXDriveComboBox>(this, "DriveBox");
    refreshDrivesBtn_ = RowControl<TXButton>(this, "RefreshDrivesBtn");
    cardHelpLabel_ = RowControl<TXLinkLabel>(this, "CardHelpLabel");
    sizeGroupBox_ = RowControl<TXGroupBox>(this, kSizeGroup);
    fixedSizeBtn_ = RowControl<TXRadioButton>(this, "FixedSizeBtn");
    sizeBox_ = RowControl<QComboBox>(this, "SizeBox");
    customSizeBtn_ = RowControl<TXRadioButton>(this, "CustomSizeBtn");
    sizeEdit_ = RowControl<QLineEdit>(this, "SizeEdit");
    mbgbComboBox_ = RowControl<QComboBox>(this, "MBGBComboBox");
    composablePanel_ = RowControl<TXPanel>(this, "ComposablePanel");

    // The explanations keep their designed boxes: the empty labels would shrink to nothing.
    for (const char* name : {"Label1", "Label2"}) {
        RowControl<TXLabel>(this, name)->SetAutoSize(false);
        RowControl<TXLabel>(this, name)->SetWordWrap(true);
    }
    sizeGroupBox_->SetMargins({0, Scaled(kSizeGroupGap), 0, 0});
    sizeGroupBox_->SetAlignWithMargins(true);
    fixedSizeBtn_->SetChecked(true);
    for (const TXStandardDiskSize& size : StandardDiskSizes)
        sizeBox_->addItem(QString::fromLatin1(size.Caption));
    sizeBox_->setCurrentIndex(0);
    sizeEdit_->setText(QStringLiteral("8"));
    sizeEdit_->setEnabled(false);
    mbgbComboBox_->addItems({QStringLiteral("MB"), QStringLiteral("GB")});
    mbgbComboBox_->setCurrentIndex(0);
    mbgbComboBox_->setEnabled(false);
    composablePanel_->SetBevelOuter(bvNone);
    composablePanel_->SetBevelInner(bvNone);

    diskIO_.reset(host::Construct<TXDiskIO>());
    helpDlg_ = host::Construct<TXHelpDialog>(static_cast<host::Component*>(this));
    xComposer_ = host::Construct<TXComposer>(static_cast<host::Component*>(this));
    xComposer_->BeginCompose(composablePanel_,
                             QPoint(Scaled(kComposeStart.x()), Scaled(kComposeStart.y())), 1);
    composeFromSkin();

    ConnectGuarded(refreshDrivesBtn_.data(), &QAbstractButton::clicked, this,
                   [this] { RefreshDrivesBtnClick(); });
    cardHelpLabel_->OnClick = TXNotifyEventHandler(this, &TXQVDiskFrm::cardHelpClicked);
    for (TXRadioButton* button : {fixedSizeBtn_.data(), customSizeBtn_.data()})
        ConnectGuarded(button, &QAbstractButton::clicked, this, [this] { SizeBtnClick(); });
    ConnectGuarded(sizeBox_.data(), &QComboBox::currentIndexChanged, this,
                   [this] { NotifyDisk(); });
    ConnectGuarded(sizeEdit_.data(), &QLineEdit::textChanged, this, [this] { NotifyDisk(); });
    ConnectGuarded(mbgbComboBox_.data(), &QComboBox::currentIndexChanged, this,
                   [this] { NotifyDisk(); });
    // The drives are listed, and the chosen one probed, as the page is built.
    driveBox_->OnChange = [this] { driveChanged(); };
    driveBox_->SetDriveTypes({TXDriveType::dtUnknown, TXDriveType::dtNoRoot,
                              TXDriveType::dtRemovable, TXDriveType::dtFixed, TXDriveType::dtRemote,
                              TXDriveType::dtCDROM, TXDriveType::dtRAMDISK});
    building_ = false;
}

void TXQVDiskFrm::composeFromSkin() {
    IXQVSkin* skin = Engine() && Engine()->ViewGear() ? Engine()->ViewGear()->Skin : nullptr;
    TXComposeMethods* methods = skin ? skin->GetComposeMethods() : nullptr;
    if (!methods)
        return;
    if (const TXComposeMethod compose = methods->GetValue(QString::fromLatin1(kComposeMethod)))
        compose(*xComposer_);
}

void TXQVDiskFrm::InitializeLg() {
    if (!driveBox_)
        return;
    SetPageRowCaptions(this, kRows);
    host::MemoryStream help(GlobalLg()->GetBinary(QString::fromLatin1(kCardHelpItem)));
    helpDlg_->Data()->LoadFromStream(QStringLiteral(".rtf"), &help);
}

void TXQVDiskFrm::DoShow() {
    TXCustomQVFrame::DoShow();
    NotifyDisk();
    for (const auto& [name, images] : {std::pair{"Warning1Image", SkinWarningImages()},
                                       std::pair{"Info4Image", SkinInfoImages()}}) {
        auto* image = RowControl<TXImage>(this, name);
        image->SetWantedSize(Scaled(kPictureSize));
        image->SetBgColor(Qt::transparent);
        image->SetImageCollection(images);
    }
}

void TXQVDiskFrm::SetDiskIO(TXCustomDiskIO* diskIO) {
    diskIO_.reset(diskIO);
}

void TXQVDiskFrm::NotifyDisk() {
    int64_t size = 0;
    if (sizeGroupBox_->isHidden()) {
        customSize_ = 0;
    } else if (fixedSizeBtn_->Checked()) {
        size = StandardDiskSizeBytes(sizeBox_->currentIndex());
    } else {
        const int64_t unit = mbgbComboBox_->currentIndex() == 1 ? GiB : MiB;
        const TXTypedDiskSize typed =
            TypedDiskSize(sizeEdit_->text(), unit, XCore::CurrentFormatSettings());
        customSize_ = typed.Value;
        size = typed.Bytes;
    }
    if (building_)
        return;
    auto* disk = host::Construct<TXDiskAspect>();
    disk->Name = driveBox_->GetSelectedDrive();
    disk->Size = size;
    disk->NotReady = diskFlag_ != 0;
    Deliver(disk);
}

void TXQVDiskFrm::UpdateData(XCore::IXNotification*) {
    NotifyDisk();
}

void TXQVDiskFrm::DriveBoxChange() {
    XCore::ClearThreadError();
    if (diskIO_->Open(driveBox_->GetSelectedDrive(), TXStreamIO::FlagRead)) {
        diskFlag_ = 0;
        diskErrorCode_ = 0;
        const int64_t total = diskIO_->DiskInfo().TotalBytes;
        sizeGroupBox_->setVisible(total == 0);
        if (total == 0)
            sizeEdit_->setText(XCore::RatioToStr(double(total), double(GiB)));
        diskIO_->Close();
    } else {
        // Nothing is done to gain rights: the page tells the user why by the error code.
        diskErrorCode_ = XCore::GetThreadErrorCode();
        XCore::ClearThreadError();
        sizeGroupBox_->hide();
        diskFlag_ = 1;
        sizeEdit_->clear();
    }
    NotifyDisk();
}

void TXQVDiskFrm::driveChanged() {
    if (!refreshing_)
        DriveBoxChange();
}

void TXQVDiskFrm::RefreshDrivesBtnClick() {
    // One probe after the list is built again, not one for each selection on the way.
    refreshing_ = true;
    driveBox_->RefreshDrives();
    refreshing_ = false;
    DriveBoxChange();
}

void TXQVDiskFrm::CardHelpLabelClick() {
    helpDlg_->Execute();
}

void TXQVDiskFrm::SizeBtnClick() {
    sizeBox_->setEnabled(fixedSizeBtn_->Checked());
    sizeEdit_->setEnabled(customSizeBtn_->Checked());
    mbgbComboBox_->setEnabled(customSizeBtn_->Checked());
    NotifyDisk();
}

} // namespace XQV

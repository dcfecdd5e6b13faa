/*
 * Lets the user choose a drive, tests whether it opens and reports a size, and announces the
 * result. A change in the drive list goes through driveChanged to DriveBoxChange, which opens the
 * drive with diskIO_, records the outcome in diskFlag_ and diskErrorCode_, and shows or hides the
 * size group. NotifyDisk then reads the controls and that outcome and delivers a fresh
 * TXDiskAspect; changes to the size controls go to it directly. Two flags hold this back:
 * building_ stops announcements during construction, and refreshing_ stops probes while the list
 * is read again.
 */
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

// The skin's composition of the page's lower panel, when it has one, and where it starts.
constexpr const char* kComposeMethod = "Disk";
constexpr QPoint kComposeStart(12, 6);
constexpr int kPictureSize = 32;
// The size group keeps this distance below the drive group.
constexpr int kSizeGroupGap = 4;

} // namespace

TXQVDiskFrm::~TXQVDiskFrm() = default;

void TXQVDiskFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // The page as designed at 96 dots per inch.
    // clang-format off
    selectDriveGroupBox_ = rows_.Add<TXGroupBox>(this, {"SelectDriveGroupBox", {8, 12, 608, 126}, alTop, akLeft | akTop, dkSelectDrive});
    driveBox_ = rows_.Add<TXDriveComboBox>(selectDriveGroupBox_, {"DriveBox", {12, 28, 456, kEditHeight}});
    refreshDrivesBtn_ = rows_.Add<TXButton>(selectDriveGroupBox_, {"RefreshDrivesBtn", ButtonAt(476, 27, 120), alNone, akLeft | akTop, dkRefreshDrives});
    warning1Image_ = rows_.Add<TXImage>(selectDriveGroupBox_, {"Warning1Image", {12, 59, kPictureSize, kPictureSize}});
    label1_ = rows_.Add<TXLabel>(selectDriveGroupBox_, {"Label1", {56, 59, 536, 33}, alNone, akLeft | akTop, dkDoNotWrite});
    cardHelpLabel_ = rows_.Add<TXLinkLabel>(selectDriveGroupBox_, {"CardHelpLabel", {56, 100, 536, kLabelHeight}, alNone, akLeft | akTop, dkCardHelp});
    sizeGroupBox_ = rows_.Add<TXGroupBox>(this, {"SizeGroupBox", {8, 142, 608, 141}, alTop, akLeft | akTop, dkSize});
    fixedSizeBtn_ = rows_.Add<TXRadioButton>(sizeGroupBox_, {"FixedSizeBtn", {12, 24, 240, kCheckHeight}, alNone, akLeft | akTop, dkStandardSize});
    sizeBox_ = rows_.Add<QComboBox>(sizeGroupBox_, {"SizeBox", {12, 47, 160, kEditHeight}});
    customSizeBtn_ = rows_.Add<TXRadioButton>(sizeGroupBox_, {"CustomSizeBtn", {12, 80, 240, kCheckHeight}, alNone, akLeft | akTop, dkOtherSize});
    sizeEdit_ = rows_.Add<QLineEdit>(sizeGroupBox_, {"SizeEdit", {12, 103, 102, kEditHeight}});
    mbgbComboBox_ = rows_.Add<QComboBox>(sizeGroupBox_, {"MBGBComboBox", {122, 103, 50, kEditHeight}});
    info4Image_ = rows_.Add<TXImage>(sizeGroupBox_, {"Info4Image", {264, 28, kPictureSize, kPictureSize}});
    label2_ = rows_.Add<TXLabel>(sizeGroupBox_, {"Label2", {308, 28, 284, 86}, alNone, akLeft | akTop, dkSizeUnknown});
    composablePanel_ = rows_.Add<TXBarePanel>(this, {"ComposablePanel", {8, 283, 608, 65}, alBottom});
    // clang-format on
    rows_.SetTabOrder();

    // The explanations keep their designed boxes: the empty labels would shrink to nothing.
    for (TXLabel* label : {label1_.data(), label2_.data()}) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
    }
    // The drive group ends at 12 + 126 = 138, so this gap of 4 puts the size group at its designed
    // top of 142.
    sizeGroupBox_->SetMargins({0, Scaled(kSizeGroupGap), 0, 0});
    sizeGroupBox_->SetAlignWithMargins(true);
    fixedSizeBtn_->SetChecked(true);
    // The items follow the table's order, because NotifyDisk passes the chosen index to
    // StandardDiskSizeBytes.
    for (const TXStandardDiskSize& size : StandardDiskSizes)
        sizeBox_->addItem(QString::fromLatin1(size.Caption));
    sizeBox_->setCurrentIndex(0);
    sizeEdit_->setText(QStringLiteral("8"));
    // The typed size and its unit start disabled because the standard size is the one checked;
    // SizeBtnClick switches them over.
    sizeEdit_->setEnabled(false);
    mbgbComboBox_->addItems({QStringLiteral("MB"), QStringLiteral("GB")});
    mbgbComboBox_->setCurrentIndex(0);
    mbgbComboBox_->setEnabled(false);

    // Has to exist before the drive types are set below, as the probe that follows uses it
    // unchecked.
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
    // textChanged also fires when code changes the text, so clear() in DriveBoxChange can announce
    // the disk before that method reaches its own NotifyDisk.
    ConnectGuarded(sizeEdit_.data(), &QLineEdit::textChanged, this, [this] { NotifyDisk(); });
    ConnectGuarded(mbgbComboBox_.data(), &QComboBox::currentIndexChanged, this,
                   [this] { NotifyDisk(); });
    // The drives are listed, and the chosen one probed, as the page is built.
    driveBox_->OnChange = [this] { driveChanged(); };
    // Comes after OnChange is set, so that the first selection is probed. building_ is still true
    // here, so the probe's outcome is kept but not announced until the page is shown.
    driveBox_->SetDriveTypes({TXDriveType::dtUnknown, TXDriveType::dtNoRoot,
                              TXDriveType::dtRemovable, TXDriveType::dtFixed, TXDriveType::dtRemote,
                              TXDriveType::dtCDROM, TXDriveType::dtRAMDISK});
    building_ = false;
}

// Each link may be missing: the engine, its view gear, the skin, its table of methods or the
// "Disk" entry. In that case the lower panel gets nothing from the skin.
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
    rows_.SetCaptions();
    // The help text is a binary item of the current language, so it is loaded again here along
    // with the captions.
    host::MemoryStream help(GlobalLg()->GetBinary(QString::fromLatin1(kCardHelpItem)));
    helpDlg_->Data()->LoadFromStream(QStringLiteral(".rtf"), &help);
}

void TXQVDiskFrm::DoShow() {
    TXCustomQVFrame::DoShow();
    // Subscribers learn the disk on every showing, even if the user changes nothing; after
    // construction this makes up for the announcements held back.
    NotifyDisk();
    for (const auto& [image, images] : {std::pair{warning1Image_.data(), SkinWarningImages()},
                                        std::pair{info4Image_.data(), SkinInfoImages()}}) {
        image->SetWantedSize(Scaled(kPictureSize));
        image->SetBgColor(Qt::transparent);
        image->SetImageCollection(images);
    }
}

// Takes ownership and drops the former object. It does not probe again: flag and error code stay
// as they were until the next DriveBoxChange, which needs a non-null object.
void TXQVDiskFrm::SetDiskIO(TXCustomDiskIO* diskIO) {
    diskIO_.reset(diskIO);
}

void TXQVDiskFrm::NotifyDisk() {
    int64_t size = 0;
    // isHidden() tells whether the group itself was hidden. isVisible() would also be false while
    // the page is not on screen, and the chosen size would then be lost. A hidden group leaves the
    // size at 0, meaning the drive's own.
    if (sizeGroupBox_->isHidden()) {
        customSize_ = 0;
    } else if (fixedSizeBtn_->Checked()) {
        size = StandardDiskSizeBytes(sizeBox_->currentIndex());
    } else {
        // Index 1 is "GB", the second item added in InitializeFrame; any other index counts as
        // megabytes.
        const int64_t unit = mbgbComboBox_->currentIndex() == 1 ? GiB : MiB;
        const TXTypedDiskSize typed =
            TypedDiskSize(sizeEdit_->text(), unit, XCore::CurrentFormatSettings());
        customSize_ = typed.Value;
        size = typed.Bytes;
    }
    // Stands after the size is worked out, so customSize_ is kept up to date even while nothing is
    // announced.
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
    // Clears an older error, so that the code read after a failed Open belongs to this attempt.
    XCore::ClearThreadError();
    if (diskIO_->Open(driveBox_->GetSelectedDrive(), TXStreamIO::FlagRead)) {
        diskFlag_ = 0;
        diskErrorCode_ = 0;
        const int64_t total = diskIO_->DiskInfo().TotalBytes;
        // A drive that reports its size needs no help from the user; only a total of 0 brings up
        // the group.
        sizeGroupBox_->setVisible(total == 0);
        if (total == 0)
            sizeEdit_->setText(XCore::RatioToStr(double(total), double(GiB)));
        diskIO_->Close();
    } else {
        // Nothing is done to gain rights: the page tells the user why by the error code.
        diskErrorCode_ = XCore::GetThreadErrorCode();
        // The code has been copied, so the thread's error is cleared and cannot be taken for that
        // of a later call.
        XCore::ClearThreadError();
        sizeGroupBox_->hide();
        // Set before clear(), whose textChanged may run NotifyDisk at once: by then the group is
        // hidden and the flag is up, so that announcement already says not ready with size 0.
        diskFlag_ = 1;
        sizeEdit_->clear();
    }
    NotifyDisk();
}

void TXQVDiskFrm::driveChanged() {
    // Selections made by the list while it is being rebuilt are ignored; RefreshDrivesBtnClick
    // probes the final one itself.
    if (!refreshing_)
        DriveBoxChange();
}

void TXQVDiskFrm::RefreshDrivesBtnClick() {
    // One probe after the list is built again, not one for each selection on the way.
    refreshing_ = true;
    driveBox_->RefreshDrives();
    refreshing_ = false;
    // Called directly and not left to OnChange, so the drive is probed even when the same one is
    // chosen again, for example after another card was put in.
    DriveBoxChange();
}

void TXQVDiskFrm::CardHelpLabelClick() {
    helpDlg_->Execute();
}

void TXQVDiskFrm::SizeBtnClick() {
    // Only the controls of the checked choice can be edited. The disk is announced afterwards
    // because the size now comes from the other source.
    sizeBox_->setEnabled(fixedSizeBtn_->Checked());
    sizeEdit_->setEnabled(customSizeBtn_->Checked());
    mbgbComboBox_->setEnabled(customSizeBtn_->Checked());
    NotifyDisk();
}

} // namespace XQV

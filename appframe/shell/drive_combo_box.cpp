/*
 * Offers the machine's drives in a combo box and reports the chosen one. The drive list is held in
 * drives_; buildItems() filters it by type and fills the box, while shown_ maps each item to its
 * place in drives_. The constructor just loads the list, and items appear once a setter or
 * RefreshDrives() rebuilds the box. The building_ flag keeps index signals during filling away
 * from changed(), which records the selected device and fires OnChange.
 */
#include "appframe/shell/drive_combo_box.h"

#include "appframe/language/language.h"
#include "appframe/shell/drive_texts.h"
#include "appframe/skin/control_skin.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "core/text/format_safe.h"

#include <QAbstractItemView>
#include <QFileIconProvider>
#include <QLocale>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cerrno>

namespace XLoom {

TXDriveType DriveTypeOf(host::DriveKind kind) {
    switch (kind) {
    case host::DriveKind::Removable:
        return TXDriveType::dtRemovable;
    case host::DriveKind::Fixed:
        return TXDriveType::dtFixed;
    case host::DriveKind::Remote:
        return TXDriveType::dtRemote;
    case host::DriveKind::CDROM:
        return TXDriveType::dtCDROM;
    case host::DriveKind::RamDisk:
        return TXDriveType::dtRAMDISK;
    case host::DriveKind::Unknown:
        break;
    }
    // Reached by Unknown and by values outside the enum.
    return TXDriveType::dtUnknown;
}

namespace {

uint32_t KindTextId(host::DriveKind kind) {
    switch (kind) {
    case host::DriveKind::Removable:
        return dtxRemovableDisk;
    case host::DriveKind::Fixed:
        return dtxLocalDisk;
    case host::DriveKind::Remote:
        return dtxNetworkDrive;
    case host::DriveKind::CDROM:
        return dtxCDDrive;
    case host::DriveKind::RamDisk:
        return dtxRAMDisk;
    case host::DriveKind::Unknown:
        break;
    }
    return dtxDrive;
}

// Why a drive with a medium cannot be read, by the error its opening gave.
uint32_t NotReadyTextId(int openError) {
    switch (openError) {
    case EACCES:
    case EPERM:
        return dtxNoPermission;
    case EBUSY:
        return dtxInUse;
    default:
        return dtxNotReady;
    }
}

} // namespace

QString DriveCaption(const host::DriveInfo& drive) {
    // With an English locale a drive labelled DATA of 17179869184 bytes on /dev/sdb1 starts as
    // "DATA 16.0 GB (/dev/sdb1)", as the traditional format counts in steps of 1024. A drive
    // without a label shows its kind instead.
    QString caption = drive.Label.isEmpty() ? LgText(KindTextId(drive.Kind)) : drive.Label;
    if (drive.Size > 0)
        caption += QLatin1Char(' ') +
                   QLocale().formattedDataSize(drive.Size, 1, QLocale::DataSizeTraditionalFormat);
    caption += QStringLiteral(" (%1)").arg(drive.Device);
    if (!drive.MountPoint.isEmpty())
        caption += QLatin1Char(' ') + XCore::FormatSafe(LgText(dtxMountedOn), {drive.MountPoint});
    // Size 0 is tested first, so the open error is looked up just for drives that have a medium.
    if (drive.Size == 0)
        caption += QStringLiteral(", ") + LgText(dtxNoMedium);
    else if (!drive.Ready)
        caption += QStringLiteral(", ") + LgText(NotReadyTextId(drive.OpenError));
    return caption;
}

TXDriveComboBox::TXDriveComboBox(QWidget* parent, host::DriveListSource source)
    : QComboBox(parent), source_(std::move(source)) {
    setEditable(false);
    setIconSize(QSize(16, 16));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!building_)
            changed();
    });
    drives_ = host::ListDrives(source_);
}

void TXDriveComboBox::SetDriveTypes(TXDriveTypes value) {
    driveTypes_ = value;
    buildItems();
}

void TXDriveComboBox::SetUseShellImages(bool value) {
    useShellImages_ = value;
    buildItems();
}

void TXDriveComboBox::SetImages(const QList<QIcon>& images) {
    images_ = images;
    buildItems();
}

QString TXDriveComboBox::GetSelectedDrive() const {
    const host::DriveInfo* drive = ShownDrive(currentIndex());
    return drive ? drive->Device : QString();
}

// The pointer leads into drives_ and is no longer valid once RefreshDrives() has replaced that
// list. An index outside the shown items, such as -1 for no selection, gives null.
const host::DriveInfo* TXDriveComboBox::ShownDrive(int index) const {
    if (index < 0 || index >= static_cast<int>(shown_.size()))
        return nullptr;
    return &drives_[shown_[static_cast<size_t>(index)]];
}

void TXDriveComboBox::RefreshDrives() {
    drives_ = host::ListDrives(source_);
    // Must follow at once: until the rebuild, shown_ still holds places in the old list.
    buildItems();
}

void TXDriveComboBox::SetSource(host::DriveListSource source) {
    source_ = std::move(source);
    RefreshDrives();
}

QIcon TXDriveComboBox::iconOf(const host::DriveInfo& drive) const {
    if (!useShellImages_)
        return {};
    // A handler that leaves the index negative gets the standard icon by drive kind. An index past
    // the end of images_ yields an empty icon, not an error.
    int index = -1;
    if (OnGetImageIndex)
        OnGetImageIndex(drive, index);
    if (index >= 0)
        return images_.value(index);
    const char* name = drive.Kind == host::DriveKind::Removable ? "drive-removable-media"
                       : drive.Kind == host::DriveKind::CDROM   ? "media-optical"
                                                                : "drive-harddisk";
    static QFileIconProvider provider;
    // The provider's icon is used when the icon theme lacks the name.
    return QIcon::fromTheme(QLatin1String(name), provider.icon(QFileIconProvider::Drive));
}

void TXDriveComboBox::showPopup() {
    // The skin's palette counts every colour as set, so that the list's menu-like items do
    // not fall back to the application's colours.
    QWidget* popup = view()->window();
    // Styling is meant for the list's own popup window; if the view still sits in the box's
    // window, that window must not be restyled.
    if (popup != window()) {
        const TXStyleServices* services = StyleServicesOf(this);
        const QPalette colours = services ? services->Palette() : palette();
        popup->setStyle(style());
        popup->setPalette(colours);
        view()->setPalette(colours);
    }
    // Measured again before each opening, since font or style may have changed after the items
    // were built.
    widenList();
    QComboBox::showPopup();
}

void TXDriveComboBox::widenList() {
    // As wide as a box that showed the longest caption in its field, with room for the
    // list's scroll bar.
    const QFontMetrics metrics(font());
    int longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(itemText(i)) +
                                        (itemIcon(i).isNull() ? 0 : iconSize().width() + 4));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int width =
        style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(longest, 0), this).width();
    view()->setMinimumWidth(width + view()->verticalScrollBar()->sizeHint().width());
}

void TXDriveComboBox::buildItems() {
    building_ = true;
    clear();
    shown_.clear();
    int firstReady = -1;
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (!driveTypes_.Contains(DriveTypeOf(drives_[i].Kind)))
            continue;
        // Counts in shown items, not in drives_, and is taken before the push: if drive 0 is
        // filtered out, 1 is not ready and 2 is, shown_ becomes 1, 2 and firstReady is 1.
        if (firstReady < 0 && drives_[i].Ready)
            firstReady = static_cast<int>(shown_.size());
        shown_.push_back(i);
        addItem(iconOf(drives_[i]), DriveCaption(drives_[i]));
    }
    // Qt makes the first item added to an empty box current by itself; this undoes it before the
    // real choice is made.
    setCurrentIndex(-1);
    widenList();
    building_ = false;
    // The first drive that can be read, else the first drive. The system's disk comes last
    // in the list, so a card that can be read is chosen before it.
    if (count() > 0) {
        setCurrentIndex(firstReady >= 0 ? firstReady : 0);
        changed();
    }
    // An emptied box reports too, so that the recorded drive does not outlive its item.
    if (count() == 0)
        changed();
}

void TXDriveComboBox::changed() {
    // Recorded before the event, so a handler already finds the new drive.
    selected_ = GetSelectedDrive();
    // A failing handler is reported and does not stop the list from being built.
    Fire(OnChange);
}

} // namespace XLoom

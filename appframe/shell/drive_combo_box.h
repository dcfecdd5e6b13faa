#pragma once
// The drive picker of the disk page: a drop-down list of the system's drives of the wanted
// types, each named by its label or kind and size with its device path, the system's disk
// last and the first drive that can be read chosen. The drive it answers is the device path
// the volume layer opens. A reader without a medium and a device that cannot be opened are
// listed with the reason; nothing is ever done to gain rights.
#include "host/drive_list.h"

#include <QComboBox>
#include <QIcon>
#include <QList>

#include <functional>
#include <initializer_list>
#include <vector>

namespace XLoom {

enum class TXDriveType { dtUnknown, dtNoRoot, dtRemovable, dtFixed, dtRemote, dtCDROM, dtRAMDISK };

class TXDriveTypes {
public:
    TXDriveTypes() = default;
    TXDriveTypes(std::initializer_list<TXDriveType> types) {
        for (TXDriveType t : types)
            bits_ |= 1u << static_cast<unsigned>(t);
    }
    bool Contains(TXDriveType t) const { return bits_ & (1u << static_cast<unsigned>(t)); }
    bool operator==(const TXDriveTypes&) const = default;

private:
    unsigned bits_ = 0;
};

// The drive type of a listed drive.
TXDriveType DriveTypeOf(host::DriveKind kind);
// The caption of a drive in the list: "LABEL (/dev/sdb1)" or "Removable disk 7.9 GB
// (/dev/sdb1)", with its mount point, and why it cannot be read ("no medium", "no permission
// to read it", "in use by the system", "not ready"); the words come from the language.
QString DriveCaption(const host::DriveInfo& drive);

class TXDriveComboBox : public QComboBox {
public:
    explicit TXDriveComboBox(QWidget* parent = nullptr,
                             host::DriveListSource source = host::DriveListSource());

    TXDriveTypes DriveTypes() const { return driveTypes_; }
    // Filters the drives read last and builds the items again.
    void SetDriveTypes(TXDriveTypes value);
    bool UseShellImages() const { return useShellImages_; }
    void SetUseShellImages(bool value);
    // Pictures an OnGetImageIndex handler chooses from.
    void SetImages(const QList<QIcon>& images);
    // May change the image index of a drive (-1: the system's icon of its kind).
    std::function<void(const host::DriveInfo& drive, int& imageIndex)> OnGetImageIndex;
    // After the selection changed (also when the items were built again).
    std::function<void()> OnChange;

    // The device path of the selected drive; empty when none is selected.
    QString GetSelectedDrive() const;
    // The shown drive at Index of the items.
    const host::DriveInfo* ShownDrive(int index) const;
    // Reads the drives again, builds the items and selects as after building.
    void RefreshDrives();
    // Reads the drives from Source from now on, at once (tests point it at a tree of their
    // own).
    void SetSource(host::DriveListSource source);

    // The list opens in the box's own style and colours (it is a window of its own, which a
    // form's skin does not reach), as wide as its longest caption.
    void showPopup() override;

private:
    // Makes the list as wide as the longest caption needs, so that every drive can be told
    // apart however narrow the box is; done as the items are built, so that the list's
    // width is known before it opens.
    void widenList();
    void buildItems();
    void changed();
    QIcon iconOf(const host::DriveInfo& drive) const;

    host::DriveListSource source_;
    TXDriveTypes driveTypes_;
    bool useShellImages_ = true;
    QList<QIcon> images_;
    std::vector<host::DriveInfo> drives_;
    std::vector<size_t> shown_; // indices into drives_
    QString selected_;
    bool building_ = false;
};

} // namespace XLoom

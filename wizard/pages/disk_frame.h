#pragma once
// The disk page: the drive to recover from (or to copy into an image file), a list that can
// be read again, help for a card that is not listed, and the size of a card whose size
// cannot be read. Every change announces the chosen disk to the page's subscribers as a
// TXDiskAspect {the drive's device path, the size typed or chosen in bytes (0: the drive's
// own), not ready when the drive could not be opened}.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "appframe/shell/drive_combo_box.h"
#include "host/owned.h"
#include "recovery/sources/disk_io.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace XLoom {
class TXComposer;
class TXHelpDialog;
class TXImage;
} // namespace XLoom

namespace XQV {

class TXQVDiskFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVDiskFrm, TXCustomQVFrame)
public:
    ~TXQVDiskFrm() override;
    const XLoom::TXControlRows& Rows() const { return rows_; }

    XLoom::TXDriveComboBox* DriveBox() const { return driveBox_; }
    XLoom::TXButton* RefreshDrivesBtn() const { return refreshDrivesBtn_; }
    XLoom::TXLinkLabel* CardHelpLabel() const { return cardHelpLabel_; }
    XLoom::TXGroupBox* SizeGroupBox() const { return sizeGroupBox_; }
    XLoom::TXRadioButton* FixedSizeBtn() const { return fixedSizeBtn_; }
    QComboBox* SizeBox() const { return sizeBox_; }
    XLoom::TXRadioButton* CustomSizeBtn() const { return customSizeBtn_; }
    QLineEdit* SizeEdit() const { return sizeEdit_; }
    QComboBox* MBGBComboBox() const { return mbgbComboBox_; }
    XLoom::TXPanel* ComposablePanel() const { return composablePanel_; }
    XLoom::TXComposer* XComposer() const { return xComposer_; }
    XLoom::TXHelpDialog* HelpDlg() const { return helpDlg_; }

    // What probes the chosen drive (read-only); the frame owns it. Tests put a fake in.
    TXCustomDiskIO* DiskIO() const { return diskIO_.get(); }
    void SetDiskIO(TXCustomDiskIO* diskIO);
    // 1 when the chosen drive could not be opened, else 0; the error code of that failure
    // (0 while the drive opens), by which the page tells the user why.
    uint8_t DiskFlag() const { return diskFlag_; }
    int DiskErrorCode() const { return diskErrorCode_; }
    // The size typed in, in whole megabytes or gigabytes, as last announced.
    int64_t CustomSize() const { return customSize_; }

    // Announces the chosen disk (nothing while the frame is being built).
    void NotifyDisk();
    void UpdateData(XCore::IXNotification* notification) override;

    // Opens the chosen drive to learn whether it can be read and whether it reports its size:
    // a size hides the size group, none shows it, a drive that does not open hides it and is
    // announced as not ready.
    void DriveBoxChange();
    // Reads the drives again and chooses as the list does: the first drive that can be read,
    // which is a card when one is attached (the system's disk comes last).
    void RefreshDrivesBtnClick();
    void CardHelpLabelClick();
    void SizeBtnClick();

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    void InitializeFrame() override;
    void InitializeLg() override;
    // Announces the disk; the skin's warning and info pictures.
    void DoShow() override;

private:
    void driveChanged();
    // Runs the skin's "Disk" composition in the lower panel, when the skin has one.
    void composeFromSkin();
    void cardHelpClicked(host::Object*) { CardHelpLabelClick(); }

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> selectDriveGroupBox_;
    QPointer<XLoom::TXDriveComboBox> driveBox_;
    QPointer<XLoom::TXButton> refreshDrivesBtn_;
    QPointer<XLoom::TXImage> warning1Image_;
    QPointer<XLoom::TXLabel> label1_;
    QPointer<XLoom::TXLinkLabel> cardHelpLabel_;
    QPointer<XLoom::TXGroupBox> sizeGroupBox_;
    QPointer<XLoom::TXRadioButton> fixedSizeBtn_;
    QPointer<QComboBox> sizeBox_;
    QPointer<XLoom::TXRadioButton> customSizeBtn_;
    QPointer<QLineEdit> sizeEdit_;
    QPointer<QComboBox> mbgbComboBox_;
    QPointer<XLoom::TXImage> info4Image_;
    QPointer<XLoom::TXLabel> label2_;
    QPointer<XLoom::TXPanel> composablePanel_;
    XLoom::TXComposer* xComposer_ = nullptr;
    XLoom::TXHelpDialog* helpDlg_ = nullptr;
    host::Owned<TXCustomDiskIO> diskIO_;
    uint8_t diskFlag_ = 0;
    int diskErrorCode_ = 0;
    int64_t customSize_ = 0;
    bool building_ = true;
    bool refreshing_ = false;
};

} // namespace XQV

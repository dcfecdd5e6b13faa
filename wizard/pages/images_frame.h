#pragma once
// The frame of the scanning page and of the found-files page: the list of found files as
// thumbnails or details, sorted by a column from the combo or the header, checked for the
// restore by the files' own Checked flags, and on the found-files page a quick preview of the
// selected file beside the list.
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "appframe/lists/list_view.h"
#include "wizard/pages/custom_qv_frame.h"
#include "wizard/pages/found_file_pictures.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>

namespace XQV {

class TXQVFileItem;

// The width of the preview panel in a found-files box Width pixels wide: 624 from a box of
// 832 on, else the box less 208 (never below 0); the sizes are scaled to the screen.
int PreviewPanelWidth(int groupWidth);

class TXQVImagesFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVImagesFrm, TXCustomQVFrame)
public:
    ~TXQVImagesFrm() override;

    // The scanning page's list: grouped by the kind of file, the check buttons with a menu
    // per kind. Set once, before files arrive.
    void SetScanningMode(bool value);
    bool ScanningMode() const { return scanningMode_; }
    bool PreviewOn() const { return previewOn_; }

    // A new scan (the plain init-data aspect) empties the list and takes the type icons of
    // the view gear; the preview aspect shows or hides the preview and counts the files.
    void InitData(XCore::IXNotification* notification) override;
    // A TXQVAddFileAspect: the file joins the list, its thumbnail kept compact and released
    // from the file.
    void FileAdded(XCore::IXNotification* notification);
    // Every item's check from its file's Checked flag.
    void RefreshChecks(XCore::IXNotification* notification);

    XLoom::TXGroupBox* FoundGroupBox() const { return foundGroupBox_; }
    QComboBox* SortComboBox() const { return sortComboBox_; }
    XLoom::TXButton* CheckAllBtn() const { return checkAllBtn_; }
    XLoom::TXButton* UncheckAllBtn() const { return uncheckAllBtn_; }
    XLoom::TXRadioButton* ShowThnBtn() const { return showThnBtn_; }
    XLoom::TXRadioButton* ShowDetailsBtn() const { return showDetailsBtn_; }
    XLoom::TXListView* RecoveredList() const { return recoveredList_; }
    XLoom::TXPanel* ImagePanel() const { return imagePanel_; }
    XLoom::TXLabel* ImageLabel() const { return imageLabel_; }
    XLoom::TXImage* PreviewImage() const { return previewImage_; }
    const TXFoundFilePictures& Pictures() const { return pictures_; }

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    void InitializeFrame() override;
    void AfterConstruction() override;
    void InitializeLg() override;
    void DoResize() override;

private:
    void setupToolRow();
    void setupFilesPanel();
    void makeMenus();
    void takeStyleColors();
    void clearList();
    // The list's image index of File in the present view.
    int imageIndexOf(const TXQVFileItem& file) const;
    void showThnClick();
    void sortComboBoxChange(int index);
    void recoveredListColumnClick(int column);
    void recoveredListSelectItem(XLoom::TXListItem* item, bool selected);
    void FilesPanelResize(host::Object* sender);
    void ImagePanelResize(host::Object* sender);
    void clearPreview();

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> foundGroupBox_;
    QPointer<XLoom::TXLabel> label1_;
    QPointer<QComboBox> sortComboBox_;
    QPointer<XLoom::TXButton> checkAllBtn_;
    QPointer<XLoom::TXButton> uncheckAllBtn_;
    QPointer<XLoom::TXRadioButton> showThnBtn_;
    QPointer<XLoom::TXRadioButton> showDetailsBtn_;
    QPointer<XLoom::TXPanel> filesPanel_;
    QPointer<XLoom::TXListView> recoveredList_;
    QPointer<XLoom::TXPanel> imagePanel_;
    QPointer<XLoom::TXPanel> imageTopPanel_;
    QPointer<XLoom::TXLabel> imageLabel_;
    QPointer<XLoom::TXImage> previewImage_;
    QPointer<XLoom::TXPanel> panel1_;
    QPointer<XLoom::TXLabel> label2_;
    QPointer<QMenu> checkPopupMenu_;
    QPointer<QMenu> uncheckPopupMenu_;
    XMedia::TXImageObject* previewBuffer_ = nullptr;
    TXFoundFilePictures pictures_;
    QColor previewColor_;
    bool previewOn_ = false;
    // Files joined the list after it was last sorted.
    bool filesSinceSort_ = false;
    bool scanningMode_ = false;
    bool resizing_ = false;
};

} // namespace XQV

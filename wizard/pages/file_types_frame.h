#pragma once
// The file-types page: the picture, video and sound file types to look for, each kind with
// a switch of its own and a list of its extensions, the common ones first. A kind's switch
// that is on shows partly checked while some of its extensions are not. The choices are read
// from the settings' file types when the page is filled and written back when it is left.
#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "appframe/lists/list_view.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QPointer>

namespace XQV {

class TXQVFileTypes;

class TXQVFileTypesFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVFileTypesFrm, TXCustomQVFrame)
public:
    const XLoom::TXControlRows& Rows() const { return rows_; }
    // The list groups: the common extensions of a kind, and the rest.
    enum : int { CommonGroup = 0, OtherGroup = 1 };

    XLoom::TXCheckBox* ImagesChk() const { return imagesChk_; }
    XLoom::TXCheckBox* VideoChk() const { return videoChk_; }
    XLoom::TXCheckBox* AudioChk() const { return audioChk_; }
    XLoom::TXListView* ImageTypesView() const { return imageTypesView_; }
    XLoom::TXListView* VideoTypesView() const { return videoTypesView_; }
    XLoom::TXListView* AudioTypesView() const { return audioTypesView_; }

    // Each extension's check from its switch in the settings (read as text: "True" checks,
    // anything else leaves it unchecked), then the three kinds' switches.
    void InitData(XCore::IXNotification* notification) override;
    // On leaving the page (TXDialogUpdatePageDataAspect): every switch is set afresh from
    // the checks, the kinds' switches from their boxes.
    void UpdateData(XCore::IXNotification* notification) override;

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    void InitializeFrame() override;
    void InitializeLg() override;

private:
    // The settings' file types; nullptr without an engine or settings.
    TXQVFileTypes* fileTypes() const;
    // A switch that is on shows checked when every extension of its list is, else partly
    // checked; a click switches it off or on, never to "partly".
    static void showKind(XLoom::TXCheckBox* kind, XLoom::TXListView* view);
    static void kindClicked(XLoom::TXCheckBox* kind, XLoom::TXListView* view);

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> fileTypesGroupBox_;
    QPointer<XLoom::TXCheckBox> imagesChk_;
    QPointer<XLoom::TXCheckBox> videoChk_;
    QPointer<XLoom::TXCheckBox> audioChk_;
    QPointer<XLoom::TXListView> imageTypesView_;
    QPointer<XLoom::TXListView> videoTypesView_;
    QPointer<XLoom::TXListView> audioTypesView_;
};

} // namespace XQV

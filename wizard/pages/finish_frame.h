#pragma once
// The finish page: the folder the restored files went to, as a link that opens it, with the
// skin's arrow pointing at it and a button that opens it too; below, the language's finish
// picture, which opens the engine's finish link when there is one.
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QPointer>

namespace XQV {

class TXQVFinishFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVFinishFrm, TXCustomQVFrame)
public:
    XLoom::TXGroupBox* GroupBox2() const { return groupBox2_; }
    XLoom::TXImage* FinishImage() const { return finishImage_; }
    XLoom::TXLinkLabel* FolderLink() const { return folderLink_; }
    XLoom::TXButton* OpenFolderBtn() const { return openFolderBtn_; }
    XLoom::TXPanel* ComposablePanel() const { return composablePanel_; }
    XLoom::TXContainedImage* XContainedImage1() const { return containedImage1_; }
    XLoom::TXComposer* XComposer() const { return composer_; }

    // A TXDialogInitFolderAspect: the link shows its folder.
    void InitData(XCore::IXNotification* notification) override;

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    // The controls, the composition begun in the picture's panel, and the language's
    // "Finish" picture.
    void InitializeFrame() override;
    // The skin's "arrow", when the frame has an engine.
    void AfterConstruction() override;
    void InitializeLg() override;

private:
    // The link and the button: the folder goes to the desktop's opener as it is.
    void OpenFolderBtnClick(host::Object* sender);
    // The finish picture: the engine's finish link, when it has one.
    void XContainedImage1Click(XLoom::TXImage* sender);
    void showFinishPicture();

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> groupBox2_;
    QPointer<XLoom::TXImage> finishImage_;
    QPointer<XLoom::TXLinkLabel> folderLink_;
    QPointer<XLoom::TXButton> openFolderBtn_;
    QPointer<XLoom::TXPanel> composablePanel_;
    QPointer<XLoom::TXContainedImage> containedImage1_;
    XLoom::TXComposer* composer_ = nullptr;
};

} // namespace XQV

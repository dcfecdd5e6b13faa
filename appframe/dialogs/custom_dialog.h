#pragma once
// The dialog of a content frame and a close row: a generic skinned form (or a host control)
// takes a frame made from FrameClass and a command-button row made from CloseFrameClass. The
// form is sized to the frame (or to FrameWidth x FrameHeight at 96 dots per inch) with the
// row below, and placed by PositionFlags: centred on a monitor, below the desktop, by a point
// or beside a reference control.
#include "appframe/dialogs/win_dialog.h"
#include "appframe/forms/message_box.h"
#include "appframe/window/message_event.h"

#include <functional>

namespace XLoom {

// Makes a dialog's content frame, owned by Owner.
using TXFrameClass = QWidget* (*)(host::Component* owner);
template <typename T> QWidget* MakeContentFrame(host::Component* owner) {
    return host::Construct<T>(owner);
}

// Sender, and the command message a content frame passes on.
using TXCmdClickEvent = std::function<void(host::Object* sender, TXMessageEvent& message)>;
// Sender, and the client size the form is about to take (to be changed at will).
using TXCustomResizeEvent = std::function<void(host::Object* sender, int& width, int& height)>;
// Sender, and the place the form is about to take (to be changed at will).
using TXCustomRealignEvent = std::function<void(host::Object* sender, int& left, int& top)>;

// A content frame that passes its commands on through its OnCmdClick event.
class IXCmdClickFrame {
public:
    virtual void SetOnCmdClick(const TXCmdClickEvent& handler) = 0;

protected:
    ~IXCmdClickFrame() = default;
};

class TXCustomDialog : public TXCustomWinDialog, public IXContentDialog {
    X_OBJECT(TXCustomDialog, TXCustomWinDialog)
public:
    TXCmdClickEvent OnCmdClick;
    TXCustomResizeEvent OnResize;
    TXCustomRealignEvent OnRealign;
    // Sender: the dialog.
    host::NotifyEvent OnShow;
    host::NotifyEvent OnHide;

    QWidget* ContentFrame() const { return contentFrame_.data(); }
    TXCommandFrame* CloseFrame() const { return closeFrame_.data(); }
    // IXContentDialog: the rows of the dialog ask the content frame for their results.
    QWidget* ContentControl() const override { return ContentFrame(); }

    // The control that shows the frame in place of the form; nullptr: the form.
    QWidget* Host() const { return host_.data(); }
    virtual void SetHost(QWidget* value) { host_ = value; }
    // The client size at 96 dots per inch; 0 takes the frame's (or the form's) size. Setting
    // one sizes the form at once.
    int32_t FrameWidth() const { return frameWidth_; }
    void SetFrameWidth(int32_t value) { setFrameSize(0, value); }
    int32_t FrameHeight() const { return frameHeight_; }
    void SetFrameHeight(int32_t value) { setFrameSize(1, value); }
    bool UseFrameSize() const { return useFrameSize_; }
    void SetUseFrameSize(bool value) { useFrameSize_ = value; }
    QPoint PositionPoint() const { return positionPoint_; }
    void SetPositionPoint(QPoint value) { positionPoint_ = value; }
    TXDialogPositions PositionFlags() const { return positionFlags_; }
    void SetPositionFlags(TXDialogPositions value) { positionFlags_ = value; }
    QWidget* ReferenceControl() const { return referenceControl_.data(); }
    void SetReferenceControl(QWidget* value) { referenceControl_ = value; }
    TXFrameClass FrameClass() const { return frameClass_; }
    void SetFrameClass(TXFrameClass value) { frameClass_ = value; }
    TXCommandFrameClass CloseFrameClass() const { return closeFrameClass_; }
    void SetCloseFrameClass(TXCommandFrameClass value) { closeFrameClass_ = value; }

    int32_t ShowModal() override;
    int32_t Show() override;
    bool HasForm() const override;
    bool IsVisible() const override;

    bool SetEventProperty(const QString& name, const XCore::TXNotifyMethod& method) override;

protected:
    // The form class is a plain skinned form unless the dialog names another.
    explicit TXCustomDialog(host::Component* owner = nullptr);

    void CreateForm() override;
    void ReleaseForm() override;
    // Sizes, places, then tells OnShow.
    void Rearrange() override;
    void AfterClose() override;
    void TakeOutContent() override;
    virtual void DoCmdClick(TXMessageEvent& message);

    // The form's client size for the frame and the row; nothing with a host or without a form.
    void ResizeForm();
    // The form's place by PositionFlags; nothing without a form.
    void PositionForm();

private:
    void setFrameSize(int index, int32_t value);
    // The frame and the row go into Parent (the frame filling it, the row at its bottom).
    void putContentInto(QWidget* parent);
    QWidget* contentParent() const;

    QPointer<QWidget> contentFrame_;
    QPointer<TXCommandFrame> closeFrame_;
    QPointer<QWidget> host_;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
    bool useFrameSize_ = true;
    QPoint positionPoint_;
    TXDialogPositions positionFlags_ = dpCenter;
    QPointer<QWidget> referenceControl_;
    TXFrameClass frameClass_ = nullptr;
    TXCommandFrameClass closeFrameClass_ = nullptr;
};

} // namespace XLoom

#pragma once
// The welcome page: a box that says what the program does, with the skin's smiling face
// beside the words, and the skin's start picture below.
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QPointer>

namespace XQV {

class TXQVWelcomeFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVWelcomeFrm, TXCustomQVFrame)
public:
    // The page's controls, as rows.
    const XLoom::TXControlRows& Rows() const { return rows_; }

    XLoom::TXGroupBox* AboutGroupBox() const { return aboutGroupBox_; }
    XLoom::TXLabel* AboutLabel() const { return aboutLabel_; }
    XLoom::TXImage* AboutImage() const { return aboutImage_; }
    XLoom::TXImage* StartImage() const { return startImage_; }

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    // The controls; the box in the interface font, made bold, its words in their own font.
    void InitializeFrame() override;
    // The skin's "smiley" and "start" pictures, when the frame has an engine.
    void AfterConstruction() override;
    void InitializeLg() override;

private:
    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> aboutGroupBox_;
    QPointer<XLoom::TXLabel> aboutLabel_;
    QPointer<XLoom::TXImage> aboutImage_;
    QPointer<XLoom::TXImage> startImage_;
};

} // namespace XQV

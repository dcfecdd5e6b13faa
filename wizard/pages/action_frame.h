#pragma once
// The action page: restore from a card, make an image file of a card, or scan an image file
// made before, each with a word on when to choose it. The choice is announced to the page's
// subscribers as a TXQVSelectedActionAspect (0, 1 or 2) whenever it changes and on leaving.
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QPointer>

namespace XQV {

class TXQVActionFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVActionFrm, TXCustomQVFrame)
public:
    const XLoom::TXControlRows& Rows() const { return rows_; }

    XLoom::TXRadioButton* RecoverDiskBtn() const { return recoverDiskBtn_; }
    XLoom::TXRadioButton* CreateDiskImageBtn() const { return createDiskImageBtn_; }
    XLoom::TXRadioButton* RecoverDiskImageBtn() const { return recoverDiskImageBtn_; }

    // The chosen action: 1 make an image file, 2 scan an image file, else 0.
    uint8_t SelectedAction() const;
    // Announces the chosen action.
    void NotifySelectedAction();
    void UpdateData(XCore::IXNotification* notification) override;
    void ActionBtnClick();

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    void InitializeFrame() override;
    void InitializeLg() override;
    // The first explanation in bold; the skin's info pictures beside the explanations.
    void DoShow() override;
    // The options fit the box's new size (its first size, and a window made larger).
    void DoResize() override;

private:
    // The explanations stand right of the widest choice, so that no choice is cut; the
    // options stand one below the other at even distances, each as high as its words.
    void arrange();
    // An option's choice, the note below it (or nullptr), its picture and its explanation.
    struct TXOption {
        XLoom::TXRadioButton* Choice;
        XLoom::TXLabel* Note;
        XLoom::TXImage* Picture;
        XLoom::TXLabel* Text;
    };
    static constexpr int kOptionCount = 3;
    TXOption option(int index) const;

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> selectActionGroupBox_;
    QPointer<XLoom::TXRadioButton> recoverDiskBtn_;
    QPointer<XLoom::TXRadioButton> createDiskImageBtn_;
    QPointer<XLoom::TXRadioButton> recoverDiskImageBtn_;
    QPointer<XLoom::TXLabel> label4_;
    QPointer<XLoom::TXImage> info1Image_;
    QPointer<XLoom::TXLabel> label1_;
    QPointer<XLoom::TXImage> info2Image_;
    QPointer<XLoom::TXLabel> label2_;
    QPointer<XLoom::TXImage> info3Image_;
    QPointer<XLoom::TXLabel> label3_;
};

} // namespace XQV

#pragma once
// The form of the read-error question: which cluster failed, and the four answers: ignore
// all further errors, skip this cluster, skip a number of clusters (typed into an edit that
// stands in the blank of its caption), or stop copying here.
#include "appframe/forms/control_rows.h"
#include "appframe/forms/win_form.h"

#include <QPointer>

class QLineEdit;

namespace XLoom {
class TXButton;
class TXGroupBox;
class TXImage;
class TXLabel;
class TXRadioButton;
} // namespace XLoom

namespace XQV {

class TXQVClusterErrorFrm : public XLoom::TXWinForm {
    X_OBJECT(TXQVClusterErrorFrm, XLoom::TXWinForm)
public:
    XLoom::TXImage* ErrorImage() const;
    XLoom::TXLabel* Label1() const;
    XLoom::TXLabel* Label2() const;
    XLoom::TXGroupBox* GroupBox1() const;
    XLoom::TXRadioButton* IgnoreBtn() const;
    XLoom::TXRadioButton* Skip1Btn() const;
    XLoom::TXRadioButton* SkipNBtn() const;
    XLoom::TXRadioButton* FinishBtn() const;
    QLineEdit* SkipEdit() const;
    XLoom::TXButton* OKBtn() const;

    // The answer the checked button stands for (1 ignore all, 2 skip one, 3 skip N, 4 stop),
    // and checking the button of an answer (anything else checks ignore all).
    uint8_t CheckedChoice() const;
    void CheckChoice(uint8_t choice);
    // Fits the form to its texts: wide enough for the cluster lines, the answers clear of the
    // box's caption, the count's edit in the blank of its caption.
    void Arrange();

protected:
    using TXWinForm::TXWinForm;
    void InitializeForm() override;
    void InitializeLg() override;

private:
    // The edit over the blank of the skip-N caption, wherever the caption's font puts it.
    void placeSkipEdit();

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXImage> errorImage_;
    QPointer<XLoom::TXLabel> label1_;
    QPointer<XLoom::TXLabel> label2_;
    QPointer<XLoom::TXGroupBox> groupBox1_;
    QPointer<XLoom::TXRadioButton> ignoreBtn_;
    QPointer<XLoom::TXRadioButton> skip1Btn_;
    QPointer<XLoom::TXRadioButton> skipNBtn_;
    QPointer<XLoom::TXRadioButton> finishBtn_;
    QPointer<XLoom::TXPlainControl<QLineEdit>> skipEdit_;
    QPointer<XLoom::TXButton> okBtn_;
};

} // namespace XQV

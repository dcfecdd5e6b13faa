#pragma once
// The dialogs before the wizard: the language dialog (which language Setup speaks, then Next
// or Cancel) and the start dialog (install now or first run a demo, in the language chosen).
// With fewer than two languages the language box and its label are hidden and the form is
// that much shorter.
#include "setup/classes/language_texts.h"
#include "setup/wizard/lg_combo_box.h"

#include "appframe/forms/control_rows.h"
#include "appframe/forms/win_form.h"

#include <QPointer>
#include <memory>

namespace XInstall {

class TXImage;
class TXLabel;
using XLoom::TXButton;

class TXInstallLgDlg : public XLoom::TXWinForm {
    X_OBJECT(TXInstallLgDlg, XLoom::TXWinForm)
public:
    TXLgComboBox* LanguageBox() const { return languageBox_; }
    TXButton* InstallBtn() const { return installBtn_; }
    // Cancel, or Run in DEMO Mode in the start dialog.
    TXButton* SecondBtn() const { return secondBtn_; }
    const XLoom::TXControlRows& Rows() const { return rows_; }
    // Fills the language box and shows or hides it with its label.
    void FillLanguages();

protected:
    using XLoom::TXWinForm::TXWinForm;
    void InitializeForm() override;
    void InitializeLg() override;
    // The question, the buttons' texts and results (the second button's name and result).
    virtual QString QuestionText() const;
    virtual const char* InstallKey() const;
    virtual QString InstallSuffix() const { return QStringLiteral(" >"); }
    virtual const char* SecondName() const { return "CancelBtn"; }
    virtual const char* SecondKey() const;
    virtual int SecondResult() const { return 2; }
    // Its designed width (a button's, or more for a longer caption).
    virtual int SecondWidth() const;

private:
    // The question's height to its text, the language rows when shown, the buttons below.
    void arrange();

    XLoom::TXControlRows rows_{this};
    QPointer<TXImage> image_;
    QPointer<TXLabel> question_;
    QPointer<TXLabel> lgLabel_;
    QPointer<TXLgComboBox> languageBox_;
    QPointer<TXButton> installBtn_;
    QPointer<TXButton> secondBtn_;
    std::unique_ptr<TXLgSubscription> language_;
};

class TXStartInstallDemoDlg : public TXInstallLgDlg {
    X_OBJECT(TXStartInstallDemoDlg, TXInstallLgDlg)
protected:
    using TXInstallLgDlg::TXInstallLgDlg;
    QString QuestionText() const override;
    const char* InstallKey() const override;
    QString InstallSuffix() const override { return QString(); }
    const char* SecondName() const override { return "DemoBtn"; }
    const char* SecondKey() const override;
    int SecondResult() const override { return 6; }
    int SecondWidth() const override;
};

} // namespace XInstall

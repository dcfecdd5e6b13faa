#pragma once
// The program's main window: the header strip with the page caption and the progress bar,
// the page area into which the page gear docks the current page, and the command row with
// About, the composer panel (the share buttons), the mode box, Back, Next, Cancel and Help.
// It shows what the current page asks for and turns clicks into action aspects: About and
// Help go to the application engine, Back, Next and Cancel to the window's subscribers.
#include "appframe/forms/control_rows.h"
#include "appframe/forms/custom_form.h"
#include "appframe/wizard/page_gear.h"
#include "wizard/flow/page_ids.h"
#include "wizard/flow/wizard_window.h"

#include <QPointer>

class QComboBox;

namespace XLoom {
class TXButton;
class TXComposer;
class TXPanel;
class TXSkinPanel;
class TXWizTopPanel;
} // namespace XLoom

namespace XQV {

class TXQVEngine;

class TXKVTFrm : public XLoom::TXCustomForm,
                 public XLoom::IXWizardDock<QWidget>,
                 public IXKVTWizardWindow {
    X_OBJECT(TXKVTFrm, XLoom::TXCustomForm)
public:
    // The client size and the smallest window, at 96 dots per inch.
    static constexpr QSize DesignSize{624, 448};
    static constexpr QSize MinimumSize{640, 480};

    // The recovery engine (not owned), set by the dialog before the window is used.
    TXQVEngine* Engine = nullptr;

    XLoom::TXWizTopPanel* TopPanel() const;
    XLoom::TXPanel* MainPanel() const;
    XLoom::TXSkinPanel* CommandPanel() const;
    XLoom::TXPanel* ComposerPanel() const;
    XLoom::TXComposer* Composer() const { return composer_; }
    QComboBox* ModeComboBox() const;
    XLoom::TXButton* AboutBtn() const;
    XLoom::TXButton* BackBtn() const;
    XLoom::TXButton* NextBtn() const;
    XLoom::TXButton* CancelBtn() const;
    XLoom::TXButton* HelpBtn() const;

    // The pages are docked into the page area.
    QWidget* GetDockSite() override;
    // The header, the buttons, the mode box and the permissions to size the window follow
    // what the pages of PageGear ask for.
    void BindPageGear(XCore::IXObservable* pageGear);
    // The skin's "tile" and "top" pictures behind the header; a missing one stays unset.
    void ApplySkinPictures();
    // What the page states ask of the window.
    void ShowNormalWindow() override;
    void ShowMaximizedWindow() override;
    void CloseWindow() override { close(); }
    // A TXProgressChangedAspect moves the header's progress bar.
    void ProgressChanged(XCore::IXNotification* notification);
    // The data gear's Mode: advanced for any entry but the first.
    void ModeComboBoxChange();

    void AboutBtnClick();
    void HelpBtnClick();
    void BackBtnClick();
    void NextBtnClick();
    // A cancel request to the subscribers; the cancel action follows unless one refused.
    void CancelBtnClick();

protected:
    explicit TXKVTFrm(host::Component* owner = nullptr);
    void InitializeForm() override;
    void InitializeLg() override;

private:
    void headerShow(XCore::IXNotification*);
    void headerHide(XCore::IXNotification*);
    void headerChanged(XCore::IXNotification* notification);
    void controlChanged(XCore::IXNotification* notification);
    void pageChanged(XCore::IXNotification* notification);
    // The button Return presses on Page: Next where it shows, Done on the pages that end a
    // road; none on the pages of running work.
    XLoom::TXButton* defaultActionOf(TXKVTPageID page) const;
    void deliver(XCore::TXCustomAspect* aspect);

    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXWizTopPanel> topPanel_;
    QPointer<XLoom::TXPanel> mainPanel_;
    QPointer<XLoom::TXSkinPanel> commandPanel_;
    QPointer<XLoom::TXPanel> composerPanel_;
    XLoom::TXComposer* composer_ = nullptr;
    QPointer<QComboBox> modeComboBox_;
    QPointer<XLoom::TXButton> aboutBtn_;
    QPointer<XLoom::TXButton> backBtn_;
    QPointer<XLoom::TXButton> nextBtn_;
    QPointer<XLoom::TXButton> cancelBtn_;
    QPointer<XLoom::TXButton> helpBtn_;
    std::vector<host::Ref<XCore::IXObserverKeeper>> gearKeepers_;
};

} // namespace XQV

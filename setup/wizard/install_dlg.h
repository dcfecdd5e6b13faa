#pragma once
// The installation wizard: a banner with the page's caption, eleven pages (Welcome, Readme,
// License, Components, Folder, Icons, Start, Installing, Upgrade, Upgrading, Finish) and the
// row of Back, Next and Cancel. SetupPages builds the road from the engine's script; the road
// itself (TXInstallPageFlow) decides where Next, Back and Cancel lead, and the form acts it
// out. Closing the form while the engine installs or upgrades is refused.
#include "setup/controls/plain_controls.h"
#include "setup/wizard/install_page_flow.h"

#include "appframe/forms/win_form.h"
#include "appframe/richedit/rich_edit.h"

#include <QPointer>
#include <functional>

class QLineEdit;
class QListWidget;
class QProgressBar;

namespace XLoom {
class TXScrollBox;
class TXShellTreeView;
} // namespace XLoom

namespace XInstall {

class TXCustomInstallEngine;
class TXComponentsPanel;
class TXEffectLabel;
class TXImage;
class TXLabel;

// Starts the installed program from the Finish page (Operation, File, Params, Folder); the
// default is ShellOpen. Tests put a recorder here.
using TXLaunchHook = std::function<bool(const QString& operation, const QString& file,
                                        const QString& params, const QString& folder)>;
void SetInstallLaunchHook(TXLaunchHook hook);

class TXInstallDlg : public XLoom::TXWinForm, private IXInstallPageActions {
    X_OBJECT(TXInstallDlg, XLoom::TXWinForm)
public:
    // Takes the form's progress callback back from the engine, which outlives the form.
    ~TXInstallDlg() override;
    // Fills the texts from Engine's script, builds the page sequence and shows its first page.
    void SetupPages(TXCustomInstallEngine* engine);
    // The applications checked on Welcome enter the selection (unchecked ones leave it) and
    // the Components page offers the components of the checked ones.
    void ApplyAppChoice() override;

    TXInstallPage ActivePage() const { return flow_.Page(); }
    const TXInstallPageFlow& Flow() const { return flow_; }
    // A control of the form by its name ("NextBtn", "LicenseChk", "Welcome" ...), nullptr
    // when it is not a T (our controls carry no meta-object of their own, so the type is
    // checked by the language).
    template <typename T> T* Control(const QString& name) const {
        return dynamic_cast<T*>(findChild<QWidget*>(name));
    }
    // Whether the installation was made (the wizard went past Installing).
    bool Installed() const { return installed_; }

    void BackBtnClick();
    void NextBtnClick();
    void CancelBtnClick();
    // Whether the form may close now (asks the user first where the road says so).
    bool FormCloseQuery();
    void LicenseChkClick();
    void ExistingFoldersListClick();
    void DestFolderTreeChange(const QString& path);
    void UpgradeFolderTreeChange(const QString& path);
    // A left click on a link of the readme or licence.
    void RichEditURLClick(host::Object* sender, const QString& url, XLoom::TXMouseButton button);
    // The engine's progress while installing and upgrading.
    void Progress(int kind, int percent, const QString& text);
    void UpgradeProgress(int kind, int percent, const QString& text);

protected:
    using XLoom::TXWinForm::TXWinForm;
    void InitializeForm() override;
    void InitializeLg() override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // IXInstallPageActions
    bool LoadPageText(TXInstallPage page) override;
    int ComponentCheckRows() const override;
    bool AcceptFolder() override;
    void TakeUpgradeFolder() override;
    void ShowPage(TXInstallPage page) override;
    bool Install() override;
    void Upgrade() override;
    void Terminate() override;

    // The close question, asked once; False when the user stays or the question failed.
    bool mayClose();
    void buildControls();
    void setButtons(TXInstallPage page);
    void enterStart();
    void fillWelcome();
    void fillFolders();
    // The tree opened at Folder, or at its nearest existing parent.
    void selectFolder(XLoom::TXShellTreeView* tree, const QString& folder);
    void showProgress(const char* fileLabel, const char* bar, int percent, const QString& text);
    bool isUpdate() const;
    void placeWelcomeRows();

    TXCustomInstallEngine* engine_ = nullptr;
    TXInstallPageFlow flow_{*this};
    QPointer<TXPanel> pages_;
    QPointer<TXComponentsPanel> welcomeComponents_;
    QPointer<TXComponentsPanel> componentsList_;
    bool installed_ = false;
    // Installing or upgrading: the form stays and Next waits.
    bool working_ = false;
    bool closing_ = false;
};

} // namespace XInstall

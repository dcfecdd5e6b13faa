#pragma once
// The installation wizard: a banner with the page's caption, eleven pages (Welcome, Readme,
// License, Components, Folder, Icons, Start, Installing, Upgrade, Upgrading, Finish) and the
// row of Back, Next and Cancel. SetupPages builds the road from the engine's script; the road
// itself (TXInstallPageFlow) decides where Next, Back and Cancel lead, and the form acts it
// out. Closing the form while the engine installs or upgrades is refused.
#include "setup/controls/plain_controls.h"
#include "setup/wizard/install_page_flow.h"
#include "setup/wizard/pages/install_pages.h"

#include "appframe/forms/control_rows.h"
#include "appframe/forms/win_form.h"
#include "appframe/richedit/rich_edit.h"

#include <QPointer>
#include <array>
#include <functional>
#include <memory>

namespace XLoom {
class TXShellTreeView;
} // namespace XLoom

namespace XInstall {

class TXCustomInstallEngine;
class TXImage;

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
    // Every row the form was built from (the pages' too), for tests to walk.
    const XLoom::TXControlRows& Rows() const { return rows_; }
    TXComponentsPanel* WelcomeComponents() const;
    TXComponentsPanel* ComponentsList() const;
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
    bool AcceptInstallChoice() override;
    void TakeUpgradeFolder() override;
    void ShowPage(TXInstallPage page) override;
    bool Install() override;
    void Upgrade() override;
    void Terminate() override;

    // The close question, asked once; False when the user stays or the question failed.
    bool mayClose();
    void buildControls();
    void connectControls();
    void setButtons(TXInstallPage page);
    void enterStart();
    void fillWelcome();
    void fillFolders();
    // The tree opened at Folder, or at its nearest existing parent.
    void selectFolder(XLoom::TXShellTreeView* tree, const QString& folder);
    bool isUpdate() const;

    TXCustomInstallEngine* engine_ = nullptr;
    TXInstallPageFlow flow_{*this};
    XLoom::TXControlRows rows_{this};
    QPointer<TXImage> topImage_;
    QPointer<XLoom::TXEffectLabel> pageLabel_;
    QPointer<XLoom::TXButton> backBtn_;
    QPointer<XLoom::TXButton> nextBtn_;
    QPointer<XLoom::TXButton> cancelBtn_;
    std::unique_ptr<TXWelcomePage> welcome_;
    std::unique_ptr<TXReadmePage> readme_;
    std::unique_ptr<TXLicensePage> license_;
    std::unique_ptr<TXComponentsPage> components_;
    std::unique_ptr<TXFolderPage> folder_;
    std::unique_ptr<TXIconsPage> icons_;
    std::unique_ptr<TXStartPage> start_;
    std::unique_ptr<TXProgressPage> installing_;
    std::unique_ptr<TXUpgradePage> upgrade_;
    std::unique_ptr<TXProgressPage> upgrading_;
    std::unique_ptr<TXFinishPage> finish_;
    // The pages by their index.
    std::array<TXSetupPage*, kInstallPageCount> pages_{};
    bool installed_ = false;
    // Installing or upgrading: the form stays and Next waits.
    bool working_ = false;
    bool closing_ = false;
};

} // namespace XInstall

#pragma once
// The eleven pages of the installation wizard, each its own table of rows with typed
// controls: Welcome, Readme, License, Components, Folder, Icons, Start, Installing, Upgrade,
// Upgrading and Finish. The pages hold controls and place them; what the controls show and
// what the choices do is the wizard's (install_dlg).
#include "setup/wizard/pages/setup_page.h"

#include <QPointer>

class QLineEdit;
class QListWidget;
class QProgressBar;

namespace XLoom {
class TXCheckBox;
class TXRichEdit;
class TXScrollBox;
class TXShellTreeView;
} // namespace XLoom

namespace XInstall {

class TXComponentsPanel;

class TXWelcomePage : public TXSetupPage {
public:
    TXWelcomePage(XLoom::TXControlRows& rows, QWidget* pageArea, host::Component* owner);
    // The list of applications below the welcome text as it now wraps, fitted to its rows.
    void PlaceList();

    QPointer<TXLabel> Title;
    QPointer<TXLabel> Text;
    QPointer<XLoom::TXScrollBox> Scroll;
    QPointer<TXComponentsPanel> Apps;
    QPointer<TXLabel> Copyright;
};

class TXReadmePage : public TXSetupPage {
public:
    TXReadmePage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<XLoom::TXRichEdit> Text;
};

class TXLicensePage : public TXSetupPage {
public:
    TXLicensePage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<XLoom::TXRichEdit> Text;
    QPointer<XLoom::TXCheckBox> Accept;
};

class TXComponentsPage : public TXSetupPage {
public:
    TXComponentsPage(XLoom::TXControlRows& rows, QWidget* pageArea, host::Component* owner);
    // The list spans the box and the box's page takes the list's height.
    void FitList();

    QPointer<XLoom::TXScrollBox> Scroll;
    QPointer<TXComponentsPanel> List;
};

class TXFolderPage : public TXSetupPage {
public:
    TXFolderPage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<TXLabel> Caption;
    QPointer<QLineEdit> Folder;
    QPointer<XLoom::TXShellTreeView> Tree;
};

class TXIconsPage : public TXSetupPage {
public:
    TXIconsPage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<QLineEdit> MenuFolder;
    QPointer<QListWidget> ExistingFolders;
    QPointer<XLoom::TXCheckBox> DesktopShortcut;
};

class TXStartPage : public TXSetupPage {
public:
    TXStartPage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<XLoom::TXRichEdit> Summary;
};

// Installing and Upgrading: the same rows under names of their own.
struct TXProgressRowNames {
    const char* Section;
    const char* File;
    const char* Bar;
};

class TXProgressPage : public TXSetupPage {
public:
    TXProgressPage(XLoom::TXControlRows& rows, QWidget* pageArea, TXInstallPage page,
                   const TXProgressRowNames& names);
    // The file being worked on and how far the work is (0 to 100).
    void Show(int percent, const QString& text);

    QPointer<TXLabel> Section;
    QPointer<TXLabel> File;
    QPointer<QProgressBar> Bar;
};

class TXUpgradePage : public TXSetupPage {
public:
    TXUpgradePage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<QLineEdit> Folder;
    QPointer<XLoom::TXShellTreeView> Tree;
};

class TXFinishPage : public TXSetupPage {
public:
    TXFinishPage(XLoom::TXControlRows& rows, QWidget* pageArea);
    QPointer<TXLabel> Text;
    QPointer<XLoom::TXCheckBox> Launch;
};

} // namespace XInstall

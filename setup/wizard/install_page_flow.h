#pragma once
// The installation wizard's road: which of its eleven pages a script shows and in what order,
// how Next, Back and Cancel move along them, the caption and buttons of each page, and what
// closing the wizard does. Decisions only: the wizard's form acts them out through
// IXInstallPageActions.
#include <QString>
#include <cstdint>
#include <vector>

namespace XInstall {

enum TXInstallPage : uint8_t {
    ipWelcome,
    ipReadme,
    ipLicense,
    ipComponents,
    ipFolder,
    ipIcons,
    ipStart,
    ipInstalling,
    ipUpgrade,
    ipUpgrading,
    ipFinish,
};
constexpr int kInstallPageCount = 11;
// The page's name as the form names it ("Welcome", "Readme" ...); empty for no page.
const char* InstallPageNameText(TXInstallPage page);
QString InstallPageName(TXInstallPage page);

// What a script brings that decides its pages.
struct TXPageSequenceFacts {
    bool Readme = false;  // a readme text for the language
    bool License = false; // a licence text for the language
    bool Folder = false;  // a default folder name
    bool Group = false;   // a default menu group name
    bool Upgrade = false; // an earlier installation's folder and upgrade items
};
// Welcome, the readme and licence when there are texts, Components, the Folder and Icons
// pages when there are defaults for them, Start, Installing, the two upgrade pages when there
// is something to upgrade, Finish.
std::vector<TXInstallPage> BuildPageSequence(const TXPageSequenceFacts& facts);

// The caption and buttons a page shows on entering it. A key left empty keeps the button's
// text as it is; Next's text is "Next >" on every page that names none.
struct TXPageButtons {
    const char* CaptionKey;
    bool BackVisible, NextVisible, CancelVisible, CancelEnabled;
    const char* NextKey;
    const char* CancelKey;
};
const TXPageButtons& PageButtons(TXInstallPage page);

// The wizard's side of the road.
class IXInstallPageActions {
public:
    // Loads the readme or licence of the present choice into its page; False when the text is
    // empty (the page is then passed).
    virtual bool LoadPageText(TXInstallPage page) = 0;
    // The check rows of the Components page (none: the page is passed).
    virtual int ComponentCheckRows() const = 0;
    // Leaving Welcome: the applications chosen and the components offered for them.
    virtual void ApplyAppChoice() = 0;
    // Leaving Folder: takes the folder typed; False keeps the user on the page (the reason
    // has been shown).
    virtual bool AcceptFolder() = 0;
    // Leaving Start (Install pressed): whether the choice can be installed; False keeps the
    // user on the page (the reason has been shown).
    virtual bool AcceptInstallChoice() = 0;
    // Leaving Upgrade: takes the folder of the earlier installation.
    virtual void TakeUpgradeFolder() = 0;
    virtual void ShowPage(TXInstallPage page) = 0;
    // Installs (Installing page); False when nothing more can be done.
    virtual bool Install() = 0;
    // Upgrades (Upgrading page).
    virtual void Upgrade() = 0;
    // After a failed installation: Setup ends.
    virtual void Terminate() = 0;

protected:
    ~IXInstallPageActions() = default;
};

class TXInstallPageFlow {
public:
    explicit TXInstallPageFlow(IXInstallPageActions& actions) : actions_(actions) {}

    // Takes Sequence (which starts with Welcome) and shows its first page.
    void Start(std::vector<TXInstallPage> sequence);
    const std::vector<TXInstallPage>& Sequence() const { return sequence_; }
    int Position() const { return position_; }
    TXInstallPage Page() const;

    // Leaves the page (its checks may keep the user there), moves one page on, passing pages
    // with nothing to show, and shows it; reaching Installing installs, reaching Upgrading
    // upgrades, and either then moves on by itself.
    void Next();
    // Moves one page back, passing pages with nothing to show; from Installing on, the road
    // goes forward only.
    void Back();
    // On the Upgrade page the upgrade is left out (Upgrading is passed) and the answer is
    // False; elsewhere True: the wizard should close (which may ask first).
    bool Cancel();

private:
    // Whether the page at Position has nothing to show (its text is loaded on the way).
    bool passed(int position);
    void show();

    IXInstallPageActions& actions_;
    std::vector<TXInstallPage> sequence_;
    int position_ = 0;
};

// What a request to close the wizard leads to.
enum class TXCloseAction {
    Refuse, // installing or upgrading: the window stays
    Close,  // Finish: the wizard closes
    Launch, // Finish with the program to start: it starts, then the wizard closes
    Ask,    // elsewhere: the user is asked whether to leave Setup
};
// Busy: an installation or upgrade runs. LaunchWanted: the launch box is shown and checked
// and the first application names a program.
TXCloseAction CloseAction(TXInstallPage page, bool busy, bool launchWanted);

} // namespace XInstall

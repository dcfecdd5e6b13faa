/*
 * Keeps the wizard's page sequence and the position in it, and turns Next, Back and Cancel into
 * calls on IXInstallPageActions. Next first lets the page being left act or refuse, then steps
 * over pages with nothing to show, shows the one reached and, on a working page, runs the work
 * before moving on. Start must come first, since until then the sequence is empty and Next and
 * Back do nothing.
 */
#include "setup/wizard/install_page_flow.h"

#include <array>

namespace XInstall {

const char* InstallPageNameText(TXInstallPage page) {
    // Indexed by the enum's value, so the names must keep the order of TXInstallPage.
    static const std::array<const char*, kInstallPageCount> names = {
        "Welcome", "Readme",     "License", "Components", "Folder", "Icons",
        "Start",   "Installing", "Upgrade", "Upgrading",  "Finish"};
    return page < kInstallPageCount ? names[page] : "";
}

QString InstallPageName(TXInstallPage page) {
    return QString::fromLatin1(InstallPageNameText(page));
}

// With only a licence and an upgrade the result is Welcome, License, Components, Start,
// Installing, Upgrade, Upgrading, Finish. Cancel relies on the last three standing together.
std::vector<TXInstallPage> BuildPageSequence(const TXPageSequenceFacts& facts) {
    std::vector<TXInstallPage> pages{ipWelcome};
    if (facts.Readme)
        pages.push_back(ipReadme);
    if (facts.License)
        pages.push_back(ipLicense);
    pages.push_back(ipComponents);
    if (facts.Folder)
        pages.push_back(ipFolder);
    if (facts.Group)
        pages.push_back(ipIcons);
    pages.push_back(ipStart);
    pages.push_back(ipInstalling);
    if (facts.Upgrade) {
        pages.push_back(ipUpgrade);
        pages.push_back(ipUpgrading);
    }
    pages.push_back(ipFinish);
    return pages;
}

const TXPageButtons& PageButtons(TXInstallPage page) {
    // Caption, Back, Next, Cancel shown, Cancel enabled, Next's text, Cancel's text.
    static const std::array<TXPageButtons, kInstallPageCount> table = {{
        {"ycvmadwdsali", false, true, true, true, nullptr, "ycmrxtrdrmcs"},
        {"yclhmmvxjihv", true, true, true, true, nullptr, nullptr},
        {"ycekzdvzufho", true, true, true, true, nullptr, nullptr},
        {"yckpgulcxezq", true, true, true, true, nullptr, nullptr},
        {"ycwvomsaslww", true, true, true, true, nullptr, nullptr},
        {"ycgabpsgplkv", true, true, true, true, nullptr, nullptr},
        {"ycroxbeupujq", true, true, true, true, "ycroxbeupujq", nullptr},
        {"ycvmadwdsali", false, false, true, false, nullptr, "ycmrxtrdrmcs"},
        {"ycawedfdujns", false, true, true, true, "ycawedfdujns", "ycfbhpalmwjo"},
        {"ychcsfxlrvru", false, false, true, false, nullptr, "ycmrxtrdrmcs"},
        {"yczqfgdwykrf", false, false, true, true, nullptr, "ycavkvsauemk"},
    }};
    // Rows are found by the enum's value; a value out of range gets Welcome's row.
    return table[page < kInstallPageCount ? page : ipWelcome];
}

TXInstallPage TXInstallPageFlow::Page() const {
    return sequence_.empty() ? ipWelcome : sequence_[size_t(position_)];
}

void TXInstallPageFlow::Start(std::vector<TXInstallPage> sequence) {
    sequence_ = std::move(sequence);
    position_ = 0;
    show();
}

// Asking about a readme or licence also loads its text, so each step over the page in either
// direction loads it afresh for the present choice.
bool TXInstallPageFlow::passed(int position) {
    const TXInstallPage page = sequence_[size_t(position)];
    if (page == ipReadme || page == ipLicense)
        return !actions_.LoadPageText(page);
    return page == ipComponents && actions_.ComponentCheckRows() == 0;
}

void TXInstallPageFlow::Next() {
    if (sequence_.empty())
        return;
    // Runs before the move: the application choice made on Welcome must be in place when passed
    // counts the component rows, and a refusal returns with the position unchanged.
    switch (Page()) {
    case ipWelcome:
        actions_.ApplyAppChoice();
        break;
    case ipFolder:
        if (!actions_.AcceptFolder())
            return;
        break;
    case ipStart:
        if (!actions_.AcceptInstallChoice())
            return;
        break;
    case ipUpgrade:
        actions_.TakeUpgradeFolder();
        break;
    default:
        break;
    }
    const int last = int(sequence_.size()) - 1;
    if (position_ >= last)
        return;
    // Every page with nothing to show is passed, not only the first: a page shown without
    // its text would ask the user to accept a licence that is not there.
    do
        ++position_;
    while (position_ < last && passed(position_));
    show();
    // The page is shown before the work starts and stays the current one while it runs. After a
    // failure the position stays on Installing; otherwise the sequence must hold a page after it.
    if (Page() == ipInstalling) {
        if (!actions_.Install()) {
            actions_.Terminate();
            return;
        }
        ++position_;
        show();
    } else if (Page() == ipUpgrading) {
        actions_.Upgrade();
        ++position_;
        show();
    }
}

void TXInstallPageFlow::Back() {
    // Compares enum values, so Upgrade, Upgrading and Finish are refused along with Installing.
    if (sequence_.empty() || position_ == 0 || Page() >= ipInstalling)
        return;
    do
        --position_;
    while (position_ > 0 && passed(position_));
    show();
}

bool TXInstallPageFlow::Cancel() {
    if (Page() != ipUpgrade)
        return true;
    // Upgrade at position 4 of 7 pages leads to 6, Finish, without calling Upgrade; min keeps the
    // position inside the sequence.
    position_ = std::min(position_ + 2, int(sequence_.size()) - 1);
    show();
    return false;
}

void TXInstallPageFlow::show() {
    actions_.ShowPage(Page());
}

TXCloseAction CloseAction(TXInstallPage page, bool busy, bool launchWanted) {
    // Tested first, so running work refuses the close whatever the page; launchWanted counts only
    // on Finish.
    if (busy)
        return TXCloseAction::Refuse;
    if (page != ipFinish)
        return TXCloseAction::Ask;
    return launchWanted ? TXCloseAction::Launch : TXCloseAction::Close;
}

} // namespace XInstall

// The installation wizard's road: the pages a script shows and how Next, Back and Cancel move
// along them, with a recording stand-in for the wizard's form.
#include "setup/wizard/install_page_flow.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <set>

using namespace XInstall;

namespace {

// Joins the page names with single spaces, so a whole sequence is compared as one string: a page
// that is missing, added or out of order fails the comparison and can be read in the message. An
// empty sequence gives an empty string.
QString Names(const std::vector<TXInstallPage>& pages) {
    QStringList names;
    for (TXInstallPage page : pages)
        names << InstallPageName(page);
    return names.join(u' ');
}

// The rows fill this aggregate by position, so a change in the order of the fields changes what
// each row means.
struct SequenceCase {
    const char* Name;
    // The flags, also given by position, add in turn Readme, License, Folder, Icons, and last the
    // pair Upgrade and Upgrading. {false, false, true, false, true} thus gives Folder before Start
    // and the pair between Installing and Finish; {} leaves them all out.
    TXPageSequenceFacts Facts;
    const char* Pages;
};

class PageSequence : public ::testing::TestWithParam<SequenceCase> {};

// Looks at the list of pages alone. Whether a listed page is then shown or passed is decided on
// the road, which PageRoad covers.
TEST_P(PageSequence, FollowsTheScript) {
    EXPECT_EQ(Names(BuildPageSequence(GetParam().Facts)), QLatin1String(GetParam().Pages));
}

// Each row's Name becomes part of its test's name, where gtest takes only letters, digits and
// underscores and no name twice.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PageSequence,
    ::testing::Values(
        SequenceCase{"bare", {}, "Welcome Components Start Installing Finish"},
        SequenceCase{"texts",
                     {true, true, false, false, false},
                     "Welcome Readme License Components Start Installing Finish"},
        SequenceCase{"licence_only",
                     {false, true, false, false, false},
                     "Welcome License Components Start Installing Finish"},
        SequenceCase{"folder_and_group",
                     {false, false, true, true, false},
                     "Welcome Components Folder Icons Start Installing Finish"},
        SequenceCase{"group_only",
                     {false, false, false, true, false},
                     "Welcome Components Icons Start Installing Finish"},
        SequenceCase{"upgrade",
                     {false, false, true, false, true},
                     "Welcome Components Folder Start Installing Upgrade Upgrading Finish"},
        SequenceCase{"everything",
                     {true, true, true, true, true},
                     "Welcome Readme License Components Folder Icons Start Installing Upgrade "
                     "Upgrading Finish"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Records what the road asks of the wizard: pages shown by name, other steps in brackets.
class RecordingWizard : public IXInstallPageActions {
public:
    // The pages for which LoadPageText answers yes; a listed Readme or License that is not in here
    // gets passed.
    std::set<TXInstallPage> texts;
    // Zero makes the road pass the Components page in both directions, although the sequence lists
    // it.
    int checkRows = 0;
    bool folderAccepted = true;
    bool installs = true;
    // How many times the choice on the Start page is refused before it is accepted.
    int choiceRefusals = 0;
    // One list for pages and steps alike, so that their order against each other is checked too,
    // such as a page being shown before the work it stands for begins.
    QStringList log;

    // Leaves no entry in the log: a passed page can be told only by its name not being there.
    bool LoadPageText(TXInstallPage page) override { return texts.count(page) > 0; }
    int ComponentCheckRows() const override { return checkRows; }
    // Logged on each Next from Welcome, before the next page is picked, since the choice of
    // applications decides which texts there are. Going back to Welcome and on again logs it
    // again.
    void ApplyAppChoice() override { log << QStringLiteral("[apps]"); }
    // Logs both answers, so a refusal can be seen even though no page is shown after it.
    bool AcceptFolder() override {
        log << QString::fromLatin1(folderAccepted ? "[folder]" : "[folder refused]");
        return folderAccepted;
    }
    // Counts the refusals down and logs only those; an accepted choice leaves no mark. With
    // choiceRefusals at 1 the first Next on Start is refused and the second goes on to Installing.
    bool AcceptInstallChoice() override {
        if (choiceRefusals == 0)
            return true;
        --choiceRefusals;
        log << QStringLiteral("[choice refused]");
        return false;
    }
    void TakeUpgradeFolder() override { log << QStringLiteral("[old folder]"); }
    void ShowPage(TXInstallPage page) override { log << InstallPageName(page); }
    // The answer picks the way on: true leads to Finish or Upgrade, false to Terminate with no
    // further page.
    bool Install() override {
        log << QStringLiteral("[install]");
        return installs;
    }
    // Gives no result back, so the road goes on to Finish after it.
    void Upgrade() override { log << QStringLiteral("[upgrade]"); }
    // Only leaves a mark, so the test keeps running and can compare the log.
    void Terminate() override { log << QStringLiteral("[end]"); }
};

// One walk: the pages, the wizard's answers, the keys pressed and the log they must leave.
struct RoadCase {
    const char* Name;
    TXPageSequenceFacts Facts;
    std::set<TXInstallPage> Texts; // pages whose text is there when the road reaches them
    int CheckRows;
    bool FolderAccepted;
    bool Installs;
    const char* Keys; // N Next, B Back, C Cancel
    const char* Log;  // after the first page
    // Last and with a default, so that only the row that needs a refusal has to give it.
    int ChoiceRefusals = 0;
};

class PageRoad : public ::testing::TestWithParam<RoadCase> {};

// The wizard gets its answers before the flow starts. It is declared before the flow, which calls
// it, and so outlives it.
TEST_P(PageRoad, MovesAsTheUserAsks) {
    const RoadCase& road = GetParam();
    RecordingWizard wizard;
    wizard.texts = road.Texts;
    wizard.checkRows = road.CheckRows;
    wizard.folderAccepted = road.FolderAccepted;
    wizard.installs = road.Installs;
    wizard.choiceRefusals = road.ChoiceRefusals;
    TXInstallPageFlow flow(wizard);
    flow.Start(BuildPageSequence(road.Facts));
    // Drops what Start logged, so the expected logs begin with the answer to the first key.
    wizard.log.clear();
    for (const char* key = road.Keys; *key; ++key) {
        // Cancel answers true when the wizard is to close, logged as [close]. On the Upgrade page
        // it moves the road to Finish itself and answers false, so no [close] follows.
        if (*key == 'N')
            flow.Next();
        else if (*key == 'B')
            flow.Back();
        else if (*key == 'C' && flow.Cancel())
            wizard.log << QStringLiteral("[close]");
    }
    EXPECT_EQ(wizard.log.join(u' '), QLatin1String(road.Log));
}

const TXPageSequenceFacts kTexts{true, true, true, false, false};
// With the keys NNNC and no component rows: N applies the choice and shows Folder, N accepts the
// folder and shows Start, N shows Installing, installs and shows Upgrade within the one call, and
// C shows Finish.
const TXPageSequenceFacts kUpgrade{false, false, true, false, true};

INSTANTIATE_TEST_SUITE_P(
    Roads, PageRoad,
    ::testing::Values(
        // Without component rows the Components page is passed both ways.
        RoadCase{"no_components_both_ways", {}, {}, 0, true, true, "NB", "[apps] Start Welcome"},
        RoadCase{"components_shown", {}, {}, 2, true, true, "NB", "[apps] Components Welcome"},
        RoadCase{"install_to_finish",
                 {},
                 {},
                 0,
                 true,
                 true,
                 "NN",
                 "[apps] Start Installing [install] Finish"},
        // A choice that cannot be installed keeps the user on Start, from where he can go
        // back and choose again.
        RoadCase{"refused_choice_stays_on_start",
                 {},
                 {},
                 0,
                 true,
                 true,
                 "NNBNN",
                 "[apps] Start [choice refused] Welcome [apps] Start Installing [install] Finish",
                 1},
        RoadCase{"failed_install_ends",
                 {},
                 {},
                 0,
                 true,
                 false,
                 "NN",
                 "[apps] Start Installing [install] [end]"},
        // A readme that the chosen applications do not have is passed, and so is an empty
        // licence after it: no page is shown without its text.
        RoadCase{"readme_passed",
                 kTexts,
                 {ipLicense},
                 1,
                 true,
                 true,
                 "NNB",
                 "[apps] License Components License"},
        RoadCase{"both_texts_passed",
                 kTexts,
                 {},
                 0,
                 true,
                 true,
                 "NBN",
                 "[apps] Folder Welcome [apps] Folder"},
        RoadCase{"texts_read",
                 kTexts,
                 {ipReadme, ipLicense},
                 1,
                 true,
                 true,
                 "NNNNBBBB",
                 "[apps] Readme License Components Folder Components License Readme Welcome"},
        RoadCase{"folder_refused_stays",
                 kTexts,
                 {},
                 0,
                 false,
                 true,
                 "NNN",
                 "[apps] Folder [folder refused] [folder refused]"},
        RoadCase{"folder_taken", kTexts, {}, 0, true, true, "NN", "[apps] Folder [folder] Start"},
        // Installing cannot be left backwards, and Finish is the end of the road.
        RoadCase{"no_way_back",
                 {},
                 {},
                 0,
                 true,
                 true,
                 "NNBBN",
                 "[apps] Start Installing [install] Finish"},
        RoadCase{"upgrade_runs",
                 kUpgrade,
                 {},
                 0,
                 true,
                 true,
                 "NNNN",
                 "[apps] Folder [folder] Start Installing [install] Upgrade [old folder] "
                 "Upgrading [upgrade] Finish"},
        RoadCase{"cancel_skips_upgrade",
                 kUpgrade,
                 {},
                 0,
                 true,
                 true,
                 "NNNC",
                 "[apps] Folder [folder] Start Installing [install] Upgrade Finish"},
        RoadCase{
            "cancel_elsewhere_closes", {}, {}, 2, true, true, "NC", "[apps] Components [close]"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PageButtons, TheRoadsEndsHaveNoWayBack) {
    for (TXInstallPage page : {ipWelcome, ipInstalling, ipUpgrade, ipUpgrading, ipFinish})
        EXPECT_FALSE(PageButtons(page).BackVisible) << InstallPageName(page).toStdString();
    // While work runs there is no Next, and Cancel is disabled.
    for (TXInstallPage page : {ipInstalling, ipUpgrading}) {
        EXPECT_FALSE(PageButtons(page).NextVisible);
        EXPECT_FALSE(PageButtons(page).CancelEnabled);
    }
    // The keys are C strings: EXPECT_STREQ compares their characters, where EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(PageButtons(ipStart).NextKey, "ycroxbeupujq");
    EXPECT_STREQ(PageButtons(ipUpgrade).CancelKey, "ycfbhpalmwjo");
    EXPECT_STREQ(PageButtons(ipFinish).CancelKey, "ycavkvsauemk");
}

// Busy outweighs the page and the launch choice: even Finish with a launch wanted is refused. When
// idle, the pages tried before Finish ask first, and only on Finish does Launch decide between
// closing and launching.
TEST(CloseAction, RefusedWhileBusyAskedBeforeFinish) {
    struct Case {
        TXInstallPage Page;
        bool Busy, Launch;
        TXCloseAction Action;
    };
    for (const Case& c : {Case{ipInstalling, true, false, TXCloseAction::Refuse},
                          Case{ipUpgrading, true, true, TXCloseAction::Refuse},
                          Case{ipFinish, true, true, TXCloseAction::Refuse},
                          Case{ipWelcome, false, true, TXCloseAction::Ask},
                          Case{ipUpgrade, false, false, TXCloseAction::Ask},
                          Case{ipFinish, false, false, TXCloseAction::Close},
                          Case{ipFinish, false, true, TXCloseAction::Launch}})
        EXPECT_EQ(CloseAction(c.Page, c.Busy, c.Launch), c.Action)
            << InstallPageName(c.Page).toStdString() << " busy " << c.Busy;
}

} // namespace

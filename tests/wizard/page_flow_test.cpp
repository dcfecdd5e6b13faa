// How the wizard moves: the page each button leads to on every page and in both modes, what
// the end of the work does, the pages that ask before the window closes, the found-files
// page's Next and exit question, and what a road leaves at the welcome page. Over plain page
// frames and an engine that starts no work; and over the program's frames, the window's and
// the action page's sizes on repeated visits and the found files' list at a road's end.
#include "appframe/controls/buttons.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/wizard/page_gear.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "core/app/core_app.h"
#include "core/errors/error_codes.h"
#include "recovery/files/file_item.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/view/view_texts.h"
#include "tests/wizard/flow_rig.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/flow/kvt_page_states.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/view/kvt_view_gear.h"
#include "wizard/window/kvt_frm.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class PageFlow : public EnglishWizardTest {};

enum class Press { Next, Back, Cancel };

struct MoveRow {
    const char* name;
    uint8_t mode;
    int action; // chosen on the action page first; -1 none
    TXKVTPageID from;
    TXKVTPageID enteredFrom; // the page the wizard comes from, when it matters
    Press press;
    TXKVTPageID expected;
    bool fileChosen = true;
    bool diskNotReady = false;
};

// clang-format off
const MoveRow kMoves[] = {
    {"WelcomeTypicalGoesToTheDisk",       qvModeTypical,  -1, wpWelcome, wpNone, Press::Next, wpDisk},
    {"WelcomeAdvancedGoesToTheActions",   qvModeAdvanced, -1, wpWelcome, wpNone, Press::Next, wpAction},
    {"ActionDiskGoesToTheDisk",           qvModeAdvanced, 0, wpAction, wpWelcome, Press::Next, wpDisk},
    {"ActionMakeImageAsksForTheFile",     qvModeAdvanced, 1, wpAction, wpWelcome, Press::Next, wpImageFileDisk},
    {"ActionMakeImageWithoutAFileStays",  qvModeAdvanced, 1, wpAction, wpWelcome, Press::Next, wpAction, false},
    {"ActionScanImageGoesToTheFileTypes", qvModeAdvanced, 2, wpAction, wpWelcome, Press::Next, wpFileTypes},
    {"ActionScanImageWithoutAFileStays",  qvModeAdvanced, 2, wpAction, wpWelcome, Press::Next, wpAction, false},
    {"ActionBack",                        qvModeAdvanced, -1, wpAction, wpWelcome, Press::Back, wpWelcome},
    {"ActionCancel",                      qvModeAdvanced, -1, wpAction, wpWelcome, Press::Cancel, wpWelcome},
    {"DiskTypicalStartsTheScan",          qvModeTypical,  -1, wpDisk, wpWelcome, Press::Next, wpScanning},
    {"DiskAdvancedGoesToTheFileTypes",    qvModeAdvanced, -1, wpDisk, wpAction, Press::Next, wpFileTypes},
    {"DiskNotReadyStillGoesOn",           qvModeAdvanced, -1, wpDisk, wpAction, Press::Next, wpFileTypes, true, true},
    {"DiskTypicalBack",                   qvModeTypical,  -1, wpDisk, wpWelcome, Press::Back, wpWelcome},
    {"DiskAdvancedBack",                  qvModeAdvanced, -1, wpDisk, wpAction, Press::Back, wpAction},
    {"DiskCancel",                        qvModeAdvanced, -1, wpDisk, wpAction, Press::Cancel, wpWelcome},
    {"ImageFileDiskGoesToTheCopy",        qvModeAdvanced, -1, wpImageFileDisk, wpAction, Press::Next, wpImageFile},
    {"ImageFileDiskNotReadyStays",        qvModeAdvanced, -1, wpImageFileDisk, wpAction, Press::Next, wpImageFileDisk, true, true},
    {"ImageFileDiskBack",                 qvModeAdvanced, -1, wpImageFileDisk, wpAction, Press::Back, wpAction},
    {"ImageFileDiskCancel",               qvModeAdvanced, -1, wpImageFileDisk, wpAction, Press::Cancel, wpWelcome},
    {"FileTypesBackToTheDisk",            qvModeAdvanced, -1, wpFileTypes, wpDisk, Press::Back, wpDisk},
    {"FileTypesBackToTheActions",         qvModeAdvanced, -1, wpFileTypes, wpAction, Press::Back, wpAction},
    {"FileTypesStartsTheScan",            qvModeAdvanced, -1, wpFileTypes, wpDisk, Press::Next, wpScanning},
    {"FileTypesCancel",                   qvModeAdvanced, -1, wpFileTypes, wpDisk, Press::Cancel, wpWelcome},
    {"ImageFinishCancel",                 qvModeAdvanced, -1, wpImageFileFinish, wpImageFile, Press::Cancel, wpWelcome},
    {"FinishCancel",                      qvModeTypical,  -1, wpFinish, wpRestoring, Press::Cancel, wpWelcome},
};
// clang-format on

class PageMoves : public PageFlow, public testing::WithParamInterface<MoveRow> {};

} // namespace

TEST_P(PageMoves, LeadToTheirPage) {
    const MoveRow& row = GetParam();
    FlowRig rig;
    QTemporaryDir dir;
    rig.ChosenFile = row.fileChosen ? dir.filePath("card.img") : QString();
    rig.Data()->Mode = row.mode;
    if (row.enteredFrom != wpNone)
        rig.Gear()->GoToPage(row.enteredFrom);
    rig.Gear()->GoToPage(row.from);
    ASSERT_EQ(rig.Page(), row.from);
    if (row.action >= 0)
        rig.SelectAction(uint8_t(row.action));
    if (row.from == wpDisk || row.from == wpImageFileDisk)
        rig.SelectDisk(QStringLiteral("/dev/sdz"), row.diskNotReady);
    switch (row.press) {
    case Press::Next:
        rig.Window()->NextBtn()->click();
        break;
    case Press::Back:
        rig.Window()->BackBtn()->click();
        break;
    case Press::Cancel:
        rig.Window()->CancelBtn()->click();
        break;
    }
    EXPECT_EQ(rig.Page(), row.expected);
    EXPECT_EQ(rig.PagesShown.back(), row.expected);
    if (row.action >= 0 && row.fileChosen && row.press == Press::Next) {
        EXPECT_EQ(rig.Data()->SourceKind, row.action);
        if (row.action > 0) {
            EXPECT_EQ(rig.Data()->ImagePath, rig.ChosenFile);
        }
    }
    if (row.from == wpWelcome && row.mode == qvModeTypical) {
        EXPECT_EQ(rig.Data()->SourceKind, qvSourceDisk);
    }
    EXPECT_EQ(rig.Told.isEmpty(), !row.diskNotReady || row.from != wpImageFileDisk);
}

INSTANTIATE_TEST_SUITE_P(Table, PageMoves, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of the work moves the wizard on, or back with the reason told.
TEST_F(PageFlow, TheEndOfTheWorkMovesTheWizard) {
    struct Row {
        const char* operation;
        int code;
        TXKVTPageID from;
        TXKVTPageID expected;
        uint32_t header; // 0: not checked
        const char* told;
    };
    const Row rows[] = {
        {"DeepScan", 0, wpScanning, wpImages, ftScanDoneHeader, nullptr},
        {"DeepScan", 1, wpScanning, wpImages, ftScanStoppedHeader, nullptr},
        {"Scan", 0, wpScanning, wpImages, ftScanDoneHeader, nullptr},
        {"DeepScan", 11, wpScanning, wpDisk, 0, "8600EAFD"},
        {"DeepScan", 10, wpScanning, wpDisk, 0, "8600A3C3"},
        {"DeepScan", 44, wpScanning, wpDisk, 0, "8600A3C3"},
        {"Restore", 0, wpRestoring, wpFinish, ftRestoredHeader, nullptr},
        {"Restore", 11, wpRestoring, wpImages, 0, "8600EAFD"},
        {"ImageFile", 0, wpImageFile, wpImageFileFinish, ftImageDoneHeader, nullptr},
        {"ImageFile", 1, wpImageFile, wpImageFileFinish, ftImageStoppedHeader, nullptr},
        {"ImageFile", 5, wpImageFile, wpImageFileFinish, ftImageFailedHeader, nullptr},
        {"Other", 11, wpScanning, wpScanning, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.operation).arg(row.code).toStdString());
        FlowRig rig;
        rig.AddFoundFile(100, true);
        rig.Gear()->GoToPage(row.from);
        rig.EndWork(QString::fromLatin1(row.operation), row.code);
        EXPECT_EQ(rig.Page(), row.expected);
        EXPECT_EQ(rig.PagesShown.back(), row.expected);
        if (row.header) {
            EXPECT_TRUE(rig.Window()->TopPanel()->PageCaption().startsWith(Text(row.header)));
        }
        // A record without a path is told in the general words; a restore adds how many
        // files it wrote.
        ASSERT_EQ(rig.Told.size(), row.told ? 1 : 0);
        if (row.told) {
            EXPECT_TRUE(
                rig.Told[0].startsWith(Text(QString::fromLatin1(row.told).toUInt(nullptr, 16))))
                << rig.Told[0].toStdString();
        }
        if (row.told && QString::fromLatin1(row.operation) == QLatin1String("Restore")) {
            EXPECT_TRUE(rig.Told[0].endsWith(QStringLiteral("0 of the 1 checked files were "
                                                            "restored into .")))
                << rig.Told[0].toStdString();
        }
    }
}

// A scan that found nothing tells so once and goes back to the action page, and the last
// page announced is the page really shown.
TEST_F(PageFlow, NoFilesFoundGoesBackToTheActions) {
    FlowRig rig;
    rig.Gear()->GoToPage(wpScanning);
    rig.PagesShown.clear();
    rig.EndWork(QStringLiteral("DeepScan"), 0);
    EXPECT_EQ(rig.NoFilesShown, 1);
    EXPECT_EQ(rig.Page(), wpAction);
    EXPECT_EQ(rig.PagesShown, std::vector<int>{wpAction});
    EXPECT_TRUE(rig.State(wpAction)->Active());
    EXPECT_FALSE(rig.State(wpImages)->Active());
}

// The pages that start work ask for it once, after they are entered.
TEST_F(PageFlow, WorkPagesAskForTheirWork) {
    const std::pair<TXKVTPageID, const char*> rows[] = {
        {wpScanning, "TXQVActionDeepScan"},
        {wpRestoring, "TXQVActionRestoreFiles"},
        {wpImageFile, "TXQVActionImageFile"},
    };
    for (const auto& [page, action] : rows) {
        SCOPED_TRACE(action);
        FlowRig rig;
        rig.Gear()->GoToPage(page);
        EXPECT_EQ(rig.Actions(), QStringList{QString::fromLatin1(action)});
        EXPECT_FALSE(rig.Window()->NextBtn()->isVisibleTo(rig.Window()));
        EXPECT_FALSE(rig.Window()->BackBtn()->isVisibleTo(rig.Window()));
    }
}

// Closing the window: the source pages close at once; the pages of running work ask
// whether to stop it, and only Stop cancels it, once. The scan's question says that closing
// ends the program without the files found so far.
TEST_F(PageFlow, ClosingTheWindow) {
    struct Row {
        TXKVTPageID page;
        int answer; // 0: no question
        bool closes;
        uint32_t question = 0;
    };
    const Row rows[] = {
        {wpWelcome, 0, true},
        {wpAction, 0, true},
        {wpDisk, 0, true},
        {wpScanning, 7, false, ftCloseScanQuestion},
        {wpScanning, 6, true, ftCloseScanQuestion},
        {wpRestoring, 7, false, ftStopWorkQuestion},
        {wpRestoring, 6, true, ftStopWorkQuestion},
        {wpImageFile, 6, true, ftStopWorkQuestion},
        {wpImageFile, 2, false, ftStopWorkQuestion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            QStringLiteral("page %1 answer %2").arg(row.page).arg(row.answer).toStdString());
        FlowRig rig;
        rig.Gear()->GoToPage(row.page);
        rig.Window()->show();
        if (row.answer)
            rig.Answers = {row.answer};
        rig.Window()->close();
        EXPECT_EQ(rig.Told, row.question ? QStringList{Text(row.question)} : QStringList{});
        EXPECT_EQ(rig.Window()->isVisible(), !row.closes);
        EXPECT_EQ(rig.Cancels, row.closes ? 1 : 0);
    }
}

// Leaving the found files loses them: only a ticked box and Exit end the program (the
// application is terminated; the program's own run also ends its loop).
TEST_F(PageFlow, LeavingTheFoundFilesNeedsTheBoxAndExit) {
    struct Row {
        int answer;
        bool ticked;
        bool leaves;
    };
    for (const Row& row : {Row{1, true, false}, Row{2, false, false}, Row{2, true, true}}) {
        SCOPED_TRACE(row.answer * 10 + row.ticked);
        FlowRig rig;
        rig.AddFoundFile(100, true);
        rig.Gear()->GoToPage(wpImages);
        rig.Window()->show();
        rig.Answers = {row.answer};
        rig.Ticks = {row.ticked};
        rig.Window()->CancelBtn()->click();
        EXPECT_EQ(rig.Told, QStringList{Text(ftLeaveQuestion)});
        EXPECT_EQ(rig.Page(), wpImages);
        EXPECT_EQ(rig.Cancels, row.leaves ? 1 : 0);
        EXPECT_EQ(XCore::IsAppTerminated(), row.leaves);
    }
}

// The found-files page's Next: something checked, a folder chosen, and the folder not on
// the source.
TEST_F(PageFlow, RestoringNeedsACheckedFileAndAFolderOffTheSource) {
    QTemporaryDir dir;
    struct Row {
        const char* name;
        bool checked;
        QString folder;
        uint8_t sourceKind;
        TXKVTPageID expected;
        bool told;
    };
    const QString card = dir.filePath("card");
    const Row rows[] = {
        {"NothingChecked", false, dir.filePath("out"), qvSourceDisk, wpImages, true},
        {"NoFolder", true, QString(), qvSourceDisk, wpImages, false},
        {"OnTheSource", true, card + "/out", qvSourceDisk, wpImages, true},
        {"Elsewhere", true, dir.filePath("out"), qvSourceDisk, wpRestoring, false},
        {"ImageOnTheSource", true, card + "/out", qvSourceImageFile, wpImages, true},
        {"BesideTheImage", true, dir.filePath("beside"), qvSourceImageFile, wpRestoring, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FlowRig rig;
        rig.SourceFolders = {card};
        rig.ChosenFolder = row.folder;
        rig.Data()->ImagePath = dir.filePath("card.img");
        rig.AddFoundFile(100, row.checked);
        rig.Gear()->GoToPage(wpDisk);
        rig.SelectDisk(QStringLiteral("/dev/sdz"), false);
        rig.Data()->SourceKind = row.sourceKind;
        rig.Gear()->GoToPage(wpImages);
        rig.Window()->NextBtn()->click();
        if (!row.folder.isEmpty() && row.checked) {
            EXPECT_EQ(rig.SourcesAsked.value(0), row.sourceKind == qvSourceImageFile
                                                     ? rig.Data()->ImagePath
                                                     : QStringLiteral("/dev/sdz"));
        }
        EXPECT_EQ(rig.Page(), row.expected);
        EXPECT_EQ(!rig.Told.isEmpty(), row.told);
        if (!row.checked) {
            EXPECT_EQ(rig.Told, QStringList{"Please select at least one file to restore!"});
        }
        // The restore request carries the folder, checked once against the source that the
        // request names, and made.
        const QString source = row.sourceKind == qvSourceImageFile
                                   ? "file " + rig.Data()->ImagePath
                                   : QStringLiteral("disk /dev/sdz 1048576");
        if (row.expected == wpRestoring) {
            EXPECT_EQ(rig.Carried(), QStringList{"restore " + source + " -> " + row.folder + "/"});
            EXPECT_EQ(rig.SourcesAsked.size(), 1);
            EXPECT_TRUE(QFileInfo(row.folder).isDir());
            EXPECT_EQ(rig.Data()->RestoreFolder, row.folder + "/");
        } else {
            EXPECT_EQ(rig.Carried(), QStringList());
        }
        // Nothing is made on the source, not even the folder.
        EXPECT_FALSE(QFileInfo::exists(card));
    }
}

// Cancel while work runs asks the same question; Stop cancels the work once and the page
// stays until the work has ended.
TEST_F(PageFlow, CancelWhileWorkRuns) {
    for (int answer : {6, 7}) {
        SCOPED_TRACE(answer);
        FlowRig rig;
        rig.Gear()->GoToPage(wpScanning);
        rig.Answers = {answer};
        rig.Window()->CancelBtn()->click();
        EXPECT_EQ(rig.Told, QStringList{Text(ftStopScanQuestion)});
        EXPECT_EQ(rig.Cancels, answer == 6 ? 1 : 0);
        EXPECT_EQ(rig.Page(), wpScanning);
    }
}

// An image file whose scan fails leads to the disk page, and the disk chosen there is what
// the scan request carries next, not the image file again.
TEST_F(PageFlow, AFailedImageScanLeadsToADiskScan) {
    FlowRig rig;
    QTemporaryDir dir;
    rig.ChosenFile = dir.filePath("card.img");
    rig.Data()->Mode = qvModeAdvanced;
    rig.Gear()->GoToPage(wpAction);
    rig.SelectAction(qvSourceImageFile);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpScanning);
    ASSERT_EQ(rig.Data()->SourceKind, qvSourceImageFile);
    rig.EndWork(QStringLiteral("DeepScan"), XCore::xecFileNotFound);
    ASSERT_EQ(rig.Page(), wpDisk);
    EXPECT_EQ(rig.Told.size(), 1);
    EXPECT_EQ(rig.Data()->SourceKind, qvSourceDisk);
    rig.SelectDisk(QStringLiteral("/dev/sdz"), false);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    EXPECT_EQ(rig.Page(), wpScanning);
    EXPECT_EQ(rig.Data()->SourceKind, qvSourceDisk);
    EXPECT_EQ(rig.Data()->GetDiskName(), QStringLiteral("/dev/sdz"));
    EXPECT_EQ(rig.Actions(), (QStringList{"TXQVActionDeepScan", "TXQVActionDeepScan"}));
    EXPECT_EQ(rig.Carried(),
              (QStringList{"scan file " + rig.ChosenFile, "scan disk /dev/sdz 1048576"}));
}

// Cancel on the welcome page ends the program without a question.
TEST_F(PageFlow, CancelOnTheWelcomePageCloses) {
    FlowRig rig;
    rig.Window()->show();
    rig.Window()->CancelBtn()->click();
    EXPECT_FALSE(rig.Window()->isVisible());
    EXPECT_TRUE(rig.Told.isEmpty());
}

// Done on the finish page leads back to the welcome page, where Return must start again, not
// press the button that said Done and now says Exit.
TEST_F(PageFlow, AfterDoneReturnTakesTheNextButton) {
    FlowRig rig;
    rig.Gear()->GoToPage(wpFinish);
    rig.Window()->show();
    rig.Window()->CancelBtn()->setFocus();
    rig.Window()->CancelBtn()->click();
    ASSERT_EQ(rig.Page(), wpWelcome);
    EXPECT_TRUE(rig.Window()->isVisible());
    EXPECT_EQ(rig.Window()->focusWidget(), rig.Window()->NextBtn());
    EXPECT_TRUE(rig.Window()->NextBtn()->isDefault());
}

// The running scan fills the screen; the restore after it shows the window where it was.
TEST_F(PageFlow, AWindowBackFromTheFullScreenReturnsToItsPlace) {
    FlowRig rig;
    rig.Window()->move(200, 150);
    rig.Window()->show();
    const QPoint place = rig.Window()->pos();
    rig.Gear()->GoToPage(wpScanning);
    ASSERT_TRUE(rig.Window()->isMaximized());
    rig.Gear()->GoToPage(wpRestoring);
    EXPECT_FALSE(rig.Window()->isMaximized());
    EXPECT_EQ(rig.Window()->pos(), place);
}

// Each page gives the keyboard to its default action, whatever had it in the row below: Next
// where it shows, Done on the pages that end a road, where Return then leads on. The pages
// of running work have none.
TEST_F(PageFlow, EachPageGivesTheKeyboardToItsDefaultAction) {
    enum class Action { Next, Done, None };
    struct Row {
        const char* name;
        TXKVTPageID from, to;
        Action action;
        TXKVTPageID afterReturn; // wpNone: Return not pressed
    };
    const Row rows[] = {
        {"FinishTakesDone", wpRestoring, wpFinish, Action::Done, wpWelcome},
        {"ImageFileFinishTakesDone", wpImageFile, wpImageFileFinish, Action::Done, wpWelcome},
        {"DiskTakesNext", wpWelcome, wpDisk, Action::Next, wpNone},
        {"RestoringHasNone", wpImages, wpRestoring, Action::None, wpNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FlowRig rig;
        rig.AddFoundFile(100, true);
        rig.Window()->show();
        rig.Gear()->GoToPage(row.from);
        // The page before went while its list had the keyboard: Qt handed it on to About.
        rig.Window()->AboutBtn()->setFocus();
        rig.Gear()->GoToPage(row.to);
        ASSERT_EQ(rig.Page(), row.to);
        TXKVTFrm* window = rig.Window();
        QWidget* expected = row.action == Action::Next   ? window->NextBtn()
                            : row.action == Action::Done ? window->CancelBtn()
                                                         : static_cast<QWidget*>(window);
        EXPECT_EQ(window->focusWidget(), expected);
        EXPECT_EQ(window->CancelBtn()->isDefault(), row.action == Action::Done);
        EXPECT_EQ(window->NextBtn()->isDefault(), row.action != Action::Done);
        if (row.afterReturn == wpNone)
            continue;
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(rig.Page(), row.afterReturn);
        // Back on the welcome page, Next takes Return again.
        EXPECT_EQ(window->focusWidget(), window->NextBtn());
        EXPECT_TRUE(window->NextBtn()->isDefault());
        EXPECT_FALSE(window->CancelBtn()->isDefault());
    }
}

// The copy of a disk is never written onto that disk.
TEST_F(PageFlow, TheImageFileMayNotLieOnTheDiskItCopies) {
    QTemporaryDir dir;
    for (bool onSource : {true, false}) {
        SCOPED_TRACE(onSource);
        FlowRig rig;
        rig.SourceFolders = {dir.filePath("card")};
        rig.Data()->ImagePath = dir.filePath(onSource ? "card/copy.img" : "copy.img");
        rig.Gear()->GoToPage(wpImageFileDisk);
        rig.SelectDisk(QStringLiteral("/dev/sdz"), false);
        rig.Window()->NextBtn()->click();
        EXPECT_EQ(rig.Page(), onSource ? wpImageFileDisk : wpImageFile);
        EXPECT_EQ(rig.SourcesAsked, QStringList{"/dev/sdz"});
        EXPECT_EQ(rig.Told.size(), onSource ? 1 : 0);
        if (onSource) {
            EXPECT_TRUE(rig.Told[0].startsWith(Text(vtFileOnSource)));
            EXPECT_TRUE(rig.Told[0].endsWith(Text(vtChooseAnotherPlace)));
        }
    }
}

TEST(WelcomeHeader, ShortensTheVersion) {
    const std::pair<const char*, const char*> rows[] = {
        {"5.0.2.100", "Corvello 5"}, {"5.1.0.7", "Corvello 5.1"}, {"7", "Corvello 7"}};
    for (const auto& [version, header] : rows)
        EXPECT_EQ(WelcomeHeader(QStringLiteral("Corvello"), QString::fromLatin1(version)),
                  QString::fromLatin1(header));
}

namespace {

// The action page's words and choices as they stand: where each wraps is set by its box.
QList<QRect> ActionPlaces(FlowRig& rig) {
    QList<QRect> places;
    auto* page = dynamic_cast<TXQVActionFrm*>(rig.View()->Frames().Action);
    for (const char* name : {"RecoverDiskBtn", "CreateDiskImageBtn", "RecoverDiskImageBtn",
                             "Label1", "Label2", "Label3", "Label4"})
        places << page->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    return places;
}

class PageSizes : public PageFlow, public testing::WithParamInterface<bool> {};

} // namespace

// The window on the welcome page is as large on its first showing as when the user comes back
// to it, with the program's own frame around it or the system's; the action page's words wrap
// the same on every visit.
TEST_P(PageSizes, AreTheSameOnEveryVisit) {
    ASSERT_TRUE(
        XLoom::SelectSkin(GetParam() ? XLoom::ProjectStyleName() : XLoom::SystemStyleName()));
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>(nullptr));
    FlowRig rig({skin.get(), true, false});
    TXKVTFrm* window = rig.Window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize welcome = window->size();
    window->ModeComboBox()->setCurrentIndex(1);
    window->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpAction);
    const QList<QRect> firstVisit = ActionPlaces(rig);
    window->BackBtn()->click();
    ASSERT_EQ(rig.Page(), wpWelcome);
    EXPECT_EQ(window->size(), welcome);
    window->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpAction);
    EXPECT_EQ(ActionPlaces(rig), firstVisit);
}

INSTANTIATE_TEST_SUITE_P(Skins, PageSizes, testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "ProgramsFrame" : "SystemsFrame");
});

namespace {

// How a road comes back to the welcome page: the end of its work, then the buttons pressed.
struct RoadEndRow {
    const char* name;
    TXKVTPageID workPage;
    const char* operation;
    int code;
    std::vector<Press> presses;
};

void PrintTo(const RoadEndRow& row, std::ostream* os) {
    *os << row.name;
}

// clang-format off
const RoadEndRow kRoadEnds[] = {
    {"DoneAfterTheRestore",         wpRestoring, "Restore",   0,  {Press::Cancel}},
    {"DoneAfterAStoppedRestore",    wpRestoring, "Restore",   1,  {Press::Cancel}},
    {"DoneAfterTheImageCopy",       wpImageFile, "ImageFile", 0,  {Press::Cancel}},
    {"CancelAfterAFailedScan",      wpScanning,  "DeepScan",  11, {Press::Cancel}},
    {"BackTwiceAfterAFailedScan",   wpScanning,  "DeepScan",  11, {Press::Back, Press::Back}},
};
// clang-format on

class RoadEnds : public PageFlow, public testing::WithParamInterface<RoadEndRow> {
protected:
    // Files found by the work, shown in the found files' list as they come.
    static void FindFiles(FlowRig& rig, int count) {
        for (int i = 0; i < count; ++i) {
            TXQVFileItem* item = rig.Data()->FoundFiles()->Add();
            item->Name = QStringLiteral("%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
            item->Extension = QStringLiteral(".jpg");
            item->Blocks().Add(int64_t(i) << 20, 4096);
            item->Checked = true;
            rig.View()->NotifyObservers(
                XCore::CreateNotification(host::Construct<TXQVAddFileAspect>(item), rig.View()));
        }
    }
    static void PressButton(FlowRig& rig, Press press) {
        TXKVTFrm* window = rig.Window();
        (press == Press::Back ? window->BackBtn() : window->CancelBtn())->click();
    }
};

} // namespace

// A road ends at the welcome page and the next one starts from nothing: the files the road
// found (the list lets go of them first), how its work ended and where it restored are gone;
// the image file and the mode stay.
TEST_P(RoadEnds, LeaveNothingForTheNextRoad) {
    const RoadEndRow& row = GetParam();
    FlowRig rig({nullptr, true, false});
    QTemporaryDir dir;
    rig.Data()->Mode = qvModeAdvanced;
    rig.Data()->ImagePath = dir.filePath("card.img");
    rig.Data()->RestoreFolder = dir.filePath("restored") + "/";
    rig.Data()->ScanError.Code = 1;
    rig.Data()->ImageFileError.Code = XCore::xecImageCopyStopped;
    rig.Gear()->GoToPage(row.workPage);
    FindFiles(rig, 3);
    rig.EndWork(QString::fromLatin1(row.operation), row.code);
    ASSERT_NE(rig.Page(), row.workPage);
    for (Press press : row.presses)
        PressButton(rig, press);
    ASSERT_EQ(rig.Page(), wpWelcome);

    auto* images = dynamic_cast<TXQVImagesFrm*>(rig.View()->Frames().Images);
    EXPECT_EQ(images->RecoveredList()->Items()->Count(), 0);
    EXPECT_EQ(rig.Data()->FoundFiles()->Count(), 0);
    for (const XCore::TXErrorData* error :
         {&rig.Data()->ScanError, &rig.Data()->RestoreError, &rig.Data()->ImageFileError})
        EXPECT_EQ(error->Code, 0);
    EXPECT_TRUE(rig.Data()->RestoreFolder.isEmpty());
    EXPECT_EQ(rig.Data()->ImagePath, dir.filePath("card.img"));
    EXPECT_EQ(rig.Data()->Mode, qvModeAdvanced);
    // The next road's found files come as the first road's did.
    rig.Gear()->GoToPage(wpScanning);
    FindFiles(rig, 2);
    EXPECT_EQ(images->RecoveredList()->Items()->Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RoadEnds, testing::ValuesIn(kRoadEnds),
                         [](const auto& info) { return std::string(info.param.name); });

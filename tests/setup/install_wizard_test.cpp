// The installation wizard on a real engine in a temporary home: its pages for a script with
// everything (pictured in both skins), the buttons on each page, the choices it hands the
// engine, the folder and the choice it refuses, the menu folders it refuses with the folder,
// the desktop shortcut it offers only on a desktop of the user's own, the program it starts at
// the end, and that it does not close while installing; the language and start dialogs.
#include "setup/actions/install_folder_check.h"
#include "setup/base/string_functions.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/controls/components_panel.h"
#include "setup/controls/labels.h"
#include "setup/controls/win_data.h"
#include "setup/engine/install_engine.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "setup/wizard/install_dlg.h"
#include "setup/wizard/install_lg_dlg.h"

#include "appframe/controls/buttons.h"
#include "appframe/richedit/rich_edit.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "host/shell.h"
#include "tests/appframe/ui_harness.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

using namespace XInstall;
using XInstallTests::AddItem;

namespace {

// Decodes as UTF-8. Page names, button texts and test paths in this program of tests pass through
// here.
QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The skins and their startup steps, as the widget tests have them.
class UiSetup : public ui_testing::UiTest {
public:
    // googletest's base class leaves this pure virtual. An empty body makes the class concrete, so
    // InstallWizard can hold it as a member and call its SetUp and TearDown by hand, instead of
    // inheriting from a second fixture.
    void TestBody() override {}
    using ui_testing::UiTest::SetUp;
    using ui_testing::UiTest::TearDown;
};

// The tests fill this by position, so the order of the fields is part of its use. {false, false,
// true, false} means no texts, no components, a menu group and no upgrade, with Desktop left at
// true; just the desktop tests write the fifth value.
struct ScriptParts {
    bool Texts = true;      // a readme and a licence
    bool Components = true; // components for the program
    bool Group = true;      // a default menu group
    bool Upgrade = false;   // an earlier version's folder and an upgrade item
    bool Desktop = true;    // a desktop folder of the user's own
};

// Joins a temporary home, the user interface and a real engine. A test first calls MakeScript, may
// then change the script, and only afterwards touches the wizard, which is built from the script
// at its first use. Messages the wizard shows arrive in shown, and programs it would start arrive
// in launched.
class InstallWizard : public XInstallTests::TemporaryHome {
protected:
    // The interface comes up before the window data and the engine, and TearDown takes them down
    // in the opposite order.
    void SetUp() override {
        TemporaryHome::SetUp();
        ui_.SetUp();
        StartupWinData();
        engine_.reset(host::Construct<TXInstallEngine>(nullptr));
        // Stands in for starting a program: the call is written down as one line and reported as
        // successful, so nothing is really run.
        SetInstallLaunchHook([this](const QString& operation, const QString& file,
                                    const QString& params, const QString& folder) {
            launched << operation + u' ' + file + u' ' + params + u' ' + folder;
            return true;
        });
    }
    // The wizard goes before the engine, because it leaves a callback in the engine's OnProgress
    // and clears it on its way out. The launch hook is emptied because it holds a pointer to this
    // fixture.
    void TearDown() override {
        wizard_.reset();
        SetInstallLaunchHook({});
        engine_.reset();
        ShutdownWinData();
        ui_.TearDown();
        TemporaryHome::TearDown();
    }

    // Corvello (required, with a component that is required and one that is not) and a
    // second application with its own component.
    void MakeScript(const ScriptParts& parts) {
        // Clearing first lets a test call this more than once on the same engine, as the launch
        // test does in its loop.
        TXInstall& script = *engine_->Script();
        script.Clear();
        script.Title = S("Corvello 5");
        script.optShowApps = true;
        script.DefaultFolderName = S("<wpf>Corvello");
        if (parts.Group)
            script.DefaultGroupName = S("Corvello");
        auto* app = static_cast<TXUIAppItem*>(script.AppItems()->Add());
        app->Title = S("Corvello");
        // Makes the application's row on the Welcome page one that cannot be unchecked; a test
        // that needs the choice sets this back.
        app->optRequired = true;
        app->AppIdx = 0;
        // The macro is replaced by the chosen folder at launch: the launch test expects the
        // install folder followed by corvel.
        app->Launch = S("<install>corvel");
        auto* samples = static_cast<TXUIAppItem*>(script.AppItems()->Add());
        samples->Title = S("Sample pictures");
        samples->AppIdx = 1;
        // Of the two applications only this one asks for a title, hence the single title label
        // expected on the Components page.
        samples->optShowComponentsTitle = true;
        if (parts.Texts) {
            auto* readme = AddItem<TXUITextItem>(script);
            readme->TextName = S("readme");
            readme->Text = S("Corvello finds lost photos.\nNews: https://corvello.example/news");
            auto* licence = AddItem<TXUITextItem>(script);
            licence->TextName = S("license");
            licence->Text = S("You may use this program on any number of computers.");
        }
        if (parts.Components) {
            // The bits of SelectedComponents are shared by applications and components. The
            // components therefore use 10, 11 and 12, clear of the applications' 0 and 1, and a
            // test can ask for either kind by number.
            const auto component = [&](const char* title, int app, int idx, bool required) {
                auto* c = AddItem<TXUIComponentItem>(script);
                c->Title = S(title);
                c->AppIdx = uint8_t(app);
                c->Idx = uint8_t(idx);
                c->Required = required;
            };
            component("Program files", 0, 10, true);
            component("Help in English", 0, 11, false);
            component("Pictures of a memory card", 1, 12, false);
        }
        auto* folder = AddItem<TXUIFolderItem>(script);
        folder->FolderName = S("<install>");
        folder->SaveUndo = true;
        if (parts.Upgrade) {
            auto* old = AddItem<TXUITextFileItem>(script);
            // Puts the item in the upgrade section, so its file is written when Update is pressed
            // and not with the installation. It serves as the proof that the upgrade ran.
            old->Section = isUpgrade;
            old->FileName = S("<old>upgraded.txt");
            // The earlier version's folder is handed over through the run state, with a trailing
            // slash because <old> is followed directly by a file name. It has to exist before the
            // upgrade writes into it.
            InstallRunState().OldFolder = Path(S("Old Corvello/"));
            ASSERT_TRUE(QDir().mkpath(InstallRunState().OldFolder));
        }
        script.Prepare();
        ASSERT_TRUE(QDir().mkpath(Path(S("Programs"))));
        // Left out by the desktop tests, whose rows make the desktop themselves or do without one.
        if (parts.Desktop) {
            ASSERT_TRUE(QDir().mkpath(Path(S("Desktop"))));
        }
        // Comes after the folders are made, so that path values worked out earlier are not kept
        // for the new tree.
        ResetPathValues();
    }
    // A shortcut in the menu leading to the program.
    void AddMenuShortcut() {
        // Has to follow MakeScript, whose Clear would drop the item. Its target is in the
        // installation's folder, while the shortcut goes to the menu, and that brings the menu
        // folder into the Folder page's check.
        auto* icon = AddItem<TXUIIconItem>(*engine_->Script());
        icon->SaveUndo = true;
        icon->Section = isIcon;
        icon->FolderID = kProgramsFolderID;
        icon->LinkName = S("Corvello.lnk");
        icon->FileName = S("<install>corvel");
    }

    // Built, filled with the engine's pages and shown at the first call, then kept. Since Page,
    // Click and Control all come through here, the script has to be complete before the first of
    // them. After wizard_.reset() the next call makes a new form, which two tests rely on.
    TXInstallDlg* Wizard() {
        if (!wizard_) {
            wizard_.reset(host::Construct<TXInstallDlg>(nullptr, nullptr));
            wizard_->SetupPages(engine_.get());
            wizard_->show();
        }
        return wizard_.get();
    }
    // The control of the form's row Name.
    template <typename T = QWidget> T* Control(const char* name) {
        // Walks the rows the form has built and compares names. An unknown name, or a control that
        // is not a T, leaves null and records a failure with the name.
        T* control = nullptr;
        for (const auto& row : Wizard()->Rows().Built())
            if (qstrcmp(row.Row.Name, name) == 0)
                control = dynamic_cast<T*>(row.Control.data());
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Calls the button directly, with no mouse events and no event loop. Qt ignores click() on a
    // disabled button, which the licence test depends on; a hidden one still responds.
    void Click(const char* button) { Control<XLoom::TXButton>(button)->click(); }
    QString Page() { return InstallPageName(Wizard()->ActivePage()); }
    // The visible buttons with their texts, "-" for a disabled one.
    QString Buttons() {
        // Visibility is asked relative to the wizard, so the answer does not depend on whether the
        // window itself is on screen. A greyed Next between two usable buttons reads "< Back |
        // -Next > | Cancel".
        QStringList shown;
        for (const char* name : {"BackBtn", "NextBtn", "CancelBtn"}) {
            auto* button = Control<XLoom::TXButton>(name);
            if (button->isVisibleTo(Wizard()))
                shown << (button->isEnabled() ? QString() : S("-")) + button->text();
        }
        return shown.join(S(" | "));
    }
    // Any name other than WelcomeComponents gives the list of the Components page.
    TXComponentsPanel* Rows(const char* name) {
        return qstrcmp(name, "WelcomeComponents") == 0 ? Wizard()->WelcomeComponents()
                                                       : Wizard()->ComponentsList();
    }

    UiSetup ui_;
    TXInstallMacros macros_;
    host::Owned<TXInstallEngine> engine_;
    // Declared after engine_, so it would also be destroyed first if TearDown had not already done
    // so.
    host::Owned<TXInstallDlg> wizard_;
    // One line for each start: operation, file, parameters and folder, separated by blanks.
    QStringList launched;
};

// Walks the longest way through the wizard, with texts, components, menu group and upgrade all
// present. At each stop it compares page and buttons before anything is pressed, takes the
// pictures and goes on with Next.
TEST_F(InstallWizard, EveryPagePicturedInBothSkinsWithItsButtons) {
    MakeScript({true, true, true, true});
    struct Expected {
        const char* Page;
        const char* Buttons;
    };
    // The order of the rows is the order of the pages. Next carries the texts Install and Update
    // where pressing it starts work. Upgrade comes right after Start, because pressing Install
    // runs the installation and returns when it is done.
    const QList<Expected> road = {
        {"Welcome", "Next > | Cancel"},
        {"Readme", "< Back | Next > | Cancel"},
        {"License", "< Back | -Next > | Cancel"},
        {"Components", "< Back | Next > | Cancel"},
        {"Folder", "< Back | Next > | Cancel"},
        {"Icons", "< Back | Next > | Cancel"},
        {"Start", "< Back | Install | Cancel"},
        {"Upgrade", "Update | Close"},
        {"Finish", "Finish"},
    };
    const QStringList skins = {XLoom::SystemStyleName(), XLoom::ProjectStyleName()};
    for (const Expected& step : road) {
        EXPECT_EQ(Page(), S(step.Page));
        EXPECT_EQ(Buttons(), S(step.Buttons)) << step.Page;
        QList<QImage> pictures;
        // The same form is drawn in each skin without leaving the page, so both pictures show the
        // same state.
        for (const QString& skin : skins) {
            ASSERT_TRUE(XLoom::SelectSkin(skin));
            pictures << ui_testing::RenderPicture(Wizard());
        }
        EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, skins),
                                            S("setup_wizard_") + Page().toLower())
                         .isEmpty());
        // Done after the buttons were compared, since the row for this page expects Next still
        // disabled; without the tick the walk would stop here.
        if (Page() == S("License"))
            Control<XLoom::TXCheckBox>("LicenseChk")->click();
        Click("NextBtn");
    }
    // Written by the item in the upgrade section, so Update really ran its step in the old folder.
    EXPECT_TRUE(QFile::exists(Path(S("Old Corvello/upgraded.txt"))));
}

// The two progress pages are passed while a click is still running, so the walk through the pages
// never stops on them. Here they are brought up by hand, with made-up progress, and no
// installation is run.
TEST_F(InstallWizard, ProgressPagesPictured) {
    MakeScript({false, false, true, true});
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()})
        for (const char* page : {"Installing", "Upgrading"}) {
            ASSERT_TRUE(XLoom::SelectSkin(skin));
            labels << skin + S(": ") + S(page);
            // Shows the wanted page and hides the others directly, going round the wizard's own
            // change of page.
            for (int i = 0; i < kInstallPageCount; ++i)
                Control(InstallPageName(TXInstallPage(i)).toLatin1().constData())
                    ->setVisible(S(page) == InstallPageName(TXInstallPage(i)));
            const bool installing = S(page) == S("Installing");
            // Both callbacks are called for either page. Each fills the labels of its own page,
            // and the one shown is checked below.
            Wizard()->Progress(isFile, 40, Path(S("Programs/Corvello/lang/english.lng")));
            Wizard()->UpgradeProgress(isFile, 70, Path(S("Old Corvello/corvel")));
            // Sets the buttons by hand to a state for the picture: Back and Next gone and Cancel
            // greyed.
            Control<XLoom::TXButton>("NextBtn")->setVisible(false);
            Control<XLoom::TXButton>("BackBtn")->setVisible(false);
            Control<XLoom::TXButton>("CancelBtn")->setEnabled(false);
            EXPECT_FALSE(Control<TXLabel>(installing ? "FileLabel" : "UpgradeFileLabel")
                             ->Caption()
                             .isEmpty());
            pictures << ui_testing::RenderPicture(Wizard());
        }
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), S("setup_wizard_progress"))
            .isEmpty());
}

TEST_F(InstallWizard, WithoutTextsComponentsOrDefaultsOnlyTheCorePagesShow) {
    MakeScript({false, false, false, false});
    QStringList pages{Page()};
    // The limit of 12 ends the loop if a page refuses to give way; the comparison after it then
    // shows where the walk got stuck.
    while (Page() != S("Finish") && pages.size() < 12) {
        Click("NextBtn");
        pages << Page();
    }
    // With no texts, components or menu group, the Readme, License, Components and Icons pages are
    // passed over, and without an old version Upgrade is too.
    EXPECT_EQ(pages.join(u' '), S("Welcome Folder Start Finish"));
    // On the last page this is the button that reads Finish. The launch box is left as it was, so
    // one start is recorded.
    Click("CancelBtn");
    EXPECT_FALSE(Wizard()->isVisible());
    EXPECT_EQ(launched.size(), 1);
}

// Goes forward with the defaults, then back to change the choice, then forward again. The summary
// and the run state have to follow the second choice and keep nothing of the first.
TEST_F(InstallWizard, RequiredRowsStayAndUncheckedComponentsAreNotInstalled) {
    MakeScript({false, true, true, false});
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    ASSERT_EQ(apps->CheckCount(), 2);
    EXPECT_EQ(apps->CheckLabel(0)->Caption(), S("Corvello (required)"));
    // The click has to leave the row checked, because the application is required.
    apps->CheckBox(0)->click();
    EXPECT_TRUE(apps->IsChecked(0));
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Components"));
    TXComponentsPanel* components = Rows("ComponentsList");
    ASSERT_EQ(components->CheckCount(), 3);
    ASSERT_EQ(components->TitleLabels().size(), 1);
    // Three steps, through Folder and Icons to Start.
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    const QString summary = Control<XLoom::TXRichEdit>("SettingsRE")->toPlainText();
    EXPECT_TRUE(summary.contains(Path(S("Programs/Corvello/")))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(S("Help in English")));
    EXPECT_TRUE(summary.contains(S("Create a shortcut on the desktop")));
    // Bit 11 is the optional help component, which is selected unless the user leaves it out.
    EXPECT_TRUE(InstallRunState().SelectedComponents.test(11));

    // Back to the components: the help and the second application are left out.
    Click("BackBtn");
    // The same three steps in reverse: Icons, Folder, Components.
    Click("BackBtn");
    Click("BackBtn");
    ASSERT_EQ(Page(), S("Components"));
    // Row 1 is the optional help; row 0 above it is the required program files.
    components->CheckBox(1)->click();
    Click("BackBtn");
    apps->CheckBox(1)->click();
    Click("NextBtn");
    // With the second application unchecked, its picture component has left the list, so three
    // rows have become two.
    EXPECT_EQ(Rows("ComponentsList")->CheckCount(), 2);
    // The help was already unchecked above and still has to be clicked again to be off at the end.
    // The test counts on the list being filled anew, with its boxes checked, when the page is
    // entered after a change of applications.
    Rows("ComponentsList")->CheckBox(1)->click();
    // The box belongs to the Icons page, which is not the one showing; a direct click reaches it
    // all the same and turns the default off.
    Control<XLoom::TXCheckBox>("CreateShortcutChk")->click();
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    // A reference to the run state, read after Start was reached for the second time. Bits 0 and
    // 10 are the required pair. Bit 11 was unchecked by itself, while bit 12 is clear because its
    // application, bit 1, was left out.
    const TXComponentSet& selected = InstallRunState().SelectedComponents;
    EXPECT_TRUE(selected.test(0));
    EXPECT_TRUE(selected.test(10));
    EXPECT_FALSE(selected.test(11));
    EXPECT_FALSE(selected.test(1));
    EXPECT_FALSE(selected.test(12));
    EXPECT_FALSE(InstallRunState().CreateDesktopShortcut);
    // Read again from the page, since the summary has to be rewritten on each arrival at Start.
    const QString second = Control<XLoom::TXRichEdit>("SettingsRE")->toPlainText();
    EXPECT_FALSE(second.contains(S("Help in English")));
    EXPECT_FALSE(second.contains(S("Create a shortcut")));
}

// Rows are created while the wizard runs, so their place in the focus chain has to be set on
// purpose. This checks that they come before the buttons and not after them.
TEST_F(InstallWizard, TabFollowsTheRowsFromTheApplicationsToTheButtons) {
    MakeScript({false, true, true, false});
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    ASSERT_EQ(apps->CheckCount(), 2);
    // Follows Qt's focus chain as the Tab key would, passing over widgets that do not take Tab,
    // are hidden or are disabled. Coming back to the starting widget ends the walk, so it cannot
    // go round forever; it then returns that widget itself.
    const auto after = [&](QWidget* widget) {
        QWidget* next = widget->nextInFocusChain();
        while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) ||
                                  !next->isVisibleTo(Wizard()) || !next->isEnabled()))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(after(apps->CheckBox(0)), apps->CheckBox(1));
    // Back is not shown on the Welcome page, so Next is the first button reached.
    EXPECT_EQ(after(apps->CheckBox(1)), Control("NextBtn"));
    EXPECT_EQ(after(Control("NextBtn")), Control("CancelBtn"));
    // The chain is a ring: after the last button Tab returns to the first row.
    EXPECT_EQ(after(Control("CancelBtn")), apps->CheckBox(0));

    Click("NextBtn");
    ASSERT_EQ(Page(), S("Components"));
    TXComponentsPanel* components = Rows("ComponentsList");
    ASSERT_EQ(components->CheckCount(), 3);
    EXPECT_EQ(after(Control("CancelBtn")), components->CheckBox(0));
    // Back is visible here and comes before Next.
    EXPECT_EQ(after(components->CheckBox(2)), Control("BackBtn"));
}

TEST_F(InstallWizard, TheLicenceMustBeAcceptedToGoOn) {
    MakeScript({true, false, true, false});
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("License"));
    // Next is disabled, so the click has no effect and the page stays.
    Click("NextBtn");
    EXPECT_EQ(Page(), S("License"));
    Control<XLoom::TXCheckBox>("LicenseChk")->click();
    EXPECT_TRUE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
    // Taking the tick away must disable Next again, not just leave it as the first tick set it.
    Control<XLoom::TXCheckBox>("LicenseChk")->click();
    EXPECT_FALSE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
    Click("BackBtn");
    EXPECT_EQ(Page(), S("Readme"));
    // The block belongs to the License page alone: Next works on Readme although the licence is
    // unaccepted.
    EXPECT_TRUE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
}

TEST_F(InstallWizard, RefusedFoldersKeepTheUserOnTheFolderPage) {
    MakeScript({false, false, true, false});
    ASSERT_TRUE(QDir().mkpath(Path(S("elsewhere"))));
    // Makes a path that reads as lying in Programs but leads to elsewhere.
    ASSERT_TRUE(QFile::link(Path(S("elsewhere")), Path(S("Programs/Linked"))));
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Folder"));
    auto* edit = Control<QLineEdit>("DestFolderEdit");
    // Each folder fails on its own ground: the root, the home itself, a system folder, the folder
    // that holds programs, a path through a link, and a relative path.
    for (const QString& folder : {S("/"), home.path(), S("/usr/bin"), Path(S("Programs")),
                                  Path(S("Programs/Linked/Corvello")), S("relative/folder")}) {
        // Cleared in each round, so the count of one below belongs to this folder and also shows
        // that a refusal is told once.
        shown.clear();
        edit->setText(folder);
        Click("NextBtn");
        EXPECT_EQ(Page(), S("Folder")) << folder.toStdString();
        EXPECT_EQ(shown.size(), 1) << folder.toStdString();
    }
    // The refused path through the link would have ended here. Checking a folder must not create
    // it.
    EXPECT_FALSE(QFileInfo::exists(Path(S("elsewhere/Corvello"))));
    edit->setText(Path(S("Programs/Corvello")));
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Icons"));
    // Typed without a final slash and stored with one, the form that macros such as
    // <install>corvel need.
    EXPECT_EQ(InstallRunState().InstallFolder, Path(S("Programs/Corvello/")));
}

// Covers a choice that is refused on the last page before installing, and then the same wizard
// carried through once the choice is mended. The first application has to be optional here, or it
// could not be left out.
TEST_F(InstallWizard, AChoiceWhoseLogWouldHaveNoEntryStaysOnStartUntilMemberZeroIsChosen) {
    MakeScript({false, false, false, false});
    // Both applications keep a log; the entries are made by Corvello's member 0.
    TXUIAppCollection& appItems = *engine_->Script()->AppItems();
    appItems.Items(0)->optRequired = false;
    for (int i = 0; i < 2; ++i) {
        TXUIAppItem* app = appItems.Items(i);
        app->optSaveLog = true;
        // Gives each application its own log, 0.xui and 1.xui, while both share one folder and one
        // uninstaller.
        app->LogIdx = uint8_t(i);
        app->LogTitle = app->Title;
        app->Folder = S("<install>");
        app->UIExe = S("<install>kwuninstall");
        app->UILog = S("<install>") + QString::number(i) + S(".xui");
    }
    // The uninstaller is part of what gets installed, so the path in UIExe will exist.
    XInstallTests::AddLoggedFile(*engine_->Script(), S("<install>kwuninstall"), "#!/bin/sh\n");
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    // Leaves the second application chosen alone, which has a log but does not bring the entry.
    apps->CheckBox(0)->click();
    ASSERT_FALSE(apps->IsChecked(0));
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Start"));
    // An assertion and not an expectation, because the text of the first message is read next.
    ASSERT_EQ(shown.size(), 1);
    // The message names the application that brings the entry.
    const QString first = appItems.Items(0)->Title;
    EXPECT_EQ(shown[0].Text, SafeFormat(LgText(S("ymqahsfdtuen")), {first, first}));
    // The refusal comes before the first write: not even the folder has been made.
    EXPECT_FALSE(QFileInfo::exists(Path(S("Programs/Corvello"))));

    Click("BackBtn");
    Click("BackBtn");
    ASSERT_EQ(Page(), S("Welcome"));
    // The same row is checked again and nothing else is changed, so this choice alone decides
    // between refusal and success.
    apps->CheckBox(0)->click();
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Finish"));
    EXPECT_TRUE(Wizard()->Installed());
    // Still the one message from before; the second attempt raised none.
    EXPECT_EQ(shown.size(), 1) << shown.back().Text.toStdString();
    for (const char* log : {"Programs/Corvello/0.xui", "Programs/Corvello/1.xui"})
        EXPECT_TRUE(QFileInfo::exists(Path(S(log)))) << log;
}

// The Folder page checks the names the installation gives in the folder typed: its entry's
// command and the files it writes there.
TEST_F(InstallWizard, FoldersItsEntryCouldNotNameOrTheSystemCouldNotHoldKeepTheUserThere) {
    // Both folders typed are good places in themselves; what fails is a name built from them. The
    // entry settings and the extra file are added after MakeScript and before the wizard exists.
    MakeScript({false, false, true, false});
    TXUIAppItem* app = engine_->Script()->AppItems()->Items(0);
    app->optSaveLog = true;
    app->UIExe = S("<install>kwuninstall");
    app->UILog = S("<install>corvel.xui");
    // NAME_MAX is 255 on Linux, so this is a name of 250 letters, which would fit by itself. The
    // check is still expected to call it too long, so it has to allow for more than the bare name.
    const QString longName = QString(NAME_MAX - 5, u'f');
    AddItem<TXUITextFileItem>(*engine_->Script())->FileName = S("<install>long/") + longName;
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Folder"));
    auto* edit = Control<QLineEdit>("DestFolderEdit");
    const QString quoted = Path(S("Programs/Say \"Hi\"/"));
    const QString plain = Path(S("Programs/Corvello/"));
    // The long file belongs to the script in both rounds. With the quoted folder the forbidden
    // character is expected all the same, so that ground is found before the length. The second
    // refusal names the full path of the file and not the folder typed.
    for (const auto& [folder, refusal] :
         {std::pair{quoted, TXFolderCheck{TXFolderVerdict::ForbiddenCharacter, quoted}},
          std::pair{plain,
                    TXFolderCheck{TXFolderVerdict::NameTooLong, plain + S("long/") + longName}}}) {
        shown.clear();
        edit->setText(folder);
        Click("NextBtn");
        EXPECT_EQ(Page(), S("Folder")) << folder.toStdString();
        ASSERT_EQ(shown.size(), 1) << folder.toStdString();
        // Looks for the reason inside the message, which may say more around it.
        EXPECT_TRUE(shown[0].Text.contains(FolderRefusalReason(refusal)))
            << shown[0].Text.toStdString();
    }
}

// Another user's id: nobody's where there is one, unless the tests run as nobody.
uid_t OtherUser() {
    // Where the system has no such user, 65534 is used. If the tests run under that very id, the
    // one below it is taken, so the answer is never the user running them.
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t other = nobody ? nobody->pw_uid : 65534;
    return other == ::geteuid() ? other - 1 : other;
}

// Folder made with its parents and given Mode; Owner and Group, when set, only the
// administrator can give.
bool MakeFolder(const QString& folder, mode_t mode, std::optional<uid_t> owner = {},
                std::optional<gid_t> group = {}) {
    // The mode is set by chmod after the folder is made, so the umask has no part in it; parents
    // made on the way keep what the umask gives. A folder that is already there is accepted and
    // just gets the new mode. The result is false when a step fails or when an owner is asked for
    // without being administrator.
    const QByteArray path = QFile::encodeName(folder);
    if (!QDir().mkpath(folder) || ::chmod(path.constData(), mode) != 0)
        return false;
    if (!owner && !group)
        return true;
    // An id of -1 tells chown to leave that part alone, so a group can be given without changing
    // the owner.
    return ::geteuid() == 0 &&
           ::chown(path.constData(), owner ? *owner : uid_t(-1), group ? *group : gid_t(-1)) == 0;
}

// An access list (as the system stores it) that lets User write besides the owner.
QByteArray AccessListLettingWrite(uint32_t user) {
    // The second entry does the work: it names User and grants 7, read, write and enter. The entry
    // tagged 0x10 is the mask, which caps named users, so it must allow writing too. ~0u fills the
    // id where an entry names nobody.
    const struct {
        uint16_t Tag, Permissions;
        uint32_t Id;
    } entries[] = {{0x01, 7, ~0u}, {0x02, 7, user}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}};
    // A header of four bytes holding the version, then eight bytes for each entry: 4 + 5 * 8 = 44.
    // The numbers are little-endian whatever the machine, since that is how the attribute is laid
    // out.
    QByteArray blob(4, '\0');
    qToLittleEndian<uint32_t>(2, blob.data());
    for (const auto& e : entries) {
        // Two bytes of tag, two of permissions and four of id, placed one by one so that the
        // compiler's struct padding cannot matter.
        char bytes[8];
        qToLittleEndian(e.Tag, bytes);
        qToLittleEndian(e.Permissions, bytes + 2);
        qToLittleEndian(e.Id, bytes + 4);
        blob.append(bytes, 8);
    }
    return blob;
}

// The menu folder the script's shortcut goes in, as the test home has it; made by Make, which
// returns False where the system here cannot (the row is skipped).
struct MenuFolderCase {
    const char* Name;
    // Receives the menu path without its trailing slash, because one row makes a link of that
    // name, and the home likewise without one.
    std::function<bool(const QString& menu, const QString& home)> Make;
    TXFolderVerdict Verdict;
    // The folder the reason names, from the home.
    const char* Refused = nullptr;
};

void PrintTo(const MenuFolderCase& c, std::ostream* os) {
    *os << c.Name;
}

// Inherits the whole wizard fixture and adds the row, so these tests use the same helpers.
class MenuFolders : public InstallWizard, public testing::WithParamInterface<MenuFolderCase> {};

// The Folder page's Next checks the folder the menu entry goes in with the installation's
// folder: one another user can change keeps the user there, named with the reason, before
// anything is written; the user's own lets him on.
TEST_P(MenuFolders, AreCheckedWithTheFolderAndARefusalNamesThemWithTheReason) {
    MakeScript({false, false, true, false});
    AddMenuShortcut();
    const QString menu = Path(S(".local/share/applications/"));
    // Makes the parent only. Whether applications becomes a folder or a link, and whose, is left
    // to the row.
    ASSERT_TRUE(QDir().mkpath(Path(S(".local/share"))));
    if (!GetParam().Make(WithoutTrailingSlash(menu), home.path()))
        GTEST_SKIP() << "the system here cannot make this folder for this user";
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Folder"));
    Control<QLineEdit>("DestFolderEdit")->setText(Path(S("Programs/Corvello")));
    // A picture of the home taken just before the click; the comparison at the end proves that a
    // refusal writes nothing.
    const QStringList before = Everything();
    Click("NextBtn");
    // The single good row goes on to the next page without a message. The message text is read
    // only if that expectation fails.
    if (GetParam().Verdict == TXFolderVerdict::Usable) {
        EXPECT_EQ(Page(), S("Icons"));
        EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
        return;
    }
    EXPECT_EQ(Page(), S("Folder"));
    ASSERT_EQ(shown.size(), 1);
    const QString text = shown[0].Text;
    EXPECT_EQ(shown[0].Caption, LgText(S("yckqpmvtpmwq")));
    // Refused is relative to the home. The message names two folders: the menu folder the shortcut
    // needs and, within the reason, the one at fault. In the last row they differ, as .local/share
    // is to blame.
    const QString reason = FolderRefusalReason({GetParam().Verdict, Path(S(GetParam().Refused))});
    EXPECT_EQ(text, SafeFormat(LgText(S("ymsvkqdhwtpo")), {menu, reason}));
    EXPECT_EQ(Everything(), before);
}

// Rows that give a folder to another user or group need the administrator and are skipped
// otherwise. Each refused row breaks one rule and leaves the mode at 0755 unless the mode is its
// point, so that the verdict cannot come from a second cause.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuFolders,
    testing::Values(
        MenuFolderCase{"the_users_own",
                       [](const QString& menu, const QString&) { return MakeFolder(menu, 0755); },
                       TXFolderVerdict::Usable},
        // Made so by a umask of 002 for a user whose primary group is "users".
        MenuFolderCase{"writable_by_a_shared_group",
                       [](const QString& menu, const QString&) {
                           return MakeFolder(menu, 0775, std::nullopt, gid_t(100));
                       },
                       TXFolderVerdict::WritableByGroup, ".local/share/applications/"},
        MenuFolderCase{"a_link_to_another_users_folder",
                       [](const QString& menu, const QString& home) {
                           // The folders are made as the current user first, so the row also runs
                           // without administrator rights; just the change of owner is then left
                           // out. The verdict is Link in both cases, so the link is judged before
                           // the owner of what it leads to.
                           const QString other = home + S("/other/applications");
                           return MakeFolder(home + S("/other"), 0755) && MakeFolder(other, 0755) &&
                                  (::geteuid() != 0 ||
                                   MakeFolder(other, 0755, OtherUser(), OtherUser())) &&
                                  QFile::link(other, menu);
                       },
                       TXFolderVerdict::Link, ".local/share/applications/"},
        MenuFolderCase{"another_users",
                       [](const QString& menu, const QString&) {
                           return MakeFolder(menu, 0755, OtherUser(), OtherUser());
                       },
                       TXFolderVerdict::OtherOwner, ".local/share/applications/"},
        MenuFolderCase{"open_to_all",
                       [](const QString& menu, const QString&) { return MakeFolder(menu, 0777); },
                       TXFolderVerdict::WritableByOthers, ".local/share/applications/"},
        MenuFolderCase{"with_an_access_list_letting_another_user_write",
                       [](const QString& menu, const QString&) {
                           // Fails, and so skips the row, where the file system keeps no access
                           // lists. On Linux setting the list also copies its mask to the group
                           // bits of the mode, yet the verdict must name the list and not the
                           // group.
                           const QByteArray list = AccessListLettingWrite(OtherUser());
                           return MakeFolder(menu, 0755) &&
                                  ::setxattr(QFile::encodeName(menu).constData(),
                                             "system.posix_acl_access", list.constData(),
                                             size_t(list.size()), 0) == 0;
                       },
                       TXFolderVerdict::AccessList, ".local/share/applications/"},
        // A folder on the way is named: the one other users can change.
        MenuFolderCase{"below_a_folder_open_to_all",
                       [](const QString& menu, const QString& home) {
                           // The menu folder comes first, because making it creates .local/share
                           // with ordinary rights if needed; then the parent is opened. The menu
                           // itself stays in order.
                           return MakeFolder(menu, 0755) &&
                                  MakeFolder(home + S("/.local/share"), 0777);
                       },
                       TXFolderVerdict::WritableByOthers, ".local/share/"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The desktop as the test home has it; made by Make, which returns False where the system
// here cannot (the row is skipped).
struct DesktopCase {
    const char* Name;
    // Takes the base fixture because Desktops is defined further down; rows that need ListDesktop
    // cast to it.
    std::function<bool(InstallWizard&)> Make;
    // One answer for three things that must agree: the box on the page, the line in the summary
    // and the choice given to the engine.
    bool Offered;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.Name;
}

// A desktop whose name is not text, which the temporary home cannot remove by name.
constexpr char kNoTextDesktop[] = "/De\xff\xfesk";

// Adds to the wizard fixture a way to name the desktop in the user's folder list and the removal
// of the one folder the home cannot remove itself.
class Desktops : public InstallWizard, public testing::WithParamInterface<DesktopCase> {
protected:
    // Runs before the base removes the home, which could not get past this folder. In the other
    // rows there is no such folder, and the failed rmdir is ignored.
    void TearDown() override {
        ::rmdir((QFile::encodeName(home.path()) + kNoTextDesktop).constData());
        InstallWizard::TearDown();
    }

public:
    // The user's folder list names Desktop (its bytes as the list holds them).
    bool ListDesktop(const QByteArray& desktop) {
        // Writes the bytes as given, with no passage through QString, so a name that is not valid
        // text reaches the file unchanged.
        return QDir().mkpath(Path(S(".config"))) &&
               testing_support::WriteWholeFile(Path(S(".config/user-dirs.dirs")),
                                               "XDG_DESKTOP_DIR=\"" + desktop + "\"\n");
    }
};

// The Icons page offers the desktop shortcut, and the summary lists it, only where there is a
// desktop of the user's own to put it on.
TEST_P(Desktops, TheShortcutIsOfferedAndListedOnlyOnADesktopOfTheUsersOwn) {
    // The fifth value keeps MakeScript from making a desktop, so the row alone decides what is
    // there.
    MakeScript({false, false, true, false, false});
    if (!GetParam().Make(*this))
        GTEST_SKIP() << "the system here cannot make this folder for this user";
    // MakeScript has already worked with a home without this desktop, so the path values must be
    // dropped once more after the row has made it.
    ResetPathValues();
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Icons"));
    auto* box = Control<XLoom::TXCheckBox>("CreateShortcutChk");
    EXPECT_EQ(box->isVisibleTo(Wizard()), GetParam().Offered);
    // The rows without an offer share one picture name, as the page should look the same in each
    // of them.
    if (!GetParam().Offered) {
        EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::RenderPicture(Wizard()),
                                            S("setup_wizard_icons_without_desktop"))
                         .isEmpty());
    }
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    const QString summary = Control<XLoom::TXRichEdit>("SettingsRE")->toPlainText();
    // The label is fetched by its key, so the test follows the text in use instead of repeating
    // it.
    EXPECT_EQ(summary.contains(LgText(S("ytvgsqbseuch"))), GetParam().Offered)
        << summary.toStdString();
    // The choice must be off where the box is hidden, although nobody unchecked it; otherwise the
    // engine would still be asked for the shortcut.
    EXPECT_EQ(InstallRunState().CreateDesktopShortcut, GetParam().Offered);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Desktops,
    testing::Values(
        DesktopCase{"of_the_users_own",
                    [](InstallWizard& t) { return QDir().mkpath(t.Path(S("Desktop"))); }, true},
        DesktopCase{"none", [](InstallWizard&) { return true; }, false},
        DesktopCase{"in_another_users_folder",
                    [](InstallWizard& t) {
                        // Holds because the single test that runs these rows passes its own
                        // Desktops object.
                        auto& d = static_cast<Desktops&>(t);
                        // Both the parent and the desktop go to the other user, then the list
                        // names the desktop. This needs the administrator; for others the row is
                        // skipped.
                        return MakeFolder(t.Path(S("other")), 0755, OtherUser(), OtherUser()) &&
                               MakeFolder(t.Path(S("other/Desktop")), 0755, OtherUser(),
                                          OtherUser()) &&
                               d.ListDesktop(QFile::encodeName(t.Path(S("other/Desktop"))));
                    },
                    false},
        DesktopCase{"open_to_all",
                    [](InstallWizard& t) { return MakeFolder(t.Path(S("Desktop")), 0777); }, false},
        DesktopCase{"named_by_bytes_that_are_no_text",
                    [](InstallWizard& t) {
                        auto& d = static_cast<Desktops&>(t);
                        // The bytes ff and fe cannot occur in UTF-8, so the name has no faithful
                        // QString. It is put together as bytes and made with the system's mkdir,
                        // since QDir would need it as text.
                        const QByteArray name = QFile::encodeName(t.home.path()) + kNoTextDesktop;
                        return ::mkdir(name.constData(), 0755) == 0 && d.ListDesktop(name);
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(InstallWizard, TheProgramStartsOnlyWhenTheLaunchBoxIsChecked) {
    for (bool checked : {false, true}) {
        // A fresh script in each round on the same engine; the install folder of the round before
        // is still there in the second.
        MakeScript({false, false, false, false});
        launched.clear();
        // The form from the first round has been closed. Dropping it makes the next Click build a
        // new one for the new script.
        wizard_.reset();
        Click("NextBtn");
        Click("NextBtn");
        Click("NextBtn");
        ASSERT_EQ(Page(), S("Finish"));
        auto* launch = Control<XLoom::TXCheckBox>("LaunchChk");
        EXPECT_TRUE(launch->isVisibleTo(Wizard()));
        // The box starts checked, so it needs a click only in the round that wants no start.
        if (!checked)
            launch->click();
        Click("CancelBtn");
        EXPECT_FALSE(Wizard()->isVisible());
        EXPECT_EQ(launched.size(), checked ? 1 : 0);
        // The recorded line begins with the operation, then the program with <install> replaced by
        // the folder.
        if (checked) {
            EXPECT_TRUE(
                launched[0].startsWith(S("open ") + InstallRunState().InstallFolder + S("corvel")))
                << launched[0].toStdString();
        }
    }
}

TEST_F(InstallWizard, OnTheFinishPageSpaceTogglesTheLaunchBoxAndReturnFinishes) {
    MakeScript({false, false, false, false});
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Finish"));
    auto* launch = Control<XLoom::TXCheckBox>("LaunchChk");
    // Keys are sent to the box itself, so this also covers Return being passed on from a focused
    // check box to the form's button.
    launch->setFocus();
    QTest::keyClick(launch, Qt::Key_Space);
    EXPECT_FALSE(launch->isChecked());
    // Next is hidden there: Return from the box presses Finish.
    QTest::keyClick(launch, Qt::Key_Return);
    EXPECT_FALSE(Wizard()->isVisible());
    // Space had turned the box off, so finishing starts nothing; had Return toggled it again, a
    // launch would show here.
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(InstallWizard, LeavingIsAskedAndClosingWhileInstallingIsRefused) {
    MakeScript({false, false, false, false});
    // Answers the question with 1, which keeps the wizard open; at the end of the test 2 lets it
    // go.
    answer = [](const XInstallTests::ShownMessage&) { return 1; };
    Wizard()->close();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Buttons, TXMessageButtons::ResumeExitSetup);
    EXPECT_TRUE(Wizard()->isVisible());

    // A close request that arrives while the engine installs is refused without a question.
    shown.clear();
    // Shows that the timer really fired. Without it the test would also pass if no close request
    // had ever arrived.
    bool closeRan = false;
    // Queued now, it runs when events are next handled. Click calls the buttons directly, so the
    // test relies on events being handled during the walk and the installation.
    QTimer::singleShot(0, Wizard(), [&] {
        closeRan = true;
        Wizard()->close();
    });
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    EXPECT_TRUE(closeRan);
    EXPECT_TRUE(shown.isEmpty())
        << (shown.isEmpty() ? "" : (shown[0].Caption + S(" / ") + shown[0].Text).toStdString());
    // The refused request must not break off the installation either: it reaches the last page and
    // the window stays.
    EXPECT_EQ(Page(), S("Finish"));
    EXPECT_TRUE(Wizard()->Installed());
    EXPECT_TRUE(Wizard()->isVisible());

    // The form that showed the progress takes its callback with it.
    EXPECT_TRUE(engine_->OnProgress);
    // The engine outlives the form here. If the callback stayed behind, the engine's next progress
    // report would call into a destroyed window.
    wizard_.reset();
    EXPECT_FALSE(engine_->OnProgress);

    answer = [](const XInstallTests::ShownMessage&) { return 2; };
    // Builds a new wizard on the same engine, as the last one was just dropped, and closes it with
    // the answer that leaves.
    Wizard()->close();
    EXPECT_FALSE(Wizard()->isVisible());
}

TEST_F(InstallWizard, LinksOfThePayloadOpenOnlyOnTheWeb) {
    QStringList opened;
    // Records the addresses instead of opening them, and reports success.
    host::SetShellOpener([&](const QString& target) {
        opened << target;
        return true;
    });
    MakeScript({true, false, false, false});
    // Texts come with the payload, so a link in them may name anything. Web and mail addresses are
    // expected to open; a local file, a program path and an ftp address are not.
    for (const char* url : {"https://corvello.example/news", "mailto:help@corvello.example",
                            "file:///etc/passwd", "/usr/bin/xterm", "ftp://corvello.example"})
        Wizard()->RichEditURLClick(nullptr, S(url), XLoom::mbLeft);
    // A good address with the right button: it must be ignored for the button alone.
    Wizard()->RichEditURLClick(nullptr, S("https://corvello.example/right"), XLoom::mbRight);
    // The opener refers to a local list, so it is taken out before the test ends.
    host::SetShellOpener({});
    EXPECT_EQ(opened,
              QStringList({S("https://corvello.example/news"), S("mailto:help@corvello.example")}));
}

// The language dialog with one language and with two; the start dialog.
TEST_F(InstallWizard, TheStartDialogsShrinkWithOneLanguagePictured) {
    QList<QImage> pictures;
    host::Owned<TXInstallLgDlg> single(host::Construct<TXInstallLgDlg>(nullptr, nullptr));
    single->setWindowTitle(S("Corvello 5"));
    single->FillLanguages();
    // With a single language there is nothing to choose, so the box is hidden and the dialog can
    // shrink.
    EXPECT_TRUE(single->LanguageBox()->isHidden());
    pictures << ui_testing::RenderPicture(single.get());

    host::Owned<TXStartInstallDemoDlg> start(
        host::Construct<TXStartInstallDemoDlg>(nullptr, nullptr));
    start->setWindowTitle(S("Corvello 5"));
    start->FillLanguages();
    pictures << ui_testing::RenderPicture(start.get());
    // The demo variant gives its second button a name and a text of its own; the name is what
    // tells it from the plain dialog's button.
    EXPECT_EQ(start->SecondBtn()->objectName(), S("DemoBtn"));
    EXPECT_EQ(start->SecondBtn()->text(), S("Run in DEMO Mode"));
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, {}), S("setup_start_dialogs"))
            .isEmpty());
}

TEST_F(InstallWizard, WithTwoLanguagesTheBoxOffersBothAndTheChosenOneSpeaksAtOncePictured) {
    // Added before the dialog is made and filled, since FillLanguages reads the languages known at
    // that moment.
    ASSERT_TRUE(InstallerLgWizard().AddLanguage(
        XInstallTests::GermanInstallerLanguage(kSetupLanguageAppID)));
    host::Owned<TXInstallLgDlg> dialog(host::Construct<TXInstallLgDlg>(nullptr, nullptr));
    dialog->setWindowTitle(S("Corvello 5"));
    dialog->FillLanguages();
    TXLgComboBox* box = dialog->LanguageBox();
    EXPECT_FALSE(box->isHidden());
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), S("Deutsch"));
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::RenderPicture(dialog.get()),
                                        S("setup_language_dialog_two_languages"))
                     .isEmpty());

    // Stands for the user's pick: QComboBox does not send activated when the index is set from
    // code, so the signal is raised directly.
    emit box->activated(1);
    EXPECT_EQ(InstallerLgWizard().CurrentIndex(), 1);
    // The text is asked for while the dialog is still open, so the new language has to take effect
    // with the pick and not on closing.
    EXPECT_EQ(LgText(S("ycuczlxbovcc")), S("Installation"));
}

} // namespace

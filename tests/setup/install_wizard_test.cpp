// The installation wizard on a real engine in a temporary home: its pages for a script with
// everything (pictured in both skins), the buttons on each page, the choices it hands the
// engine, the folder and the choice it refuses, the program it starts at the end, and that it
// does not close while installing; the language and start dialogs.
#include "setup/actions/install_folder_check.h"
#include "setup/base/string_functions.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/controls/components_panel.h"
#include "setup/controls/labels.h"
#include "setup/controls/win_data.h"
#include "setup/engine/install_engine.h"
#include "setup/script/file_items.h"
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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <climits>
#include <gtest/gtest.h>
#include <utility>

using namespace XInstall;
using XInstallTests::AddItem;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The skins and their startup steps, as the widget tests have them.
class UiSetup : public ui_testing::UiTest {
public:
    void TestBody() override {}
    using ui_testing::UiTest::SetUp;
    using ui_testing::UiTest::TearDown;
};

struct ScriptParts {
    bool Texts = true;      // a readme and a licence
    bool Components = true; // components for the program
    bool Group = true;      // a default menu group
    bool Upgrade = false;   // an earlier version's folder and an upgrade item
};

class InstallWizard : public XInstallTests::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ui_.SetUp();
        StartupWinData();
        engine_.reset(host::Construct<TXInstallEngine>(nullptr));
        SetInstallLaunchHook([this](const QString& operation, const QString& file,
                                    const QString& params, const QString& folder) {
            launched << operation + u' ' + file + u' ' + params + u' ' + folder;
            return true;
        });
    }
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
        TXInstall& script = *engine_->Script();
        script.Clear();
        script.Title = S("Corvello 5");
        script.optShowApps = true;
        script.DefaultFolderName = S("<wpf>Corvello");
        if (parts.Group)
            script.DefaultGroupName = S("Corvello");
        auto* app = static_cast<TXUIAppItem*>(script.AppItems()->Add());
        app->Title = S("Corvello");
        app->optRequired = true;
        app->AppIdx = 0;
        app->Launch = S("<install>corvel");
        auto* samples = static_cast<TXUIAppItem*>(script.AppItems()->Add());
        samples->Title = S("Sample pictures");
        samples->AppIdx = 1;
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
            old->Section = isUpgrade;
            old->FileName = S("<old>upgraded.txt");
            InstallRunState().OldFolder = Path(S("Old Corvello/"));
            ASSERT_TRUE(QDir().mkpath(InstallRunState().OldFolder));
        }
        script.Prepare();
        ASSERT_TRUE(QDir().mkpath(Path(S("Programs"))));
        ResetPathValues();
    }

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
        T* control = nullptr;
        for (const auto& row : Wizard()->Rows().Built())
            if (qstrcmp(row.Row.Name, name) == 0)
                control = dynamic_cast<T*>(row.Control.data());
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    void Click(const char* button) { Control<XLoom::TXButton>(button)->click(); }
    QString Page() { return InstallPageName(Wizard()->ActivePage()); }
    // The visible buttons with their texts, "-" for a disabled one.
    QString Buttons() {
        QStringList shown;
        for (const char* name : {"BackBtn", "NextBtn", "CancelBtn"}) {
            auto* button = Control<XLoom::TXButton>(name);
            if (button->isVisibleTo(Wizard()))
                shown << (button->isEnabled() ? QString() : S("-")) + button->text();
        }
        return shown.join(S(" | "));
    }
    TXComponentsPanel* Rows(const char* name) {
        return qstrcmp(name, "WelcomeComponents") == 0 ? Wizard()->WelcomeComponents()
                                                       : Wizard()->ComponentsList();
    }

    UiSetup ui_;
    TXInstallMacros macros_;
    host::Owned<TXInstallEngine> engine_;
    host::Owned<TXInstallDlg> wizard_;
    QStringList launched;
};

TEST_F(InstallWizard, EveryPagePicturedInBothSkinsWithItsButtons) {
    MakeScript({true, true, true, true});
    struct Expected {
        const char* Page;
        const char* Buttons;
    };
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
        for (const QString& skin : skins) {
            ASSERT_TRUE(XLoom::SelectSkin(skin));
            pictures << ui_testing::RenderPicture(Wizard());
        }
        EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, skins),
                                            S("setup_wizard_") + Page().toLower())
                         .isEmpty());
        if (Page() == S("License"))
            Control<XLoom::TXCheckBox>("LicenseChk")->click();
        Click("NextBtn");
    }
    EXPECT_TRUE(QFile::exists(Path(S("Old Corvello/upgraded.txt"))));
}

TEST_F(InstallWizard, ProgressPagesPictured) {
    MakeScript({false, false, true, true});
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()})
        for (const char* page : {"Installing", "Upgrading"}) {
            ASSERT_TRUE(XLoom::SelectSkin(skin));
            labels << skin + S(": ") + S(page);
            for (int i = 0; i < kInstallPageCount; ++i)
                Control(InstallPageName(TXInstallPage(i)).toLatin1().constData())
                    ->setVisible(S(page) == InstallPageName(TXInstallPage(i)));
            const bool installing = S(page) == S("Installing");
            Wizard()->Progress(isFile, 40, Path(S("Programs/Corvello/lang/english.lng")));
            Wizard()->UpgradeProgress(isFile, 70, Path(S("Old Corvello/corvel")));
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
    while (Page() != S("Finish") && pages.size() < 12) {
        Click("NextBtn");
        pages << Page();
    }
    EXPECT_EQ(pages.join(u' '), S("Welcome Folder Start Finish"));
    Click("CancelBtn");
    EXPECT_FALSE(Wizard()->isVisible());
    EXPECT_EQ(launched.size(), 1);
}

TEST_F(InstallWizard, RequiredRowsStayAndUncheckedComponentsAreNotInstalled) {
    MakeScript({false, true, true, false});
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    ASSERT_EQ(apps->CheckCount(), 2);
    EXPECT_EQ(apps->CheckLabel(0)->Caption(), S("Corvello (required)"));
    apps->CheckBox(0)->click();
    EXPECT_TRUE(apps->IsChecked(0));
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Components"));
    TXComponentsPanel* components = Rows("ComponentsList");
    ASSERT_EQ(components->CheckCount(), 3);
    ASSERT_EQ(components->TitleLabels().size(), 1);
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    const QString summary = Control<XLoom::TXRichEdit>("SettingsRE")->toPlainText();
    EXPECT_TRUE(summary.contains(Path(S("Programs/Corvello/")))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(S("Help in English")));
    EXPECT_TRUE(summary.contains(S("Create a shortcut on the desktop")));
    EXPECT_TRUE(InstallRunState().SelectedComponents.test(11));

    // Back to the components: the help and the second application are left out.
    Click("BackBtn");
    Click("BackBtn");
    Click("BackBtn");
    ASSERT_EQ(Page(), S("Components"));
    components->CheckBox(1)->click();
    Click("BackBtn");
    apps->CheckBox(1)->click();
    Click("NextBtn");
    EXPECT_EQ(Rows("ComponentsList")->CheckCount(), 2);
    Rows("ComponentsList")->CheckBox(1)->click();
    Control<XLoom::TXCheckBox>("CreateShortcutChk")->click();
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    const TXComponentSet& selected = InstallRunState().SelectedComponents;
    EXPECT_TRUE(selected.test(0));
    EXPECT_TRUE(selected.test(10));
    EXPECT_FALSE(selected.test(11));
    EXPECT_FALSE(selected.test(1));
    EXPECT_FALSE(selected.test(12));
    EXPECT_FALSE(InstallRunState().CreateDesktopShortcut);
    const QString second = Control<XLoom::TXRichEdit>("SettingsRE")->toPlainText();
    EXPECT_FALSE(second.contains(S("Help in English")));
    EXPECT_FALSE(second.contains(S("Create a shortcut")));
}

TEST_F(InstallWizard, TabFollowsTheRowsFromTheApplicationsToTheButtons) {
    MakeScript({false, true, true, false});
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    ASSERT_EQ(apps->CheckCount(), 2);
    const auto after = [&](QWidget* widget) {
        QWidget* next = widget->nextInFocusChain();
        while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) ||
                                  !next->isVisibleTo(Wizard()) || !next->isEnabled()))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(after(apps->CheckBox(0)), apps->CheckBox(1));
    EXPECT_EQ(after(apps->CheckBox(1)), Control("NextBtn"));
    EXPECT_EQ(after(Control("NextBtn")), Control("CancelBtn"));
    EXPECT_EQ(after(Control("CancelBtn")), apps->CheckBox(0));

    Click("NextBtn");
    ASSERT_EQ(Page(), S("Components"));
    TXComponentsPanel* components = Rows("ComponentsList");
    ASSERT_EQ(components->CheckCount(), 3);
    EXPECT_EQ(after(Control("CancelBtn")), components->CheckBox(0));
    EXPECT_EQ(after(components->CheckBox(2)), Control("BackBtn"));
}

TEST_F(InstallWizard, TheLicenceMustBeAcceptedToGoOn) {
    MakeScript({true, false, true, false});
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("License"));
    Click("NextBtn");
    EXPECT_EQ(Page(), S("License"));
    Control<XLoom::TXCheckBox>("LicenseChk")->click();
    EXPECT_TRUE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
    Control<XLoom::TXCheckBox>("LicenseChk")->click();
    EXPECT_FALSE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
    Click("BackBtn");
    EXPECT_EQ(Page(), S("Readme"));
    EXPECT_TRUE(Control<XLoom::TXButton>("NextBtn")->isEnabled());
}

TEST_F(InstallWizard, RefusedFoldersKeepTheUserOnTheFolderPage) {
    MakeScript({false, false, true, false});
    ASSERT_TRUE(QDir().mkpath(Path(S("elsewhere"))));
    ASSERT_TRUE(QFile::link(Path(S("elsewhere")), Path(S("Programs/Linked"))));
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Folder"));
    auto* edit = Control<QLineEdit>("DestFolderEdit");
    for (const QString& folder : {S("/"), home.path(), S("/usr/bin"), Path(S("Programs")),
                                  Path(S("Programs/Linked/Corvello")), S("relative/folder")}) {
        shown.clear();
        edit->setText(folder);
        Click("NextBtn");
        EXPECT_EQ(Page(), S("Folder")) << folder.toStdString();
        EXPECT_EQ(shown.size(), 1) << folder.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Path(S("elsewhere/Corvello"))));
    edit->setText(Path(S("Programs/Corvello")));
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Icons"));
    EXPECT_EQ(InstallRunState().InstallFolder, Path(S("Programs/Corvello/")));
}

TEST_F(InstallWizard, AChoiceWhoseLogWouldHaveNoEntryStaysOnStartUntilMemberZeroIsChosen) {
    MakeScript({false, false, false, false});
    // Both applications keep a log; the entries are made by Corvello's member 0.
    TXUIAppCollection& appItems = *engine_->Script()->AppItems();
    appItems.Items(0)->optRequired = false;
    for (int i = 0; i < 2; ++i) {
        TXUIAppItem* app = appItems.Items(i);
        app->optSaveLog = true;
        app->LogIdx = uint8_t(i);
        app->LogTitle = app->Title;
        app->Folder = S("<install>");
        app->UIExe = S("<install>kwuninstall");
        app->UILog = S("<install>") + QString::number(i) + S(".xui");
    }
    XInstallTests::AddLoggedFile(*engine_->Script(), S("<install>kwuninstall"), "#!/bin/sh\n");
    TXComponentsPanel* apps = Rows("WelcomeComponents");
    apps->CheckBox(0)->click();
    ASSERT_FALSE(apps->IsChecked(0));
    Click("NextBtn");
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Start"));
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Start"));
    ASSERT_EQ(shown.size(), 1);
    // The message names the application that brings the entry.
    const QString first = appItems.Items(0)->Title;
    EXPECT_EQ(shown[0].Text, SafeFormat(LgText(S("ymqahsfdtuen")), {first, first}));
    EXPECT_FALSE(QFileInfo::exists(Path(S("Programs/Corvello"))));

    Click("BackBtn");
    Click("BackBtn");
    ASSERT_EQ(Page(), S("Welcome"));
    apps->CheckBox(0)->click();
    Click("NextBtn");
    Click("NextBtn");
    Click("NextBtn");
    EXPECT_EQ(Page(), S("Finish"));
    EXPECT_TRUE(Wizard()->Installed());
    EXPECT_EQ(shown.size(), 1) << shown.back().Text.toStdString();
    for (const char* log : {"Programs/Corvello/0.xui", "Programs/Corvello/1.xui"})
        EXPECT_TRUE(QFileInfo::exists(Path(S(log)))) << log;
}

// The Folder page checks the names the installation gives in the folder typed: its entry's
// command and the files it writes there.
TEST_F(InstallWizard, FoldersItsEntryCouldNotNameOrTheSystemCouldNotHoldKeepTheUserThere) {
    MakeScript({false, false, true, false});
    TXUIAppItem* app = engine_->Script()->AppItems()->Items(0);
    app->optSaveLog = true;
    app->UIExe = S("<install>kwuninstall");
    app->UILog = S("<install>corvel.xui");
    const QString longName = QString(NAME_MAX - 5, u'f');
    AddItem<TXUITextFileItem>(*engine_->Script())->FileName = S("<install>long/") + longName;
    Click("NextBtn");
    ASSERT_EQ(Page(), S("Folder"));
    auto* edit = Control<QLineEdit>("DestFolderEdit");
    const QString quoted = Path(S("Programs/Say \"Hi\"/"));
    const QString plain = Path(S("Programs/Corvello/"));
    for (const auto& [folder, refusal] :
         {std::pair{quoted, TXFolderCheck{TXFolderVerdict::ForbiddenCharacter, quoted}},
          std::pair{plain,
                    TXFolderCheck{TXFolderVerdict::NameTooLong, plain + S("long/") + longName}}}) {
        shown.clear();
        edit->setText(folder);
        Click("NextBtn");
        EXPECT_EQ(Page(), S("Folder")) << folder.toStdString();
        ASSERT_EQ(shown.size(), 1) << folder.toStdString();
        EXPECT_TRUE(shown[0].Text.contains(FolderRefusalReason(refusal)))
            << shown[0].Text.toStdString();
    }
}

TEST_F(InstallWizard, TheProgramStartsOnlyWhenTheLaunchBoxIsChecked) {
    for (bool checked : {false, true}) {
        MakeScript({false, false, false, false});
        launched.clear();
        wizard_.reset();
        Click("NextBtn");
        Click("NextBtn");
        Click("NextBtn");
        ASSERT_EQ(Page(), S("Finish"));
        auto* launch = Control<XLoom::TXCheckBox>("LaunchChk");
        EXPECT_TRUE(launch->isVisibleTo(Wizard()));
        if (!checked)
            launch->click();
        Click("CancelBtn");
        EXPECT_FALSE(Wizard()->isVisible());
        EXPECT_EQ(launched.size(), checked ? 1 : 0);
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
    launch->setFocus();
    QTest::keyClick(launch, Qt::Key_Space);
    EXPECT_FALSE(launch->isChecked());
    // Next is hidden there: Return from the box presses Finish.
    QTest::keyClick(launch, Qt::Key_Return);
    EXPECT_FALSE(Wizard()->isVisible());
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(InstallWizard, LeavingIsAskedAndClosingWhileInstallingIsRefused) {
    MakeScript({false, false, false, false});
    answer = [](const XInstallTests::ShownMessage&) { return 1; };
    Wizard()->close();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Buttons, TXMessageButtons::ResumeExitSetup);
    EXPECT_TRUE(Wizard()->isVisible());

    // A close request that arrives while the engine installs is refused without a question.
    shown.clear();
    bool closeRan = false;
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
    EXPECT_EQ(Page(), S("Finish"));
    EXPECT_TRUE(Wizard()->Installed());
    EXPECT_TRUE(Wizard()->isVisible());

    // The form that showed the progress takes its callback with it.
    EXPECT_TRUE(engine_->OnProgress);
    wizard_.reset();
    EXPECT_FALSE(engine_->OnProgress);

    answer = [](const XInstallTests::ShownMessage&) { return 2; };
    Wizard()->close();
    EXPECT_FALSE(Wizard()->isVisible());
}

TEST_F(InstallWizard, LinksOfThePayloadOpenOnlyOnTheWeb) {
    QStringList opened;
    host::SetShellOpener([&](const QString& target) {
        opened << target;
        return true;
    });
    MakeScript({true, false, false, false});
    for (const char* url : {"https://corvello.example/news", "mailto:help@corvello.example",
                            "file:///etc/passwd", "/usr/bin/xterm", "ftp://corvello.example"})
        Wizard()->RichEditURLClick(nullptr, S(url), XLoom::mbLeft);
    Wizard()->RichEditURLClick(nullptr, S("https://corvello.example/right"), XLoom::mbRight);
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
    EXPECT_TRUE(single->LanguageBox()->isHidden());
    pictures << ui_testing::RenderPicture(single.get());

    host::Owned<TXStartInstallDemoDlg> start(
        host::Construct<TXStartInstallDemoDlg>(nullptr, nullptr));
    start->setWindowTitle(S("Corvello 5"));
    start->FillLanguages();
    pictures << ui_testing::RenderPicture(start.get());
    EXPECT_EQ(start->SecondBtn()->objectName(), S("DemoBtn"));
    EXPECT_EQ(start->SecondBtn()->text(), S("Run in DEMO Mode"));
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, {}), S("setup_start_dialogs"))
            .isEmpty());
}

TEST_F(InstallWizard, WithTwoLanguagesTheBoxOffersBothAndTheChosenOneSpeaksAtOncePictured) {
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

    emit box->activated(1);
    EXPECT_EQ(InstallerLgWizard().CurrentIndex(), 1);
    EXPECT_EQ(LgText(S("ycuczlxbovcc")), S("Installation"));
}

} // namespace

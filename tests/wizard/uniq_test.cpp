// The main data module: what it assembles and in which order, the settings it reads and writes
// under the program's key, the application-wide actions, the about text and the documents in
// the current language, and the installer's request to end.
#include "appframe/app/app_services.h"
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/labels.h"
#include "appframe/dialogs/about_dialog.h"
#include "appframe/dialogs/about_form.h"
#include "appframe/dialogs/about_product_frame.h"
#include "appframe/dialogs/help_dialog.h"
#include "appframe/language/app_wizard.h"
#include "appframe/language/language.h"
#include "appframe/language/language_filer.h"
#include "core/app/core_app.h"
#include "core/filers/data_index.h"
#include "core/messaging/aspects.h"
#include "host/registry.h"
#include "online/client_service.h"
#include "online/dialogs/toc_dialog.h"
#include "online/servers.h"
#include "online/toc_items.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/failure_texts.h"
#include "tests/appframe/dialogs/dialog_fixture.h"
#include "tests/online/loopback_https.h"
#include "tests/online/toc_samples.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/test_files.h"
#include "wizard/program/uniq.h"
#include "wizard/view/kvt_engine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

using namespace XQV;
using dialog_testing::WhenModal;

namespace {

// The bytes become the program's own language in the fixture's setup, so the English words the
// tests compare, such as "Version" and "Licence agreement", come from the file at this
// build-supplied path.
QByteArray EnglishContainer() {
    return testing_support::ReadWholeFile(QStringLiteral(ENGLISH_LANGUAGE_PATH));
}

// A language container of the program with one text changed and its own documents.
QByteArray OtherLanguage() {
    host::Owned<XLoom::TXLgProject> project(host::Construct<XLoom::TXLgProject>());
    project->SetName(QStringLiteral("Deutsch"));
    // The number is what the language switch test looks up with IndexOfLgID(7); the word with id 1
    // below repeats it.
    project->LgID = 7;
    project->AppID = kProgramAppID;
    project->AppVer = kProgramAppVersion;
    // One line for each word: the id in hexadecimal, an equals sign, the encoded text, then CR LF.
    // 8100117B is the id the first test reads as "Version" in English, and 81006012 comes back as
    // the licence window's caption after the switch.
    const QByteArray words = "1=" + XLoom::EncodeWordText(QStringLiteral("7")) +
                             "\r\n8100117B=" + XLoom::EncodeWordText(QStringLiteral("Fassung")) +
                             "\r\n81006012=" + XLoom::EncodeWordText(QStringLiteral("Lizenz")) +
                             "\r\n";
    project->Words()->WriteBuffer(words.constData(), words.size());
    // Each document carries its own name in its body, "{\rtf1 kvthelp de}" for the help, so a test
    // notices if the two windows get each other's text.
    for (const char* item : {"kvthelp", "kvtlicense"}) {
        host::MemoryStream rtf(QByteArray("{\\rtf1 ") + item + " de}");
        project->Binaries()->AddFromStream(QStringLiteral(".rtf"), &rtf, QLatin1String(item));
    }
    QByteArray container;
    // A fatal ASSERT needs a function that returns void, so a failed write is recorded here and
    // the container is returned all the same.
    EXPECT_TRUE(XLoom::WriteLanguage(project.get(), container));
    return container;
}

// Works for the help and the licence window alike, and gives the raw RTF bytes so that documents
// can be compared exactly.
QByteArray DocumentOf(XLoom::TXHelpDialog* dialog) {
    return dialog->Data()->DataStream()->Data();
}

// Gives each test a registry of its own in a temporary folder and running application services.
// The data module is not made in SetUp: a test first changes the setup or the stored settings,
// then calls Create.
class UniQTest : public dialog_testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(hive.isValid());
        // Has to stand before Create, so that the module reads and writes its settings in the
        // temporary folder and not in the user's registry.
        host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, hive.path());
        XCore::RegisterFilerClasses();
        XLoom::StartupLanguageFiler();
        XLoom::StartupAppServices();
        XLoom::RegisterDefaultAppService();
        setup.Language = std::make_shared<const QByteArray>(EnglishContainer());
        // The address is noted and success reported, so a test can check what would have been
        // opened without starting another program.
        setup.OpenDocument = [this](const QString& address) {
            Opened << address;
            return true;
        };
    }
    void TearDown() override {
        // The module goes first, while the services run and the registry still points to the
        // temporary folder, because destroying it writes the settings. For a test that has already
        // reset it, this does nothing.
        uniQ.reset();
        XLoom::ShutdownDefaultServers();
        XLoom::ShutdownAppServices();
        host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, QString());
        DialogTest::TearDown();
    }
    void Create() { uniQ.reset(CreateUniQ(nullptr, setup)); }
    // Sends the action round the application engine's observers, so a test also covers the
    // module's being registered there, not just its handler.
    void Act(int32_t action) {
        XLoom::GetAppEngine()->NotifyObservers(
            XCore::CreateNotification(host::Construct<XCore::TXActionAspect>(action)));
    }
    // The settings as a fresh product's defaults store them.
    static QByteArray DefaultSettingsText() {
        // A newly made settings object that has loaded nothing. It is saved with the same flag as
        // in SettingsText, so the two texts can be compared byte for byte.
        host::Owned<TXKVTIni> defaults(host::Construct<TXKVTIni>());
        host::MemoryStream text;
        defaults->SaveToStream(&text, false);
        return text.Data();
    }
    static QByteArray SettingsText(TXKVTIni* ini) {
        host::MemoryStream text;
        ini->SaveToStream(&text, false);
        return text.Data();
    }

    // Declared first and so destroyed last: the folder outlasts the module that writes its
    // settings into it.
    QTemporaryDir hive;
    // Read by Create; a test that wants its own engine factory puts it in before that call.
    TUniQ::TXSetup setup;
    host::Owned<TUniQ> uniQ;
};

TEST_F(UniQTest, AssemblesInOrderAndClosingWritesTheDefaultSettings) {
    QStringList steps;
    // Stands in for the engine factory: it notes what exists at the moment of the call, then hands
    // over to the real one so that the rest of the module is built as usual.
    setup.MakeEngine = [&steps](IXQVIni* ini, IXQVSkin* skin) {
        // The language, the settings and the skin stand before the engine is made.
        steps << XLoom::LgText(0x8100117B) << QString::number(ini != nullptr)
              << QString::number(skin != nullptr);
        return CreateKVTEngine(ini, skin);
    };
    Create();
    // The exact list also shows that the factory ran once; a second call would leave six entries.
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("Version"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(uniQ->AppWiz->AppID, 7000u);
    EXPECT_EQ(uniQ->AppWiz->AppVer, 500u);
    EXPECT_FALSE(uniQ->AppWiz->AllowReadOnly);
    EXPECT_TRUE(uniQ->Engine->NoFilesHook);
    EXPECT_NE(XLoom::AppServiceManager()->Get<XLoom::TXAppClientService>(), nullptr);
    // The failure texts of the work come from the language now.
    EXPECT_EQ(FailureTextOf(ftDiskFull), XLoom::LgText(ftDiskFull));
    EXPECT_EQ(uniQ->LicenseDlg->Options()->Caption(), QStringLiteral("Licence agreement"));
    EXPECT_TRUE(DocumentOf(uniQ->HelpDlg).startsWith("{\\rtf1"));
    EXPECT_NE(DocumentOf(uniQ->HelpDlg), DocumentOf(uniQ->LicenseDlg));

    // Closing on the first page: the settings go under the program's key, as the defaults.
    EXPECT_EQ(SettingsText(uniQ->Ini), DefaultSettingsText());
    // Destroying the module is what stores the settings, so the key can be examined only after
    // this.
    uniQ.reset();
    host::Registry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kSettingsKey));
    // Values must really be there: the comparison below expects the defaults, which an object that
    // had read nothing would hold as well.
    EXPECT_FALSE(registry.GetValueNames().isEmpty());
    host::Owned<TXKVTIni> back(host::Construct<TXKVTIni>());
    ASSERT_TRUE(back->ResetAndLoadFromRegistry(kSettingsKey));
    EXPECT_EQ(SettingsText(back.get()), DefaultSettingsText());
}

TEST_F(UniQTest, GarbageSettingsLeaveTheDefaults) {
    // Written before Create, because the damage has to be in place when the module loads its
    // settings.
    ASSERT_TRUE(testing_support::WriteWholeFile(
        host::Registry::HiveFileName(host::RegistryHive::CurrentUser),
        QByteArray("\x01\xff garbage [[[ Software\\Velmora\\KVT7 = ;;\n", 40)));
    Create();
    EXPECT_EQ(SettingsText(uniQ->Ini), DefaultSettingsText());
    EXPECT_NE(uniQ->Engine, nullptr);
}

// The news window as the data module designs it: a centred dialog in the form skin that
// shows the news in their groups and tells an empty list in a message.
TEST_F(UniQTest, TheNewsWindowIsSetUpAsDesigned) {
    Create();
    // The values are read from the dialog component itself, without showing the window, so nothing
    // modal has to be closed here.
    XLoom::TXNetTocDialog* news = uniQ->TocDlg;
    EXPECT_FALSE(news->OptSilentError());
    EXPECT_FALSE(news->OptAlwaysRearrange());
    EXPECT_EQ(news->XStyle()->SkinDataName(), QStringLiteral("Form"));
    EXPECT_EQ(news->XStyle()->BorderStyle(), XLoom::bsDialog);
    EXPECT_EQ(news->XStyle()->Position(), XLoom::poScreenCenter);
    EXPECT_EQ(news->XStyle()->DefaultMonitor(), XLoom::dmActiveForm);
    EXPECT_TRUE(news->XStyle()->OptShowTaskBar());
    EXPECT_EQ(news->CustomTag(), 0);
    EXPECT_EQ(news->DlgWidth(), 0);
    EXPECT_EQ(news->DlgHeight(), 0);
    EXPECT_TRUE(news->OptShowGroups());
    EXPECT_FALSE(news->OptSaveLog());
    EXPECT_FALSE(news->OptShowEmpty());
    EXPECT_FALSE(news->FreeDlg());
}

// The news command fetches the list from the program's servers in this program's name,
// whatever another part set before, and shows it in the news window.
TEST_F(UniQTest, NewsActionFetchesTheProgramsNewsList) {
    using testing_online::LoopbackHttps;
    ASSERT_TRUE(LoopbackHttps::Start({QStringLiteral("news")}));
    // The domain must be in the environment before the program next sets up its servers; the
    // shutdown that follows drops those that may exist already.
    qputenv("CORVELLO_SERVERS", LoopbackHttps::Domain(QStringLiteral("news")).toUtf8());
    XLoom::ShutdownDefaultServers();
    // The list the loopback server will send. Its single entry is the count of 1 expected in the
    // window.
    host::Owned<XLoom::TXTocCollection> served(host::Construct<XLoom::TXTocCollection>());
    testing_online::AddSampleEntry(
        served.get(),
        {"tip", "", 45000, testing_online::SampleRtf("Tip", "Keep the card."), {}, {}});
    LoopbackHttps::SetRoutes(
        {{"www.news.test/kvt/news.cgi",
          testing_online::RawRoute(200, testing_online::NewsReply(served.get()))}});
    Create();
    auto* service = XLoom::AppServiceManager()->Get<XLoom::TXAppVersionService>();
    ASSERT_NE(service, nullptr);
    // Foreign keys set after Create, as another part of the program might do. The request must
    // still say "app=kvt" and "release=kw", which shows that the news action puts in its own.
    service->AppKey = QStringLiteral("other");
    service->ReleaseKey = QStringLiteral("xx");

    // Minus one means the window has not been seen yet; zero would be a window with an empty list,
    // so the wait below ends at zero or more.
    int entriesShown = -1;
    // Arranged before the action is sent, since the callback has to be waiting when the modal
    // window opens. It takes the count first and then closes the window.
    WhenModal([this] { return uniQ->TocDlg->IsVisible(); },
              [&] {
                  entriesShown = uniQ->TocDlg->Entries()->Count();
                  uniQ->TocDlg->Close(1);
              });
    Act(XLoom::kActionNewsAndUpdates);
    // The list comes over the network, so the event loop is kept turning until the callback has
    // run or the time is up.
    EXPECT_TRUE(testing_support::PumpUntil([&] { return entriesShown >= 0; }, 30000));
    EXPECT_EQ(entriesShown, 1);
    EXPECT_EQ(uniQ->TocDlg->Engine(), uniQ->NetEngine);
    // Joined so that one search covers the bodies of all the requests, whichever of them carries
    // the keys.
    const QByteArray sent = LoopbackHttps::Bodies().join('\n');
    EXPECT_TRUE(sent.contains("app=kvt")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("release=kw")) << sent.toStdString();
    // The module is destroyed while its server still answers; the server and the variable go
    // afterwards, so that later tests do not inherit them.
    uniQ.reset();
    LoopbackHttps::Stop();
    qunsetenv("CORVELLO_SERVERS");
}

TEST_F(UniQTest, SupportOpensTheMakersPageAndOtherActionsDoNothing) {
    Create();
    Act(paSupport);
    Act(-31);
    Act(0);
    // Three actions were sent and one address is expected, so -31 and 0 opened nothing.
    EXPECT_EQ(Opened, QStringList{kSupportPage});
}

struct WindowCase {
    // Also becomes the end of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    int32_t action;
    const char* caption;     // the window's caption
    // Empty where the window's text is not to be checked.
    const char* firstLabels; // the start of the about window's text
};

// GoogleTest finds this by its name and argument type, and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class UniQWindows : public UniQTest, public ::testing::WithParamInterface<WindowCase> {};

// Help, about and licence each show their window modally with the program's texts.
TEST_P(UniQWindows, ShowTheirWindow) {
    Create();
    // Filled by the callback while the window is open and checked after Act returns, when the form
    // may be gone; hence copies of the texts and not pointers to widgets.
    QString caption, content;
    const auto modal = [] { return QApplication::activeModalWidget() != nullptr; };
    WhenModal(modal, [&] {
        QWidget* form = QApplication::activeModalWidget();
        caption = form->windowTitle();
        if (XLoom::TXAboutFrm* about = uniQ->AboutDlg->TypedForm()) {
            // Captions are joined in the composer's order with a bar after each, as in "Velmora
            // Corvello™|for damaged Memory Cards|". The case gives just the beginning, up to
            // "(Version: ", so the version number may change.
            for (QWidget* control : about->ProductFrame->ProductComposer->Controls())
                if (auto* label = dynamic_cast<XLoom::TXCustomLabel*>(control))
                    content += label->Caption().trimmed() + u'|';
        }
        // Ends the modal window, without which the action below would not return.
        form->close();
    });
    Act(GetParam().action);
    EXPECT_EQ(caption, QLatin1String(GetParam().caption));
    if (*GetParam().firstLabels) {
        // Decoded as UTF-8 because the about text holds a trademark sign; the captions are plain
        // ASCII and can be read as Latin-1.
        EXPECT_TRUE(content.startsWith(QString::fromUtf8(GetParam().firstLabels)))
            << content.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UniQWindows,
    ::testing::Values(WindowCase{"Help", XCore::xaHelp, "Help", ""},
                      WindowCase{"About", XCore::xaAbout, "About",
                                 "Velmora Corvello\u2122|for damaged Memory Cards|(Version: "},
                      WindowCase{"Licence", paLicence, "Licence agreement", ""}),
    [](const auto& info) { return info.param.name; });

// The program's about window shows its whole text: the copyright line with the maker's link
// widens the window rather than running out of it, and the updates button keeps to its
// caption's width.
TEST_F(UniQTest, TheAboutWindowPicture) {
    Create();
    QString faults;
    int updatesWidth = 0, updatesFits = 0;
    WhenModal([] { return QApplication::activeModalWidget() != nullptr; },
              [&] {
                  QWidget* form = QApplication::activeModalWidget();
                  ui_testing::SaveScreen(form->grab().toImage(), QStringLiteral("about_program"));
                  faults = testing_support::LayoutFaults(form).join(QStringLiteral(" | "));
                  if (XLoom::TXAboutFrm* about = uniQ->AboutDlg->TypedForm()) {
                      updatesWidth = about->UpdatesBtn->width();
                      // The button is as wide as its caption needs but no narrower than the close
                      // button: with a close button of 75 and a hint of 110 it would be 110, with
                      // a hint of 60 it would be 75.
                      updatesFits =
                          qMax(about->CloseBtn->width(), about->UpdatesBtn->sizeHint().width());
                  }
                  form->close();
              });
    Act(XCore::xaAbout);
    // The layout faults found were joined into one text, so a failure prints them all; an empty
    // text means none.
    EXPECT_EQ(faults, QString());
    EXPECT_EQ(updatesWidth, updatesFits);
}

TEST_F(UniQTest, LanguageSwitchReloadsDocumentsAndTheAboutText) {
    Create();
    ASSERT_TRUE(uniQ->AppWiz->AddLanguage(std::make_shared<const QByteArray>(OtherLanguage())));
    // Kept from before the switch, to show at the end that going back to English restores the same
    // document.
    const QByteArray englishLicence = DocumentOf(uniQ->LicenseDlg);
    // Languages are selected by their place in the visible list, not by their number, so the place
    // is looked up first; a negative one means the language was not added.
    const int german = uniQ->AppWiz->VisibleLanguages().IndexOfLgID(7);
    ASSERT_GE(german, 0);
    ASSERT_TRUE(uniQ->AppWiz->SelectLanguage(german));
    EXPECT_EQ(DocumentOf(uniQ->LicenseDlg), QByteArray("{\\rtf1 kvtlicense de}"));
    EXPECT_EQ(DocumentOf(uniQ->HelpDlg), QByteArray("{\\rtf1 kvthelp de}"));
    EXPECT_EQ(uniQ->LicenseDlg->Options()->Caption(), QStringLiteral("Lizenz"));

    // Composes the about text onto a bare widget, so its labels can be read without opening the
    // window. The composer is released by hand once the captions are copied, while the parent
    // still exists.
    XLoom::TXComposer* composer = host::Construct<XLoom::TXComposer>();
    QWidget parent;
    composer->BeginCompose(&parent, QPoint(0, 0), 0);
    uniQ->AboutDlg->Options()->ProductText->Compose(*composer);
    QStringList texts;
    for (QWidget* control : composer->Controls())
        if (auto* label = dynamic_cast<XLoom::TXCustomLabel*>(control))
            texts << label->Caption();
    composer->Free();
    // "Fassung" is the changed word 8100117B, so the about text is put together from the language
    // now selected.
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("(Fassung: ")))
        << texts.join(u'|').toStdString();

    const int english = uniQ->AppWiz->VisibleLanguages().IndexOfLgID(9);
    ASSERT_TRUE(uniQ->AppWiz->SelectLanguage(english));
    EXPECT_EQ(DocumentOf(uniQ->LicenseDlg), englishLicence);
}

// The installer's request to end closes the main form, which may still refuse in its close
// query; without a main form the application is told to end.
class ClosingForm : public QWidget {
public:
    bool refuse = false;
    // Counts the close queries, which tells a refused close from one that was never asked for.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        // Qt keeps a widget open when its close event is not accepted, so refuse leaves the form
        // visible.
        event->setAccepted(!refuse);
    }
};

TEST_F(UniQTest, TerminateRequestClosesTheMainFormThroughItsCloseQuery) {
    Create();
    ClosingForm form;
    form.show();
    XLoom::SetApplicationMainForm(&form);
    // The refusal is tried first, because an accepted close hides the form and would leave nothing
    // to refuse.
    form.refuse = true;
    // Calls the handler directly, in place of a real request from the installer.
    uniQ->AppWiz->OnTerminate(uniQ->AppWiz);
    EXPECT_EQ(form.asked, 1);
    EXPECT_TRUE(form.isVisible());
    form.refuse = false;
    uniQ->AppWiz->OnTerminate(uniQ->AppWiz);
    EXPECT_EQ(form.asked, 2);
    EXPECT_FALSE(form.isVisible());
    // The form is a local variable, so the application must let go of it before it is destroyed at
    // the end of the test.
    XLoom::SetApplicationMainForm(nullptr);
}

} // namespace

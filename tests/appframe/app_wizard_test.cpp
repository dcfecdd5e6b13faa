// The start-up object's languages: which containers are added, which language is applied,
// the fallback when a language cannot be read, and the menus and combo boxes that list the
// languages. Its start sequence: where the data folder goes (card mode, a demonstration run,
// the remembered folder, the base folder), and the settings and language it loads and saves.
#include "appframe/app/app_startup.h"
#include "appframe/app/kw_app.h"
#include "appframe/app/kw_params.h"
#include "appframe/language/app_wizard.h"
#include "appframe/language/app_wizard_registry.h"
#include "appframe/language/language_filer.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "host/owned.h"
#include "host/registry.h"
#include "tests/support/event_loop.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temporary_registry.h"
#include "tests/support/test_files.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// Builds a complete language container in memory. Word 1 holds the language id as text, word
// 81000001 the greeting that LgText(0x81000001) returns later, and the binary kvthelp the help
// text. The application id defaults to 7000, the id the fixture gives its wizard; a container with
// another id is refused.
std::shared_ptr<const QByteArray> language(quint32 lgID, const QString& name,
                                           quint32 appID = 7000) {
    host::Owned<TXLgProject> p(host::Construct<TXLgProject>());
    p->AppID = appID;
    p->AppVer = 500;
    p->LgID = lgID;
    p->SetName(name);
    const QByteArray words = "1=" + EncodeWordText(QString::number(lgID)) + "\r\n81000001=" +
                             EncodeWordText(QStringLiteral("Hello from ") + name) + "\r\n";
    p->Words()->WriteBuffer(words.constData(), words.size());
    host::MemoryStream help("help of " + name.toUtf8());
    p->Binaries()->AddFromStream(QStringLiteral(".rtf"), &help, QStringLiteral("kvthelp"));
    QByteArray container;
    // EXPECT and not ASSERT: the fatal macros return without a value and would not compile in a
    // function that returns one.
    EXPECT_TRUE(WriteLanguage(p.get(), container));
    return std::make_shared<const QByteArray>(container);
}

// Records what a subscriber sees at the moment it is called, not just that it was called. This
// lets the tests prove that texts and menus are already up to date when the subscribers run.
struct Counter {
    int calls = 0;
    QStringList texts;     // the text seen by each call
    QMenu* menu = nullptr; // when set: the checked action seen by each call
    QList<int> checked;
    void Changed() {
        ++calls;
        texts.append(LgText(0x81000001));
        if (menu) {
            // Stays -1 when no action is checked, so a menu that has not been updated can be told
            // from one that shows the first language.
            int at = -1;
            for (int i = 0; i < menu->actions().size(); ++i)
                if (menu->actions()[i]->isChecked())
                    at = i;
            checked.append(at);
        }
    }
};

// A wizard whose program lives in a folder of the test.
class TestWizard : public TXAppWizard {
    X_OBJECT(TestWizard, TXAppWizard)
public:
    explicit TestWizard(host::Component* owner = nullptr) : TXAppWizard(owner) {}
    // Must end with a slash, because file names are appended to it directly, as in Program +
    // "card.ini".
    QString Program;

protected:
    QString ProgramFolder() const override { return Program; }
};
X_DEFINE_CLASS(TestWizard)

const QString kKey = QStringLiteral("Velmora\\Corvel");

class AppWizard : public testing_support::TemporaryRegistryTest {
protected:
    void SetUp() override {
        // The temporary registry has to be in place before Startup and the wizard, so that nothing
        // they read or write touches another store.
        TemporaryRegistryTest::SetUp();
        ASSERT_TRUE(files.isValid());
        XLoom::Startup();
        StartupLanguageFiler();
        // The global language outlives a single test. Clearing it here and in TearDown keeps the
        // texts of one test out of the next.
        GlobalLg()->Clear();
        // Made without an owner, so TearDown frees it.
        wizard = host::Construct<TestWizard>(nullptr);
        // Has to agree with the default appID of language(), or AddLanguage would refuse the
        // containers.
        wizard->AppID = 7000;
        wizard->AppVer = 500;
        wizard->Program = path(QStringLiteral("program/"));
        QDir().mkpath(wizard->Program);
        SetBaseFolder(path(QStringLiteral("base")));
    }
    void TearDown() override {
        // Subscriptions are global and this one points into the fixture, so it has to go before
        // the fixture does. It runs for tests that never subscribed as well.
        UnsubscribeLgChange(XCore::TXAnyProcedure(&counter, &Counter::Changed));
        // The wizard goes first, while the objects made by Startup still exist.
        wizard->Free();
        GlobalLg()->Clear();
        SetBaseFolder(QString());
        // ChooseDataFolder turns these globals on. Left set, they would send the data folder of a
        // later test to the wrong place.
        CardMode = DemoMode = false;
        XLoom::Shutdown();
        XCore::StartupErrorRegistry();
        TemporaryRegistryTest::TearDown();
    }
    QString path(const QString& name) const { return files.path() + u'/' + name; }
    void subscribe() {
        SubscribeLgChange(XCore::TXAnyProcedure(&counter, &Counter::Changed));
        // Resetting after the subscription drops whatever was counted so far. The subscription
        // stays valid because the object is assigned in place and keeps its address. The reset
        // also clears menu, so a test that wants the checked actions must set menu after this
        // call.
        counter = Counter{};
    }
    QStringList visibleNames() const {
        QStringList names;
        for (int i = 0; i < wizard->VisibleLanguages().Count(); ++i)
            names.append(wizard->VisibleLanguages().Header(i)->Name());
        return names;
    }

    testing_support::PrivateRuntimeFolder runtime;
    QTemporaryDir files;
    TestWizard* wizard = nullptr;
    Counter counter;
};

} // namespace

TEST_F(AppWizard, AddsEachLanguageOfItsApplicationOnce) {
    const auto english = language(9, QStringLiteral("English"));
    struct Case {
        const char* name;
        std::shared_ptr<const QByteArray> container;
        bool added;
    };
    // The cases share one wizard and depend on their order: the second and third are refused only
    // because the first has already been added. Refusal goes by language id as well as by
    // container, so a new container with id 9 does not get in under another name.
    for (const Case& c :
         {Case{"first", english, true}, Case{"same_container_again", english, false},
          Case{"same_language_id", language(9, QStringLiteral("English (copy)")), false},
          Case{"foreign_application", language(7, QStringLiteral("Deutsch"), 7001), false},
          Case{"empty", std::make_shared<const QByteArray>(), false}, Case{"none", nullptr, false},
          Case{"garbage", std::make_shared<const QByteArray>(200, 'g'), false},
          Case{"second", language(7, QStringLiteral("Deutsch")), true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wizard->AddLanguage(c.container), c.added);
        // The error code belongs to the thread, so an error left by a refused container would show
        // up in later, unrelated checks.
        EXPECT_EQ(XCore::GetThreadErrorCode(), 0) << "refusals leave no error behind";
    }
    EXPECT_EQ(visibleNames(), (QStringList{"English", "Deutsch"}));
}

TEST_F(AppWizard, AppliesItsLanguageWhereverItIsListed) {
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    // English leads although it was added second. The index passed to SelectLanguage refers to
    // this order, not to the order of adding.
    ASSERT_EQ(visibleNames(), (QStringList{"English", "Deutsch"}));
    subscribe();

    // The id is searched for in the list: 7 is found at index 1, behind English.
    wizard->LgID = 7;
    wizard->ApplyLanguage();
    EXPECT_EQ(CurrentLgID(), 7u);
    EXPECT_EQ(wizard->LgID, 7u);
    EXPECT_EQ(GlobalLg()->GetBinary(QStringLiteral("kvthelp")), QByteArray("help of Deutsch"));
    EXPECT_EQ(counter.texts, QStringList{"Hello from Deutsch"});

    // No language has the id 0, so the first visible one is applied, and its id 9 is written back
    // to LgID.
    wizard->LgID = 0;
    wizard->ApplyLanguage();
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_EQ(wizard->LgID, 9u);
    EXPECT_EQ(counter.calls, 2);

    // With two languages only the indexes 0 and 1 exist.
    EXPECT_FALSE(wizard->SelectLanguage(2));
    EXPECT_FALSE(wizard->SelectLanguage(-1));
    EXPECT_EQ(counter.calls, 2) << "an index out of range changes nothing";
}

TEST_F(AppWizard, LocalesChooseTheVisibleLanguages) {
    wizard->AddLanguage(language(12, QStringLiteral("español")));
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    // 99 matches no language and is passed over. The result follows the order of the language list
    // and not that of these lines, so 7 comes before 12.
    wizard->Locales()->Lines = {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("99")};
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), (QStringList{"Deutsch", "español"}));
    wizard->Locales()->Lines = {QStringLiteral("not a number")}; // counts as 9
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), QStringList{"English"});
    // When none of the lines matches a language, the filter is dropped and all three languages are
    // shown, so the user is never left with an empty list.
    wizard->Locales()->Lines = {QStringLiteral("99")};
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), (QStringList{"English", "Deutsch", "español"}));
}

TEST_F(AppWizard, UnreadableLanguageFallsBackToTheFirstHeldInMemory) {
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    // A header without a container in memory, which only names a file. The file does not exist, so
    // the language is listed but cannot be read.
    host::Owned<TXLgHeader> missing(host::Construct<TXLgHeader>());
    missing->LgID = 7;
    missing->SetName(QStringLiteral("Deutsch"));
    missing->FileName = runtime.Path() + QStringLiteral("/no-such-language.lng");
    // Ownership leaves the test here. The same header goes into both lists, so the test must not
    // free it.
    TXLgHeader* header = missing.release();
    wizard->Languages().Add(header);
    wizard->VisibleLanguages().Add(header);

    QMenu menu;
    wizard->AddLanguageControl(&menu);
    wizard->RefreshLanguages();
    ASSERT_EQ(menu.actions().size(), 2);
    subscribe();
    // Has to follow subscribe(), which resets the counter and with it this pointer.
    counter.menu = &menu;

    // Index 1 is the missing language. The call still succeeds, because English, held in memory,
    // is applied in its place, and the menu then checks English and not the entry that was asked
    // for.
    EXPECT_TRUE(wizard->SelectLanguage(1));
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    // Once, after the menu shows the language in place.
    EXPECT_EQ(counter.checked, QList<int>{0});
}

TEST_F(AppWizard, WhenTheFallbackCannotBeReadEitherThePreviousTextsStay) {
    // The container is kept in a variable, as a damaged copy of it is needed below.
    auto english = language(9, QStringLiteral("English"));
    wizard->AddLanguage(english);
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->LgID = 7;
    wizard->ApplyLanguage();
    ASSERT_EQ(LgText(0x81000001), QStringLiteral("Hello from Deutsch"));

    // The container held in memory is damaged afterwards (its CRCs no longer match).
    QByteArray damaged = *english;
    // An XOR with a nonzero value always changes the byte, whatever it was, and leaves the size as
    // it is. QByteArray copies on write, so the container behind english stays intact.
    damaged[damaged.size() - 40] = char(damaged[damaged.size() - 40] ^ 0x5A);
    wizard->VisibleLanguages().Header(0)->Stream = std::make_shared<const QByteArray>(damaged);
    // Deutsch loses its container, so it cannot serve as a fallback for the damaged English. Only
    // the texts already loaded from it are left, and the checks below expect exactly those.
    wizard->VisibleLanguages().Header(1)->Stream.reset();
    subscribe();
    EXPECT_FALSE(wizard->SelectLanguage(0));
    EXPECT_EQ(LgText(0x81000001), QStringLiteral("Hello from Deutsch"));
    EXPECT_EQ(GlobalLg()->GetBinary(QStringLiteral("kvthelp")), QByteArray("help of Deutsch"));
    EXPECT_EQ(counter.calls, 1) << "subscribers still run once";
}

TEST_F(AppWizard, MenusAndComboBoxesListAndSwitchTheLanguages) {
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch & Co")));
    wizard->ApplyLanguage();
    QMenu menu;
    QComboBox combo;
    wizard->AddLanguageControl(&menu);
    wizard->AddLanguageControl(&combo);
    // Called twice on purpose: two entries in each control afterwards show that refilling clears
    // the old ones first.
    wizard->RefreshLanguages();
    wizard->RefreshLanguages(); // refilling replaces, never adds

    ASSERT_EQ(menu.actions().size(), 2);
    // Qt menus take a single & as the mark of a shortcut key, so it is doubled there. Combo box
    // items show it as it is, and the name must stay unchanged.
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Deutsch && Co"));
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_TRUE(menu.actions()[0]->actionGroup()->isExclusive());
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Deutsch & Co"));
    EXPECT_EQ(combo.currentIndex(), 0);

    subscribe();
    // Acts like a click by the user. One call to the subscriber shows that moving the combo box
    // along did not start a second switch.
    menu.actions()[1]->trigger();
    EXPECT_EQ(CurrentLgID(), 7u);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    EXPECT_EQ(counter.calls, 1);

    // The same in the other direction: the change of index switches the language and the menu
    // follows, with a single further call, which makes two.
    combo.setCurrentIndex(0);
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_EQ(counter.calls, 2);
}

namespace {

struct CardCase {
    const char* name;
    QByteArray cardIni; // a null array: no file
    bool cardMode;
};
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.name;
}

class CardIni : public AppWizard, public ::testing::WithParamInterface<CardCase> {};

} // namespace

TEST_P(CardIni, PutsTheDataFolderBesideTheProgramElseTakesTheRememberedOne) {
    const QString remembered = path(QStringLiteral("remembered/"));
    // Written for each case, so where card mode is on, the folder beside the program has to win
    // over a remembered one.
    WriteDataFolderToRegistry(kKey, remembered);
    // Null and empty differ here: "" gives an array that is empty but not null and writes a file
    // of zero bytes, while QByteArray() writes no file.
    if (!GetParam().cardIni.isNull()) {
        ASSERT_TRUE(testing_support::WriteWholeFile(wizard->Program + QStringLiteral("card.ini"),
                                                    GetParam().cardIni));
    }
    wizard->RegKey = kKey;
    wizard->DataExt = QStringLiteral("cards");

    ASSERT_TRUE(wizard->ChooseDataFolder());
    EXPECT_EQ(CardMode, GetParam().cardMode);
    EXPECT_EQ(KWApp()->DataFolder(),
              GetParam().cardMode ? wizard->Program + QStringLiteral("cards/") : remembered);
    // The test never made the folder, so it can only exist because ChooseDataFolder created it.
    EXPECT_TRUE(XCore::IsExistingDir(KWApp()->DataFolder()));
}

// Card mode needs a number above zero directly after "CardMode=", in either case; blanks around
// the number are allowed, one before the equals sign is not. The UTF-16 text needs its explicit
// length because of its zero bytes: 2 for the mark and 10 characters of 2 make 22. Its literal is
// split since "\xFE" would otherwise swallow the C, and "\0" followed by 1 would be read as one
// octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, CardIni,
    ::testing::Values(CardCase{"one_with_blanks_around", "[Card]\r\nCardMode= 1 \r\n", true},
                      CardCase{"name_in_lower_case", "cardmode=2\n", true},
                      CardCase{"utf16_with_byte_order_mark",
                               QByteArray("\xFF\xFE"
                                          "C\0a\0r\0d\0M\0o\0d\0e\0=\0"
                                          "1\0",
                                          22),
                               true},
                      CardCase{"zero", "CardMode=0\r\n", false},
                      CardCase{"blank_before_the_equals_sign", "CardMode =1\r\n", false},
                      CardCase{"not_a_number", "CardMode=yes\r\n", false},
                      CardCase{"negative", "CardMode=-1\r\n", false},
                      CardCase{"first_line_counts", "CardMode=0\r\nCardMode=1\r\n", false},
                      CardCase{"empty_file", "", false}, CardCase{"no_file", QByteArray(), false}));

TEST_F(AppWizard, WithoutARememberedFolderTheDataFolderGoesBelowTheBaseFolderAndIsRemembered) {
    wizard->RegKey = kKey;
    wizard->DataExt = QStringLiteral("Corvel Data");
    ASSERT_TRUE(wizard->ChooseDataFolder());
    const QString expected = path(QStringLiteral("base/Corvel Data/"));
    EXPECT_EQ(KWApp()->DataFolder(), expected);
    EXPECT_TRUE(XCore::IsExistingDir(expected));
    EXPECT_FALSE(wizard->ReadOnlyData);
    // ChooseDataFolder itself stores the folder it settled on. SaveData has not been called here.
    EXPECT_EQ(ReadDataFolderFromRegistry(kKey), expected);
}

TEST_F(AppWizard, ADemonstrationRunUsesTheDemoFolderAndLeavesTheRegistryAlone) {
    const QString remembered = path(QStringLiteral("remembered/"));
    WriteDataFolderToRegistry(kKey, remembered);
    // The switch has to be among the words before ChooseDataFolder runs, as that call sets
    // DemoMode.
    KWParams()->Words().append(QStringLiteral("/demo"));
    wizard->RegKey = kKey;
    wizard->DataExt = QStringLiteral("cards");

    ASSERT_TRUE(wizard->ChooseDataFolder());
    EXPECT_TRUE(DemoMode);
    // The demonstration folder goes between the base folder and DataExt, and the remembered folder
    // is not used.
    EXPECT_EQ(KWApp()->DataFolder(), path(QStringLiteral("base/demo/cards/")));
    // Word 1 holds the language id, as in language(), so an id other than 0 is in place when
    // SaveData runs. The 0 read back below then means that nothing was stored.
    GlobalLg()->Words().LoadFromBytes("1=" + EncodeWordText(QStringLiteral("7")));
    wizard->SaveData();
    EXPECT_EQ(ReadDataFolderFromRegistry(kKey), remembered);
    EXPECT_EQ(ReadLgIDFromRegistry(kKey), 0);
}

namespace {

struct FolderCase {
    const char* name;
    const char* remembered; // "~/" stands for the test's folder
    bool allowReadOnly;
    bool ok;
    const char* dataFolder; // "~/" as above
    bool readOnly;
};
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class DataFolderCheck : public AppWizard, public ::testing::WithParamInterface<FolderCase> {
protected:
    // The test's folder has a new name in each run, so the table can only hold a placeholder.
    // "~/data" becomes the folder data in it, while "" and "/proc/self/" pass through unchanged.
    QString expand(const char* text) const {
        QString s = QString::fromUtf8(text);
        return s.startsWith(QStringLiteral("~/")) ? path(s.mid(2)) : s;
    }
};

} // namespace

TEST_P(DataFolderCheck, TakesAWritableFolderAndAReadOnlyOneOnlyWhenAllowed) {
    const FolderCase& c = GetParam();
    // A plain file where a path needs a folder: "~/a_file/data/" cannot be created, whatever
    // rights the user has.
    ASSERT_TRUE(testing_support::WriteWholeFile(path(QStringLiteral("a_file")), "x"));
    WriteDataFolderToRegistry(kKey, expand(c.remembered));
    wizard->RegKey = kKey;
    wizard->AllowReadOnly = c.allowReadOnly;
    // Starts with the opposite of the expected value, so the check below passes only if
    // ChooseDataFolder sets the flag itself, to false as well as to true.
    wizard->ReadOnlyData = !c.readOnly;

    EXPECT_EQ(wizard->ChooseDataFolder(), c.ok);
    // A refused folder must not stay behind: the table expects an empty data folder for those
    // cases.
    EXPECT_EQ(KWApp()->DataFolder(), expand(c.dataFolder));
    // After a refusal the flag is left unchecked, as there is no folder it could describe.
    if (c.ok) {
        EXPECT_EQ(wizard->ReadOnlyData, c.readOnly);
    }
}

// The process file system's folders cannot be written, whoever runs the test.
INSTANTIATE_TEST_SUITE_P(
    Table, DataFolderCheck,
    ::testing::Values(
        FolderCase{"writable_is_made", "~/data/", false, true, "~/data/", false},
        FolderCase{"remembered_without_delimiter", "~/data", false, true, "~/data/", false},
        FolderCase{"read_only_refused", "/proc/self/", false, false, "", false},
        FolderCase{"read_only_allowed", "/proc/self/", true, true, "/proc/self/", true},
        FolderCase{"cannot_be_made", "~/a_file/data/", true, false, "", false}));

namespace {

struct BaseCase {
    const char* name;
    QString set;
    QString expected; // empty: the user's application data folder
};
void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class BaseFolders : public ::testing::TestWithParam<BaseCase> {
protected:
    // The base folder is global, so it is put back to unset for the tests that follow.
    void TearDown() override { SetBaseFolder(QString()); }
};

} // namespace

TEST_P(BaseFolders, AreAbsoluteWithADelimiterAfterThem) {
    SetBaseFolder(GetParam().set);
    const QString base = BaseFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(base)) << base.toStdString();
    EXPECT_TRUE(base.endsWith(u'/')) << base.toStdString();
    if (!GetParam().expected.isEmpty()) {
        EXPECT_EQ(base, GetParam().expected);
    } else {
        // The user's folder differs between machines, so only its form can be checked, and that
        // the relative path has not found its way into it.
        EXPECT_FALSE(base.contains(QStringLiteral("relative"))) << base.toStdString();
    }
}

// A relative path is treated as if none had been set: "relative/data" gives the user's folder,
// just like "". A missing closing slash is added, a present one is not doubled.
INSTANTIATE_TEST_SUITE_P(
    Table, BaseFolders,
    ::testing::Values(BaseCase{"unset", "", ""},
                      BaseCase{"set_without_delimiter", "/srv/corvel", "/srv/corvel/"},
                      BaseCase{"set_with_delimiter", "/srv/corvel/", "/srv/corvel/"},
                      BaseCase{"relative_is_not_taken", "relative/data", ""}));

namespace {

// Logs each event of the wizard with the language id at that moment, so the log shows both the
// order of the steps and the step by which the language was settled.
struct Steps {
    QStringList log;
    TXAppWizard* wizard = nullptr;
    void note(const char* step) {
        log << QStringLiteral("%1 lg=%2").arg(QLatin1String(step)).arg(wizard->LgID);
    }
    void Start(host::Object*) { note("start"); }
    void Init(host::Object*) { note("init"); }
    void LoadIni(host::Object*) { note("load ini"); }
    void SaveIni(host::Object*) { note("save ini"); }
    void LoadData(host::Object*) { note("load data"); }
    void SaveData(host::Object*) { note("save data"); }
    void Bind(TXAppWizard* w) {
        // note() reads the id through this pointer, so it is set before the events are bound.
        wizard = w;
        w->OnStartApp = host::NotifyEvent(this, &Steps::Start);
        w->OnInitApp = host::NotifyEvent(this, &Steps::Init);
        w->OnLoadIni = host::NotifyEvent(this, &Steps::LoadIni);
        w->OnSaveIni = host::NotifyEvent(this, &Steps::SaveIni);
        w->OnLoadData = host::NotifyEvent(this, &Steps::LoadData);
        w->OnSaveData = host::NotifyEvent(this, &Steps::SaveData);
    }
};

} // namespace

TEST_F(AppWizard, TheStartSequenceLoadsTheRememberedLanguageAndSaveDataKeepsTheChosenOne) {
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    WriteLgIDToRegistry(kKey, 7);
    host::Owned<XCore::TXIni> ini(host::Construct<XCore::TXIni>(nullptr));
    wizard->SetIni(ini.get());
    wizard->IniFileName = QStringLiteral("<data>settings.xml");
    wizard->RegKey = kKey;
    wizard->DataExt = QStringLiteral("data");
    Steps steps;
    steps.Bind(wizard);

    wizard->StartApp();
    // The id remembered in the registry replaces 9 between the init step and the loading of the
    // settings, so handlers of the first two steps cannot rely on the final language yet.
    EXPECT_EQ(steps.log, (QStringList{"start lg=9", "init lg=9", "load ini lg=7"}));
    // First start: settings.xml has not been written yet.
    EXPECT_TRUE(wizard->NoIniFile);
    EXPECT_EQ(CurrentLgID(), 7u);
    // Loading the data is not part of the StartApp call. It comes through the event loop, which is
    // why the log held three steps above and reaches four only here.
    EXPECT_TRUE(testing_support::PumpUntil([&] { return steps.log.size() == 4; }));
    EXPECT_EQ(steps.log.value(3), QStringLiteral("load data lg=7"));

    wizard->SelectLanguage(0); // English
    steps.log.clear();
    wizard->SaveData();
    // The handler for the data runs before the one for the settings.
    EXPECT_EQ(steps.log, (QStringList{"save data lg=9", "save ini lg=9"}));
    EXPECT_EQ(ReadLgIDFromRegistry(kKey), 9);
    // <data> in IniFileName stands for the chosen data folder, here base/data/.
    const QString file = path(QStringLiteral("base/data/settings.xml"));
    host::Owned<XCore::TXIni> saved(host::Construct<XCore::TXIni>(nullptr));
    ASSERT_TRUE(saved->LoadFromFile(file));
    EXPECT_EQ(saved->lgID(), 9u);

    // The next start takes the language from the settings file over the registry store.
    WriteLgIDToRegistry(kKey, 7);
    // Set to 0 so that the 9 expected below cannot be left over from before. The registry now says
    // 7 and the file 9, which makes the winner visible.
    wizard->LgID = 0;
    steps.log.clear();
    ASSERT_TRUE(wizard->Run());
    EXPECT_EQ(wizard->LgID, 9u);
    EXPECT_EQ(CurrentLgID(), 9u);
}

TEST_F(AppWizard, ADataFolderThatCannotBeMadeEndsTheStartBeforeTheSettings) {
    ASSERT_TRUE(testing_support::WriteWholeFile(path(QStringLiteral("a_file")), "x"));
    // The parent is a plain file, so the folder cannot be made.
    WriteDataFolderToRegistry(kKey, path(QStringLiteral("a_file/data/")));
    wizard->RegKey = kKey;
    Steps steps;
    steps.Bind(wizard);
    EXPECT_FALSE(wizard->Run());
    // The run stops after the init step: neither the settings nor the data are loaded. There is no
    // start step, as that belongs to StartApp and not to Run.
    EXPECT_EQ(steps.log, QStringList{"init lg=9"});
    EXPECT_TRUE(KWApp()->DataFolder().isEmpty());
}

TEST_F(AppWizard, RegistryValuesNeedAKeyAndReadingMakesNone) {
    EXPECT_EQ(ReadLgIDFromRegistry(kKey), 0);
    EXPECT_EQ(ReadDataFolderFromRegistry(kKey), QString());
    // Reading a missing value gives 0 or an empty text and must not create the key as a side
    // effect.
    EXPECT_FALSE(host::Registry().KeyExists(QStringLiteral("Software\\") + kKey));
    // An empty key name means there is no place to store anything, so both writes do nothing. The
    // missing hive file confirms it on disk.
    WriteLgIDToRegistry(QString(), 7);
    WriteDataFolderToRegistry(QString(), QStringLiteral("/srv/"));
    EXPECT_EQ(ReadLgIDFromRegistry(QString()), 0);
    EXPECT_FALSE(XCore::FileOrDirExists(HiveFile())) << "nothing was written";

    WriteLgIDToRegistry(kKey, 7);
    WriteDataFolderToRegistry(kKey, QStringLiteral("/srv/corvel/"));
    EXPECT_EQ(ReadLgIDFromRegistry(kKey), 7);
    EXPECT_EQ(ReadDataFolderFromRegistry(kKey), QStringLiteral("/srv/corvel/"));
    host::Registry registry;
    // Opened in lower case although it was written as "Velmora\Corvel": key names ignore case.
    // Both values lie in this one key below Software.
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("software\\velmora\\corvel")));
    EXPECT_EQ(registry.GetValueNames(), (QStringList{"DataFolder", "LgID"}));
}

TEST_F(AppWizard, FolderDialogAndSettingsAreForgottenWhenFreed) {
    // Neither object has an owner, and the wizard only refers to them. When they are freed
    // elsewhere it has to drop its pointers, or FolderDlg and Ini would return objects that no
    // longer exist.
    auto* dialog = host::Construct<host::Component>(nullptr);
    auto* ini = host::Construct<XCore::TXIni>(nullptr);
    wizard->SetFolderDlg(dialog);
    wizard->SetIni(ini);
    dialog->Free();
    ini->Free();
    EXPECT_EQ(wizard->FolderDlg(), nullptr);
    EXPECT_EQ(wizard->Ini(), nullptr);
}

// The start-up object's languages: which containers are added, which language is applied,
// the fallback when a language cannot be read, and the menus and combo boxes that list the
// languages.
#include "appframe/language/app_wizard.h"
#include "appframe/language/language_filer.h"
#include "core/app/startup.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "tests/support/runtime_folder.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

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
    EXPECT_TRUE(WriteLanguage(p.get(), container));
    return std::make_shared<const QByteArray>(container);
}

struct Counter {
    int calls = 0;
    QStringList texts;     // the text seen by each call
    QMenu* menu = nullptr; // when set: the checked action seen by each call
    QList<int> checked;
    void Changed() {
        ++calls;
        texts.append(LgText(0x81000001));
        if (menu) {
            int at = -1;
            for (int i = 0; i < menu->actions().size(); ++i)
                if (menu->actions()[i]->isChecked())
                    at = i;
            checked.append(at);
        }
    }
};

class AppWizard : public ::testing::Test {
protected:
    void SetUp() override {
        XCore::Startup();
        XCore::RegisterFilerClasses();
        StartupLanguageFiler();
        GlobalLg()->Clear();
        wizard = host::Construct<TXAppWizard>(nullptr);
        wizard->AppID = 7000;
        wizard->AppVer = 500;
    }
    void TearDown() override {
        UnsubscribeLgChange(XCore::TXAnyProcedure(&counter, &Counter::Changed));
        wizard->Free();
        GlobalLg()->Clear();
        XCore::Shutdown();
        XCore::StartupErrorRegistry();
    }
    void subscribe() {
        SubscribeLgChange(XCore::TXAnyProcedure(&counter, &Counter::Changed));
        counter = Counter{};
    }
    QStringList visibleNames() const {
        QStringList names;
        for (int i = 0; i < wizard->VisibleLanguages().Count(); ++i)
            names.append(wizard->VisibleLanguages().Header(i)->Name());
        return names;
    }

    testing_support::PrivateRuntimeFolder runtime;
    TXAppWizard* wizard = nullptr;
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
    for (const Case& c :
         {Case{"first", english, true}, Case{"same_container_again", english, false},
          Case{"same_language_id", language(9, QStringLiteral("English (copy)")), false},
          Case{"foreign_application", language(7, QStringLiteral("Deutsch"), 7001), false},
          Case{"empty", std::make_shared<const QByteArray>(), false}, Case{"none", nullptr, false},
          Case{"garbage", std::make_shared<const QByteArray>(200, 'g'), false},
          Case{"second", language(7, QStringLiteral("Deutsch")), true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wizard->AddLanguage(c.container), c.added);
        EXPECT_EQ(XCore::GetThreadErrorCode(), 0) << "refusals leave no error behind";
    }
    EXPECT_EQ(visibleNames(), (QStringList{"English", "Deutsch"}));
}

TEST_F(AppWizard, AppliesItsLanguageWhereverItIsListed) {
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    ASSERT_EQ(visibleNames(), (QStringList{"English", "Deutsch"}));
    subscribe();

    wizard->LgID = 7;
    wizard->ApplyLanguage();
    EXPECT_EQ(CurrentLgID(), 7u);
    EXPECT_EQ(wizard->LgID, 7u);
    EXPECT_EQ(GlobalLg()->GetBinary(QStringLiteral("kvthelp")), QByteArray("help of Deutsch"));
    EXPECT_EQ(counter.texts, QStringList{"Hello from Deutsch"});

    wizard->LgID = 0;
    wizard->ApplyLanguage();
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_EQ(wizard->LgID, 9u);
    EXPECT_EQ(counter.calls, 2);

    EXPECT_FALSE(wizard->SelectLanguage(2));
    EXPECT_FALSE(wizard->SelectLanguage(-1));
    EXPECT_EQ(counter.calls, 2) << "an index out of range changes nothing";
}

TEST_F(AppWizard, LocalesChooseTheVisibleLanguages) {
    wizard->AddLanguage(language(12, QStringLiteral("español")));
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    wizard->Locales()->Lines = {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("99")};
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), (QStringList{"Deutsch", "español"}));
    wizard->Locales()->Lines = {QStringLiteral("not a number")}; // counts as 9
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), QStringList{"English"});
    wizard->Locales()->Lines = {QStringLiteral("99")};
    wizard->RefreshLanguages();
    EXPECT_EQ(visibleNames(), (QStringList{"English", "Deutsch", "español"}));
}

TEST_F(AppWizard, UnreadableLanguageFallsBackToTheFirstHeldInMemory) {
    wizard->AddLanguage(language(9, QStringLiteral("English")));
    host::Owned<TXLgHeader> missing(host::Construct<TXLgHeader>());
    missing->LgID = 7;
    missing->SetName(QStringLiteral("Deutsch"));
    missing->FileName = runtime.Path() + QStringLiteral("/no-such-language.lng");
    TXLgHeader* header = missing.release();
    wizard->Languages().Add(header);
    wizard->VisibleLanguages().Add(header);

    QMenu menu;
    wizard->AddLanguageControl(&menu);
    wizard->RefreshLanguages();
    ASSERT_EQ(menu.actions().size(), 2);
    subscribe();
    counter.menu = &menu;

    EXPECT_TRUE(wizard->SelectLanguage(1));
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    // Once, after the menu shows the language in place.
    EXPECT_EQ(counter.checked, QList<int>{0});
}

TEST_F(AppWizard, WhenTheFallbackCannotBeReadEitherThePreviousTextsStay) {
    auto english = language(9, QStringLiteral("English"));
    wizard->AddLanguage(english);
    wizard->AddLanguage(language(7, QStringLiteral("Deutsch")));
    wizard->LgID = 7;
    wizard->ApplyLanguage();
    ASSERT_EQ(LgText(0x81000001), QStringLiteral("Hello from Deutsch"));

    // The container held in memory is damaged afterwards (its CRCs no longer match).
    QByteArray damaged = *english;
    damaged[damaged.size() - 40] = char(damaged[damaged.size() - 40] ^ 0x5A);
    wizard->VisibleLanguages().Header(0)->Stream = std::make_shared<const QByteArray>(damaged);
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
    wizard->RefreshLanguages();
    wizard->RefreshLanguages(); // refilling replaces, never adds

    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Deutsch && Co"));
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_TRUE(menu.actions()[0]->actionGroup()->isExclusive());
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Deutsch & Co"));
    EXPECT_EQ(combo.currentIndex(), 0);

    subscribe();
    menu.actions()[1]->trigger();
    EXPECT_EQ(CurrentLgID(), 7u);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    EXPECT_EQ(counter.calls, 1);

    combo.setCurrentIndex(0);
    EXPECT_EQ(CurrentLgID(), 9u);
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    EXPECT_EQ(counter.calls, 2);
}

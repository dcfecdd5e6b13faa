// The user's language id from the locale, the id list with its default, and the localized
// items' copy and clear.
#include "core/locale/kw_locale.h"
#include "core/locale/locale_id_list.h"
#include "core/text/format_settings.h"
#include "core/text/text_convert.h"
#include "host/language_ids.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Covers language ids taken from the environment, the id list with its default, localized items,
// and general number text. The language tests clear the locale variables, set the ones they need
// and build a new TXKWLocale, so each row depends on its own setting alone. Format settings and
// environment outlive a test and are put back afterwards.
struct LocaleCase {
    const char* name;
    const char* locale;
    uint16_t id;
    const char* userHex;
    const char* primaryHex;
    const char* iso;
};
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class UserLanguage : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(v);
            // An unset variable is stored as an empty text, which TearDown turns back into unset.
            // The entries follow the order of the names, so both loops must list them alike.
            saved_.append(value ? QByteArray(value) : QByteArray());
            unsetenv(v);
        }
    }
    void TearDown() override {
        int i = 0;
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (saved_[i].isEmpty())
                unsetenv(v);
            else
                setenv(v, saved_[i].constData(), 1);
            ++i;
        }
    }
    QList<QByteArray> saved_;
};

TEST_P(UserLanguage, LangGivesTheLanguageIdAndItsTexts) {
    const LocaleCase& c = GetParam();
    setenv("LANG", c.locale, 1);
    TXKWLocale* locale = Construct<TXKWLocale>();
    EXPECT_EQ(locale->UserLgID(), c.id);
    // The primary language is the low byte: 0x0C0A gives 0x0A.
    EXPECT_EQ(locale->PrimaryLgID(), c.id & 0xFF);
    EXPECT_EQ(locale->GetUserLgIDHex(), c.userHex);
    EXPECT_EQ(locale->GetPrimaryLgIDHex(), c.primaryHex);
    EXPECT_EQ(locale->GetUserISOName(), c.iso);
    locale->Free();
}

// The encoding after the point and the modifier after the @ are ignored. An unknown country falls
// back to the language's own default, so es_XX gives the id of es_ES, while an unknown language
// and the plain "C" locale give US English. The hex texts are in lower case and padded to four
// digits.
INSTANTIATE_TEST_SUITE_P(
    Locales, UserLanguage,
    ::testing::Values(LocaleCase{"usEnglish", "en_US.UTF-8", 0x0409, "0409", "0009", "en-US"},
                      LocaleCase{"spanish", "es_ES.UTF-8", 0x0C0A, "0c0a", "000a", "es-ES"},
                      LocaleCase{"german", "de_DE@euro", 0x0407, "0407", "0007", "de-DE"},
                      LocaleCase{"languageOnly", "es_XX", 0x0C0A, "0c0a", "000a", "es-ES"},
                      LocaleCase{"unknown", "xx_YY.UTF-8", 0x0409, "0409", "0009", "en-US"},
                      LocaleCase{"posix", "C", 0x0409, "0409", "0009", "en-US"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture for its clean-up only: this is no parameterised test, so GetParam must not be
// called here.
TEST_F(UserLanguage, LcAllComesBeforeLang) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(host::UserDefaultLangID(), 0x040C);
    // With all three variables gone, the id falls back to US English.
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(host::UserDefaultLangID(), 0x0409);
}

TEST(Locale, SplitsIdsAndKnowsUnknownIdsHaveNoName) {
    quint8 low = 0, high = 0;
    SplitLgID(0x0C0A, low, high);
    EXPECT_EQ(low, 0x0A);
    EXPECT_EQ(high, 0x0C);
    EXPECT_EQ(TXKWLocale::GetISOName(0x7777), "");
}

class Recorder {
public:
    // Reads the default from the list during the event, so the new value must already be stored
    // when the event is raised.
    void Changed(TXLocaleIDStringList* list) { seen.append(list->DefaultLgID()); }
    QList<quint32> seen;
};

TEST(LocaleIDList, DefaultIsNineAndAnnouncesEverySet) {
    TXLocaleIDStringList* list = Construct<TXLocaleIDStringList>();
    Recorder recorder;
    list->OnDefaultChanged = TXLocaleIDListEvent(&recorder, &Recorder::Changed);
    EXPECT_EQ(list->DefaultLgID(), 9u);
    // Setting the value it already has still raises the event, hence the 9 in the expected list.
    list->SetDefaultLgID(9);
    list->SetDefaultLgID(7);
    EXPECT_EQ(recorder.seen, QList<quint32>({9, 7}));
    list->Lines = {"1031", "x", ""};
    EXPECT_EQ(list->GetLgID(0), 1031);
    // Lines that are not numbers give 9, although the default has been 7 since the calls above.
    EXPECT_EQ(list->GetLgID(1), 9);
    EXPECT_EQ(list->GetLgID(2), 9);

    TXLocaleIDStringList* copy = Construct<TXLocaleIDStringList>();
    Recorder copyRecorder;
    copy->OnDefaultChanged = TXLocaleIDListEvent(&copyRecorder, &Recorder::Changed);
    // The default is copied in a way that raises the copy's own event, once, with 7. The event
    // handler itself must be set before this to see it.
    copy->Assign(list);
    EXPECT_EQ(copyRecorder.seen, QList<quint32>({7}));
    EXPECT_EQ(copy->Lines, list->Lines);
    copy->Free();
    list->Free();
}

TEST(LocalizedItems, ClearAndAssignCoverTheLanguageIdAndName) {
    TXLocalizedItems* items = Construct<TXLocalizedItems>();
    TXLocalizedCollectionItem* a = items->Add();
    TXLocalizedCollectionItem* b = items->Add();
    a->SetLgID(0x0407);
    a->SetName("Deutsch");
    b->Assign(a);
    EXPECT_EQ(b->GetLgID(), 0x0407);
    EXPECT_EQ(b->GetName(), "Deutsch");
    b->Clear();
    EXPECT_EQ(b->GetLgID(), 0);
    EXPECT_EQ(b->GetName(), "");
    // Neither item has the id 9, yet Localized still has to answer with an item that carries it.
    items->SetLgID(9);
    EXPECT_EQ(items->Localized()->GetLgID(), 9);
    items->Free();
}

TEST(InvariantFormat, ReadsAPointWhateverTheUserSeparator) {
    const TXFormatSettings saved = CurrentFormatSettings();
    SetCurrentFormatSettings(TXFormatSettings{u',', u'.'});
    // The settings passed in must win over the current ones, under which the point separates
    // thousands.
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", 0, InvariantFormatSettings()), 1.5);
    SetCurrentFormatSettings(saved);
}

struct GeneralFloatCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const GeneralFloatCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneralFloatFormat : public ::testing::TestWithParam<GeneralFloatCase> {};

TEST_P(GeneralFloatFormat, FifteenSignificantDigits) {
    EXPECT_EQ(FloatToStrGeneral(GetParam().value, 15, InvariantFormatSettings()),
              QString::fromLatin1(GetParam().text));
}

// 0.1 + 0.2 is slightly more than 0.3 in binary, and rounding to 15 digits hides it. Whole numbers
// stay in fixed form up to 15 digits, so 1e15 with its 16 switches to an exponent; at the small
// end 0.00001 is still fixed and 1.5e-6 is not. The exponent has no plus sign or padding, unlike
// the 1E+020 that "%g" gives in FormatSafe.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralFloatFormat,
    ::testing::Values(GeneralFloatCase{"Zero", 0.0, "0"}, GeneralFloatCase{"Half", 0.5, "0.5"},
                      GeneralFloatCase{"Negative", -2.25, "-2.25"},
                      GeneralFloatCase{"RoundedToFifteenDigits", 0.1 + 0.2, "0.3"},
                      GeneralFloatCase{"Third", 1.0 / 3, "0.333333333333333"},
                      GeneralFloatCase{"FifteenWholeDigits", 123456789012345.0, "123456789012345"},
                      GeneralFloatCase{"WholeNumberWithZeros", 45000.0, "45000"},
                      GeneralFloatCase{"SixteenWholeDigits", 1e15, "1E15"},
                      GeneralFloatCase{"Large", 1.5e300, "1.5E300"},
                      GeneralFloatCase{"SmallestFixed", 0.00001, "0.00001"},
                      GeneralFloatCase{"Small", 1.5e-6, "1.5E-6"},
                      GeneralFloatCase{"NotANumber", std::nan(""), "NAN"},
                      GeneralFloatCase{"NegativeInfinity", -HUGE_VAL, "-INF"}),
    [](const auto& info) { return info.param.name; });

TEST(GeneralFloatFormat, UsesTheGivenSeparator) {
    EXPECT_EQ(FloatToStrGeneral(1234.5, 15, TXFormatSettings{u',', u'.'}), "1234,5");
    // The second argument counts significant digits: 0.6666... with three of them rounds to 0.667.
    EXPECT_EQ(FloatToStrGeneral(2.0 / 3, 3, InvariantFormatSettings()), "0.667");
}

} // namespace

// Where the installer's rows go when their texts decide it: the welcome page's list of
// applications below a welcome text of one or many lines, and the language and start
// dialogs' language rows and buttons below a question of one or many lines, and the name box's
// edit below its prompt.
#include "setup/controls/name_input_form.h"
#include "setup/wizard/lg_dialog_layout.h"
#include "setup/wizard/pages/welcome_layout.h"

#include <gtest/gtest.h>

using namespace XInstall;

namespace {

struct WelcomeCase {
    const char* name;
    QRect text;
    QRect expected;
};

class WelcomeList : public testing::TestWithParam<WelcomeCase> {};

TEST_P(WelcomeList, StandsAGapBelowTheTextAndReachesAGapAboveTheCopyright) {
    const QRect designed(16, 66, 440, 148);
    const QRect copyright(16, 222, 440, 16);
    EXPECT_EQ(WelcomeListPlace(GetParam().text, designed, copyright, 8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WelcomeList,
    testing::Values(WelcomeCase{"OneLine", {16, 42, 440, 16}, {16, 66, 440, 148}},
                    WelcomeCase{"FourLines", {16, 42, 440, 64}, {16, 114, 440, 100}},
                    // A text down to the copyright line leaves the list no room, never less.
                    WelcomeCase{"TextFillsThePage", {16, 42, 440, 200}, {16, 250, 440, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DialogCase {
    const char* name;
    int questionHeight;
    bool languages;
    QRect label, box;
    int buttonsTop, clientHeight;
};

class LanguageDialog : public testing::TestWithParam<DialogCase> {};

TEST_P(LanguageDialog, PutsTheLanguageRowsAndButtonsBelowTheQuestionAndTheImage) {
    TXLgDialogFacts facts;
    facts.Image = QRect(12, 12, 48, 48);
    facts.Question = QRect(72, 12, 296, GetParam().questionHeight);
    facts.Languages = GetParam().languages;
    facts.LabelHeight = 16;
    facts.BoxHeight = 22;
    facts.ButtonHeight = 23;
    facts.Gap = 8;
    facts.LabelGap = 2;
    facts.Margin = 12;
    const TXLgDialogPlaces places = LanguageDialogPlaces(facts);
    EXPECT_EQ(places.LanguageLabel, GetParam().label);
    EXPECT_EQ(places.LanguageBox, GetParam().box);
    EXPECT_EQ(places.ButtonsTop, GetParam().buttonsTop);
    EXPECT_EQ(places.ClientHeight, GetParam().clientHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageDialog,
    testing::Values(
        // Below the picture, which is taller than a short question.
        DialogCase{"ShortQuestionOneLanguage", 16, false, {}, {}, 76, 111},
        DialogCase{
            "ShortQuestionTwoLanguages", 16, true, {72, 68, 296, 16}, {72, 86, 296, 22}, 124, 159},
        // Below a question of five lines, which is taller than the picture.
        DialogCase{"LongQuestionOneLanguage", 80, false, {}, {}, 108, 143},
        DialogCase{"LongQuestionTwoLanguages",
                   80,
                   true,
                   {72, 100, 296, 16},
                   {72, 118, 296, 22},
                   156,
                   191}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NameBox, TheNameStandsAGapBelowThePromptAndTheFormEndsBelowItsButtons) {
    struct Case {
        int promptHeight;
        QRect edit;
        int clientHeight;
    };
    // Prompts of one and of three lines in a client area 360 wide.
    for (const Case& c : {Case{16, {12, 34, 336, 21}, 102}, Case{48, {12, 66, 336, 21}, 134}}) {
        const TXNameBoxPlaces places =
            NameBoxPlaces(QRect(12, 12, 336, c.promptHeight), 360, 12, 6, 21, 35);
        EXPECT_EQ(places.Edit, c.edit) << c.promptHeight;
        EXPECT_EQ(places.ClientHeight, c.clientHeight) << c.promptHeight;
    }
}

} // namespace

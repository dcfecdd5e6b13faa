// Where the action page's options stand: the explanations right of the widest choice (never
// left of their designed column), each option as high as its tallest part, the room left
// in the box shared out below the options, and at least 12 pixels between them.
#include "wizard/pages/action_layout.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

struct ColumnsCase {
    const char* name;
    int widest;
    int picture, textLeft, textWidth, noteWidth;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

// A box 592 wide (the page's), choices from 12, the note from 28.
TEST_P(ActionColumnsTest, RightOfTheWidestChoice) {
    const ColumnsCase& c = GetParam();
    const TXActionColumns columns = ActionColumns(592, 12, c.widest, 28);
    EXPECT_EQ(columns.Picture, c.picture);
    EXPECT_EQ(columns.TextLeft, c.textLeft);
    EXPECT_EQ(columns.TextWidth, c.textWidth);
    EXPECT_EQ(columns.NoteWidth, c.noteWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ActionColumnsTest,
    ::testing::Values(ColumnsCase{"narrowChoicesKeepTheDesign", 200, 264, 308, 272, 228},
                      ColumnsCase{"aWideChoicePushesTheColumn", 300, 320, 364, 216, 284}),
    [](const auto& info) { return std::string(info.param.name); });

struct OptionsCase {
    const char* name;
    QList<TXActionOptionSizes> sizes;
    QList<int> tops;    // of each option
    QList<QRect> notes; // of each option (empty: none)
};

void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionOptions : public ::testing::TestWithParam<OptionsCase> {};

// The page's columns, options from 28 in a box 320 high.
TEST_P(ActionOptions, OneBelowTheOther) {
    const OptionsCase& c = GetParam();
    const TXActionColumns columns = ActionColumns(592, 12, 200, 28);
    const QList<TXActionOptionPlaces> places =
        ArrangeActionOptions(columns, 12, 28, 28, 320, c.sizes);
    ASSERT_EQ(places.size(), c.tops.size());
    for (int i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places[i].Choice, QRect(12, c.tops[i], 244, c.sizes[i].Choice));
        EXPECT_EQ(places[i].Picture, QRect(264, c.tops[i], 32, 32));
        EXPECT_EQ(places[i].Text, QRect(308, c.tops[i], 272, c.sizes[i].Text));
        EXPECT_EQ(places[i].Note, c.notes[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, ActionOptions,
                         ::testing::Values(
                             // Heights 48, 80 (choice 17 + 3 + note 16 < words 80), 32: 160 used,
                             // 120 left of 280, 40 below each.
                             OptionsCase{"roomSharedOut",
                                         {{17, 0, 48}, {17, 16, 80}, {17, 0, 30}},
                                         {28, 116, 236},
                                         {QRect(), QRect(28, 136, 228, 16), QRect()}},
                             // Long words leave no room: the options keep 12 pixels between them.
                             OptionsCase{"longWordsKeepTheirDistance",
                                         {{17, 0, 120}, {17, 0, 120}, {17, 0, 60}},
                                         {28, 160, 292},
                                         {QRect(), QRect(), QRect()}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

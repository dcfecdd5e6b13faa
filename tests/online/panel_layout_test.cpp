// Where the news panels go: panels of a group in one column or several below the title,
// and the picture, text and action controls inside one entry's panel, at 96 and 120 dots
// per inch.
#include "core/files/screen_metrics.h"
#include "online/panels/panel_layout.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// Input and expected result of one group arrangement. Places are x, y, width and height, in the
// order of the sizes. With columns at 0 the client width decides how many panels stand side by
// side, unless fullWidth asks for a single stretched column.
struct GroupLayoutCase {
    const char* name;
    QList<QSize> sizes;
    int columns;
    bool fullWidth;
    int clientWidth;
    QList<QRect> places;
    int fullHeight;
};

// GoogleTest finds this overload and prints a failing case by its name instead of its bytes.
void PrintTo(const GroupLayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupLayout : public ::testing::TestWithParam<GroupLayoutCase> {};

TEST_P(GroupLayout, PanelsBelowTheTitle) {
    const GroupLayoutCase& c = GetParam();
    // The last argument, 21, is the height kept for the title, so the first row starts at y 21.
    const QList<QRect> places =
        ArrangeGroupPanels(c.sizes, c.columns, c.fullWidth, c.clientWidth, 21);
    EXPECT_EQ(places, c.places);
    // The full height is worked out from the places alone: it is the bottom edge of the lowest
    // panel.
    EXPECT_EQ(GroupFullHeight(places), c.fullHeight);
}

// Two panels 300 wide fit into 650, so the third starts a row at 21 + 97 = 118 and the group ends
// at 118 + 97 = 215. At width 200 none fits, yet one column remains. Three columns asked for are
// kept although 3 x 100 exceeds 150. An empty group has height 0, without even the title's 21.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupLayout,
    ::testing::Values(
        GroupLayoutCase{"stacked",
                        {{300, 97}, {300, 50}},
                        1,
                        false,
                        500,
                        {{0, 21, 300, 97}, {0, 118, 300, 50}},
                        168},
        GroupLayoutCase{"fullWidth",
                        {{300, 97}, {300, 50}},
                        0,
                        true,
                        500,
                        {{0, 21, 500, 97}, {0, 118, 500, 50}},
                        168},
        GroupLayoutCase{"asManyColumnsAsFit",
                        {{300, 97}, {300, 97}, {300, 97}},
                        0,
                        false,
                        650,
                        {{0, 21, 300, 97}, {300, 21, 300, 97}, {0, 118, 300, 97}},
                        215},
        GroupLayoutCase{
            "narrowerThanOnePanel", {{300, 97}}, 0, false, 200, {{0, 21, 300, 97}}, 118},
        GroupLayoutCase{
            "threeColumnsAsked",
            {{100, 40}, {100, 40}, {100, 40}, {100, 40}},
            3,
            false,
            150,
            {{0, 21, 100, 40}, {100, 21, 100, 40}, {200, 21, 100, 40}, {0, 61, 100, 40}},
            101},
        GroupLayoutCase{"empty", {}, 0, true, 500, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TocLayoutCase {
    const char* name;
    int ppi;
    // An empty size stands for a part the entry lacks, and its expected place is then empty as
    // well.
    QSize picture, text;
    TXTocLinkAlign align;
    // Heights of the controls from top to bottom; their x and width come from the layout.
    QList<int> controls;
    int textWidth;
    QRect picturePlace, textPlace;
    QList<QRect> controlPlaces;
    int height;
};

void PrintTo(const TocLayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class TocLayout : public ::testing::TestWithParam<TocLayoutCase> {
protected:
    // The resolution is shared by the whole process, so the 120 dpi case would otherwise shift the
    // numbers of later tests.
    void TearDown() override { XCore::SetScreenResolution(96, 96); }
};

TEST_P(TocLayout, PartsOfAnEntrysPanel) {
    const TocLayoutCase& c = GetParam();
    // Set before both layout calls, because the margin scales with it: 10 at 96 dpi becomes 12.5,
    // rounded to 13, at 120.
    XCore::SetScreenResolution(c.ppi, c.ppi);
    // The text width depends only on panel and picture: 400 - 22 = 378 without a picture, and 378
    // - 100 - 10 = 268 beside one 100 wide.
    EXPECT_EQ(TocTextWidth(400, c.picture), c.textWidth);
    const TXTocPanelPlaces places = ArrangeTocPanel({400, c.picture, c.text, c.controls, c.align});
    EXPECT_EQ(places.Picture, c.picturePlace);
    EXPECT_EQ(places.Text, c.textPlace);
    EXPECT_EQ(places.Controls, c.controlPlaces);
    EXPECT_EQ(places.Height, c.height);
}

// Controls reach the panel's right edge, as in 120 + 280 = 400. With talText they start in the
// text column, with talImage at the left margin below both parts. A picture without text is
// centred at (400 - 100) / 2 = 150, while its talText control still starts at 120. The taller side
// sets the height: a link ending at 60 + 17 = 77 leaves the picture, ending at 85, to give 95.
INSTANTIATE_TEST_SUITE_P(
    Entries, TocLayout,
    ::testing::Values(
        TocLayoutCase{"onlyControlsStartAtTheMargin",
                      96,
                      {},
                      {},
                      talText,
                      {17, 17},
                      378,
                      {},
                      {},
                      {{10, 10, 390, 17}, {10, 33, 390, 17}},
                      58},
        TocLayoutCase{"pictureAndTextLinksUnderTheText",
                      96,
                      {100, 75},
                      {268, 40},
                      talText,
                      {17},
                      268,
                      {10, 10, 100, 75},
                      {120, 10, 268, 40},
                      {{120, 60, 280, 17}},
                      95},
        TocLayoutCase{"pictureAndTextLinksUnderBoth",
                      96,
                      {100, 75},
                      {268, 40},
                      talImage,
                      {17},
                      268,
                      {10, 10, 100, 75},
                      {120, 10, 268, 40},
                      {{10, 95, 390, 17}},
                      120},
        TocLayoutCase{"pictureAloneIsCentredInThePanel",
                      96,
                      {100, 75},
                      {},
                      talText,
                      {17},
                      268,
                      {150, 10, 100, 75},
                      {},
                      {{120, 95, 280, 17}},
                      120},
        TocLayoutCase{"widePictureWidensTheColumn",
                      96,
                      {200, 75},
                      {168, 30},
                      talText,
                      {},
                      168,
                      {10, 10, 200, 75},
                      {220, 10, 168, 30},
                      {},
                      95},
        TocLayoutCase{
            "textAlone", 96, {}, {378, 300}, talText, {}, 378, {}, {10, 10, 378, 300}, {}, 322},
        TocLayoutCase{"scaledControlsAlone",
                      120,
                      {},
                      {},
                      talImage,
                      {20},
                      372,
                      {},
                      {},
                      {{13, 13, 387, 20}},
                      44}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

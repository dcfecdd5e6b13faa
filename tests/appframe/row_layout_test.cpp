// The arrangements of a form's rows that depend on their texts: a row of buttons widens a
// button only where its caption needs it, keeping the order and the designed gaps, and the
// keyboard meets controls line by line, each line from the left.
#include "appframe/forms/row_layout.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// The main window's command row as designed: About at the left, the rest at the right end.
constexpr TXAnchors kLeft = akLeft | akTop;
constexpr TXAnchors kRight = akRight | akTop;
const QRect kAbout(8, 5, 75, 23), kBack(294, 5, 75, 23), kNext(375, 5, 75, 23),
    kCancel(458, 5, 75, 23), kHelp(541, 5, 75, 23);

struct ButtonRowCase {
    const char* name;
    QList<TXRowButton> buttons;
    QList<QRect> places;
};

void PrintTo(const ButtonRowCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonRow : public ::testing::TestWithParam<ButtonRowCase> {};

TEST_P(ButtonRow, WidensOnlyWhereACaptionNeedsIt) {
    EXPECT_EQ(ArrangeButtonRow(GetParam().buttons), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonRow,
    ::testing::Values(
        ButtonRowCase{"everyCaptionFits",
                      {{kAbout, kLeft, 60},
                       {kBack, kRight, 70},
                       {kNext, kRight, 75},
                       {kCancel, kRight, 0},
                       {kHelp, kRight, 40}},
                      {kAbout, kBack, kNext, kCancel, kHelp}},
        // Cancel grows to the left; Next and Back move left, each keeping its gap (8, 6).
        ButtonRowCase{"aRightEndButtonGrowsLeftAndPushesItsNeighbours",
                      {{kAbout, kLeft, 0},
                       {kBack, kRight, 0},
                       {kNext, kRight, 0},
                       {kCancel, kRight, 100},
                       {kHelp, kRight, 0}},
                      {kAbout, {269, 5, 75, 23}, {350, 5, 75, 23}, {433, 5, 100, 23}, kHelp}},
        ButtonRowCase{"aPushedButtonThatGrowsToo",
                      {{kNext, kRight, 90}, {kCancel, kRight, 100}},
                      {{335, 5, 90, 23}, {433, 5, 100, 23}}},
        ButtonRowCase{"aLeftEndButtonGrowsRightAndPushesItsNeighbour",
                      {{kAbout, kLeft, 90}, {{89, 5, 75, 23}, kLeft, 0}},
                      {{8, 5, 90, 23}, {104, 5, 75, 23}}},
        // Help stands right of Cancel whatever the order the form lists them in.
        ButtonRowCase{"theOrderOnScreenNotInTheList",
                      {{kHelp, kRight, 0}, {kCancel, kRight, 0}, {kNext, kRight, 120}},
                      {kHelp, kCancel, {330, 5, 120, 23}}},
        // The mode box stands over Back (the two never show together): it keeps ending where
        // Back ends, also when it grows and when Back moves; the share panel between About
        // and the mode box reaches to the mode box, 6 pixels before it.
        ButtonRowCase{"overlappingControlsStaySoAndAFillerReachesThem",
                      {{kAbout, kLeft, 0},
                       {{89, 2, 130, 29}, kLeft, 0, true},
                       {{225, 5, 144, 23}, kRight, 160},
                       {kBack, kRight, 0},
                       {kNext, kRight, 0},
                       {kCancel, kRight, 100},
                       {kHelp, kRight, 0}},
                      {kAbout,
                       {89, 2, 89, 29},
                       {184, 5, 160, 23},
                       {269, 5, 75, 23},
                       {350, 5, 75, 23},
                       {433, 5, 100, 23},
                       kHelp}},
        // A stretched button belongs to the left end.
        ButtonRowCase{"anchoredToBothEndsGrowsRight",
                      {{{8, 5, 75, 23}, akLeft | akRight, 100}},
                      {{8, 5, 100, 23}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadingCase {
    const char* name;
    QList<QRect> places;
    QList<int> order;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

class Reading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Reading, LineByLineFromTheLeft) {
    EXPECT_EQ(ReadingOrder(GetParam().places), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Reading,
    ::testing::Values(
        ReadingCase{"oneLine", {{300, 8, 75, 23}, {10, 8, 75, 23}, {150, 8, 75, 23}}, {1, 2, 0}},
        ReadingCase{"linesFromTheTop", {{10, 50, 75, 23}, {10, 10, 75, 23}}, {1, 0}},
        // The found-files tool row: a label, a combo, a button, a radio of different heights
        // and tops, then the list below them.
        ReadingCase{"controlsOfDifferentHeightsShareALine",
                    {{12, 23, 50, 16},
                     {65, 20, 96, 21},
                     {167, 19, 96, 23},
                     {371, 22, 126, 17},
                     {6, 48, 596, 279}},
                    {0, 1, 2, 3, 4}},
        ReadingCase{
            "startingAboveTheMiddleJoinsTheLine", {{10, 10, 100, 20}, {5, 18, 50, 20}}, {1, 0}},
        ReadingCase{
            "startingAtTheMiddleOpensANewLine", {{10, 10, 100, 20}, {5, 19, 50, 20}}, {0, 1}},
        ReadingCase{"equalPlacesKeepTheirOrder", {{10, 10, 20, 20}, {10, 10, 20, 20}}, {0, 1}},
        ReadingCase{"none", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

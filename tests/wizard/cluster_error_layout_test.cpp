// Where the read-error form's controls stand for the sizes its texts take: the design's
// 320 pixels until a cluster line needs more, the answers a line below the box's caption at
// an even pitch (wider for a tall edit), OK at the right below the box; and the count's edit
// over the blank of its caption.
#include "wizard/dialogs/cluster_error_layout.h"

#include <QList>

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

struct ClusterErrorCase {
    const char* name;
    TXClusterErrorSizes sizes;
    QSize client;
    QRect label2, box;
    QList<QRect> answers;
    QRect ok;
};

void PrintTo(const ClusterErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ClusterErrorLayout : public ::testing::TestWithParam<ClusterErrorCase> {};

TEST_P(ClusterErrorLayout, FitsTheTexts) {
    const ClusterErrorCase& c = GetParam();
    const TXClusterErrorPlaces places = ArrangeClusterError(c.sizes);
    EXPECT_EQ(places.Client, c.client);
    EXPECT_EQ(places.Label2, c.label2);
    EXPECT_EQ(places.Box, c.box);
    EXPECT_EQ(QList<QRect>(places.Answers.begin(), places.Answers.end()), c.answers);
    EXPECT_EQ(places.OK, c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClusterErrorLayout,
    ::testing::Values(
        // The design: lines of 16, answers from 24 at a pitch of 28, the count's answer as high
        // as its edit.
        ClusterErrorCase{
            "shortTexts",
            {200, 13, 10, 21, 17},
            {320, 237},
            {56, 32, 256, 16},
            {8, 64, 304, 134},
            {{12, 24, 280, 17}, {12, 52, 280, 17}, {12, 78, 280, 21}, {12, 108, 280, 17}},
            {237, 206, 75, 23}},
        // A long cluster line widens the form; taller fonts push the box and the answers
        // down, and a tall edit widens the pitch and heightens its answer.
        ClusterErrorCase{
            "longLineAndTallFonts",
            {400, 20, 20, 30, 20},
            {464, 276},
            {56, 36, 400, 20},
            {8, 72, 448, 165},
            {{12, 34, 424, 20}, {12, 68, 424, 20}, {12, 97, 424, 30}, {12, 136, 424, 20}},
            {381, 245, 75, 23}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SkipEditPlace, OverTheBlankAroundTheAnswersMiddle) {
    EXPECT_EQ(SkipEditPlace({12, 78, 280, 21}, 60, 130, 20), QRect(72, 78, 70, 21));
    // A narrow blank still leaves room to type; a short answer keeps the edit inside it.
    EXPECT_EQ(SkipEditPlace({12, 80, 280, 17}, 60, 70, 25), QRect(72, 80, 32, 17));
}

} // namespace

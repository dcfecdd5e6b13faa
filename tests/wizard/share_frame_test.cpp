// The share frame: four buttons with their pictures and hints, each opening its page of the
// maker's site in the browser, and nothing but https addresses opened; its padding above the
// buttons at 96 and 120 dots per inch; pictured in both skins.
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/form_metrics.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "tests/appframe/dialogs/dialog_fixture.h"
#include "tests/appframe/ui_harness.h"
#include "wizard/share/kvt_share_frame.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class ShareFrame : public dialog_testing::DialogTest {
protected:
    void TearDown() override {
        // The resolution is set for the whole process, and one test here changes it. Without this
        // reset the tests that run later would lay out at 144 dots per inch.
        XCore::SetScreenResolution(96, 96);
        DialogTest::TearDown();
    }
};

} // namespace

TEST_F(ShareFrame, EachButtonOpensItsPageOfTheMakersSite) {
    host::Owned<TXKVTShareFrm> frame(host::Construct<TXKVTShareFrm>());
    frame->show();
    const struct {
        const char* Name;
        const char* Hint;
        // The rows stand in the order of the frame's indexes: row i describes both Action(i) and
        // Button(i).
        const char* Address;
    } expected[] = {
        {"actShareFacebook", "Share on FaceBook", "https://www.example.com/share-kvt-fb"},
        {"actShareGooglePlus", "Share on Google+", "https://www.example.com/share-kvt-gplus"},
        {"actShareTwitter", "Tweet on Twitter!", "https://www.example.com/share-kvt-twitt"},
        {"actSharePinterest", "Pin to Pinterest!", "https://www.example.com/share-kvt-pinto"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].Name);
        QAction* action = frame->Action(i);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QLatin1String(expected[i].Name));
        EXPECT_EQ(action->toolTip(), QLatin1String(expected[i].Hint));
        EXPECT_FALSE(action->icon().isNull());
        QToolButton* button = frame->Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(32, 29));
        // Emptied before each click, so the list compared below holds this click's addresses
        // alone. A button that opens nothing, opens twice or opens its neighbour's page fails.
        Opened.clear();
        // A real click on the button, not a trigger of the action, so the link between the two is
        // tested as well.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Opened, QStringList{QLatin1String(expected[i].Address)});
    }
}

TEST_F(ShareFrame, OpensOnlyHttpsAddresses) {
    // The second row shows that the scheme is matched without regard to case; plain http, local
    // files and scripts must all be refused.
    const struct {
        const char* Address;
        bool Opens;
    } cases[] = {
        {"https://www.example.com/share-kvt-fb", true},
        {"HTTPS://www.example.com/x", true},
        {"http://www.example.com/share-kvt-fb", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Opened.clear();
        EXPECT_EQ(OpenShareLink(QLatin1String(c.Address)), c.Opens) << c.Address;
        // The returned value and the browser call are checked apart: a refusal must also leave the
        // list of opened addresses empty, not merely return false.
        EXPECT_EQ(Opened.size(), c.Opens ? 1 : 0) << c.Address;
    }
}

TEST_F(ShareFrame, KeepsItsPaddingAt96AndTakesTwoScaledElsewhere) {
    // Away from 96 the padding is 2 scaled: at 120 it is 2 * 1.25 = 2.5, rounded to 3, and at 144
    // it is 2 * 1.5 = 3. Scaling the 1 used at 96 would give about 1 at 120 instead.
    for (const auto& [ppi, top] : {std::pair{96, 1}, std::pair{120, 3}, std::pair{144, 3}}) {
        SCOPED_TRACE(ppi);
        XCore::SetScreenResolution(ppi, ppi);
        // A new frame is made after each change of resolution, so its padding and size are worked
        // out from the new value, not carried over from the last pass.
        host::Owned<TXKVTShareFrm> frame(host::Construct<TXKVTShareFrm>());
        EXPECT_EQ(frame->Padding().Top, top);
        EXPECT_EQ(frame->size(), XLoom::Scaled(QSize(451, 37)));
        EXPECT_EQ(frame->Align(), XLoom::alTop);
    }
}

TEST_F(ShareFrame, PicturedInBothSkins) {
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        // The skin is chosen before the frame is constructed, so the frame is built under the skin
        // it is pictured in.
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        host::Owned<TXKVTShareFrm> frame(host::Construct<TXKVTShareFrm>());
        frame->show();
        // The mouse rests beside the buttons.
        QTest::mouseMove(frame.get(), frame->rect().bottomRight());
        QApplication::processEvents();
        // Every button stands wholly inside the frame, below its padding.
        for (int i = 0; i < 4; ++i) {
            QWidget* button = frame->Button(i);
            // The button's origin is mapped into the frame's coordinates, because its own position
            // is relative to its direct parent, which need not be the frame.
            const QRect inFrame(button->mapTo(frame.get(), QPoint()), button->size());
            EXPECT_TRUE(frame->rect().contains(inFrame)) << i;
            EXPECT_GE(inFrame.top(), 1);
        }
        pictures << ui_testing::RenderPicture(frame.get());
        labels << skin;
    }
    // The hot picture of a button under the mouse.
    host::Owned<TXKVTShareFrm> frame(host::Construct<TXKVTShareFrm>());
    // This frame is shown in the project style, the skin the loop selected last.
    frame->show();
    QTest::mouseMove(frame->Button(1), frame->Button(1)->rect().center());
    QApplication::processEvents();
    // Checked before the picture is taken: if the mouse had not arrived, the picture would show
    // the ordinary button under a label that says otherwise.
    EXPECT_TRUE(frame->Button(1)->underMouse());
    pictures << ui_testing::RenderPicture(frame.get());
    labels << QStringLiteral("The mouse over the second button");
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "share_frame").isEmpty());
}

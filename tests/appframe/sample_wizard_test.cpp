// A three-page wizard in a window, offscreen: Back, Next and Cancel move between the pages,
// the header and the buttons follow the page, and a page that may not be sized fixes the
// window's size. Each page is pictured in build/screens/wizard_page_<n>.png.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/panels.h"
#include "appframe/images/image_object.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "core/app/core_app.h"
#include "host/owned.h"
#include "tests/appframe/sample_wizard.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace XLoom;
using ui_testing::SamplePage;
using ui_testing::SamplePageFrame;
using ui_testing::SampleWizard;

namespace {

// The condition never holds, so the call ends only at its limit of 20. Until then queued events
// run, which lets the form settle before its state is read.
void Pump() {
    testing_support::PumpUntil([] { return false; }, 20);
}

// Header pictures in the manner of a skin: a tile of a dark blue band and a right-hand piece
// that lightens from the tile's colours.
host::Owned<XMedia::TXImageObject> HeaderPicture(int width, bool top) {
    // The caller owns the picture returned here. The header panel is later given only a raw
    // pointer to it.
    QImage image(width, 60, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 60; ++y) {
            // The tile has no lift, so its columns are all alike and it can repeat sideways. The
            // top picture starts at lift 0, matching the tile, and brightens to the right: with
            // width 300, x = 150 gives 35 and x = 299 gives 69. The largest blue is then 96 + 59 +
            // 69 = 224, still within a colour byte.
            const int lift = top ? x * 70 / width : 0;
            image.setPixelColor(x, y, QColor(24 + lift / 2, 52 + y / 2 + lift / 2, 96 + y + lift));
        }
    host::Owned<XMedia::TXImageObject> picture(host::Construct<XMedia::TXImageObject>());
    picture->LoadFromPngImage(image);
    return picture;
}

// Pages are numbered from 1 and stand in that order, so page n is entry n - 1. A 0 in Prev or Next
// means there is no page on that side. Cancel is refused on page 2, where CanClose is false, and
// leads from page 3 to page 1 through CloseTo.
const std::vector<SamplePage> kPages = {
    // Page, Prev, Next, Caption, Progress, BackShown, NextText, CanResize, CanClose, CloseTo
    {1, 0, 2, "Welcome", false, false, "Next >", false, true, 0},
    {2, 1, 3, "Choose the memory card", false, true, "Start", true, false, 0},
    {3, 2, 0, "Scanning...", true, true, "", false, true, 1},
};

// The heading and the paragraph of each page.
const char* const kTexts[][2] = {
    {"Recover lost photos, videos and music",
     "This wizard finds photos, videos and music that were deleted or lost on a memory card "
     "and copies them into a folder of your choice. Nothing is ever written to the card."},
    {"Which card held your files?",
     "Choose the card that held your files. You can enlarge this window to see more."},
    {"Reading the card", "The card is read from start to end. The files found so far are shown "
                         "as they turn up."},
};

// One click and the state expected after it. The count of cancel actions runs on over the whole
// walk and does not restart with a row.
struct Step {
    const char* name;
    const char* click; // the button clicked, nullptr at the start
    int page;
    bool backShown;
    bool nextShown;
    int cancelActions; // passed on to the work so far
};

// The rows depend on their order, as each starts on the page the one before it left. The refused
// Cancel on page 2 leaves the count at 0, the one on page 3 makes it 1, and the one on page 1
// makes it 2 without changing the page.
const Step kWalk[] = {
    {"Start", nullptr, 1, false, true, 0},
    {"NextToTheSecondPage", "Next", 2, true, true, 0},
    {"BackToTheFirstPage", "Back", 1, false, true, 0},
    {"NextAgain", "Next", 2, true, true, 0},
    {"CancelRefusedByThePage", "Cancel", 2, true, true, 0},
    {"NextToTheThirdPage", "Next", 3, true, false, 0},
    {"BackToTheSecondPage", "Back", 2, true, true, 0},
    {"NextToTheThirdPageAgain", "Next", 3, true, false, 0},
    {"CancelGoesToTheFirstPage", "Cancel", 1, false, true, 1},
    {"CancelOnTheFirstPageStays", "Cancel", 1, false, true, 2},
};

class SampleWizardRun : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        // The texts are set before a test builds its wizard, so the button captions can be taken
        // from them.
        language_ = std::make_unique<ui_testing::FakeLanguage>();
        language_->Set(kTextBack, "Back");
        language_->Set(kTextNext, "Next");
        language_->Set(kTextCancel, "Cancel");
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, while what the base class set up still exists.
        language_.reset();
        AppUiTest::TearDown();
    }
    std::unique_ptr<ui_testing::FakeLanguage> language_;
};

TEST_F(SampleWizardRun, ButtonsMoveBetweenPagesAndThePageDecidesTheWindow) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    // Both pictures are declared before the wizard and so are destroyed after it. The panel's raw
    // pointers stay valid for as long as the form lives.
    auto tile = HeaderPicture(50, false);
    auto top = HeaderPicture(300, true);
    SampleWizard wizard(kPages);
    for (int i = 0; i < 3; ++i)
        wizard.Frame(i)->SetText(kTexts[i][0], kTexts[i][1]);
    ui_testing::SampleWizardForm* form = wizard.Form();
    form->setWindowTitle("Photo recovery");
    form->TopPanel->TilePicture = tile.get();
    form->TopPanel->TopPicture = top.get();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The keys must be spelled as in the click column of kWalk, because an unknown name would look
    // up a null button.
    const QMap<QString, TXButton*> buttons = {
        {"Back", form->BackBtn}, {"Next", form->NextBtn}, {"Cancel", form->CancelBtn}};

    // The walk has ten steps but only three pages, so this keeps each page from being pictured
    // again on a later visit.
    QSet<int> pictured;
    for (const Step& step : kWalk) {
        SCOPED_TRACE(step.name);
        if (step.click) {
            TXButton* button = buttons[step.click];
            ASSERT_TRUE(button->isVisible() && button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        Pump();
        const SamplePage& page = kPages[size_t(step.page - 1)];
        // This one stops the test, since the checks below compare the form with the row of the
        // expected page.
        ASSERT_EQ(wizard.CurrentPage(), step.page);
        EXPECT_EQ(form->TopPanel->PageCaption(), page.Caption);
        EXPECT_EQ(form->TopPanel->ShowProgress(), page.Progress);
        EXPECT_EQ(form->BackBtn->isVisible(), step.backShown);
        EXPECT_EQ(form->NextBtn->isVisible(), step.nextShown);
        EXPECT_TRUE(form->CancelBtn->isVisible());
        if (step.backShown) {
            // The language holds plain "Back", so the arrow is added by the wizard. The caption of
            // Next comes from the page instead.
            EXPECT_EQ(form->BackBtn->Caption(), "< Back");
        }
        if (step.nextShown) {
            EXPECT_EQ(form->NextBtn->Caption(), page.NextText);
        }
        EXPECT_EQ(form->CancelBtn->Caption(), "Cancel");
        EXPECT_EQ(wizard.CancelActions(), step.cancelActions);
        // Only the current page shows, over the whole page area.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(wizard.Frame(i)->isVisible(), i == step.page - 1) << "frame " << i + 1;
        SamplePageFrame* frame = wizard.Frame(step.page - 1);
        EXPECT_EQ(frame->parentWidget(), form->MainPanel);
        EXPECT_EQ(frame->geometry(), form->MainPanel->contentsRect());

        // The page decides whether the window may be sized.
        const QSize before = form->size();
        EXPECT_EQ(form->SizingAllowed(), page.CanResize);
        // A window of fixed size has equal minimum and maximum sizes.
        EXPECT_EQ(form->minimumSize() == form->maximumSize(), !page.CanResize);
        // On a fixed page the request is clamped and the size stays as it was. The size is put
        // back afterwards, so that the next step and the picture start from the same window.
        form->resize(before + QSize(100, 60));
        EXPECT_EQ(form->size(), page.CanResize ? before + QSize(100, 60) : before);
        form->resize(before);
        Pump();

        if (!pictured.contains(step.page)) {
            pictured.insert(step.page);
            if (page.Progress)
                form->TopPanel->SetProgress(350);
            EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::RenderPicture(form),
                                                QStringLiteral("wizard_page_%1").arg(step.page))
                             .isEmpty());
        }
    }
    EXPECT_TRUE(StyleErrors.isEmpty()) << StyleErrors.join('\n').toStdString();
}

} // namespace

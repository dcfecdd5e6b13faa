// The welcome page: the box's caption in bold over words in their own font, the skin's
// pictures when the page has an engine (none without one), and the start picture moved down
// once the page shows, at 96 and 120 dots per inch.
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/page_engine.h"
#include "wizard/pages/welcome_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

class WelcomeFrame : public ui_testing::AppUiTest {
protected:
    void TearDown() override {
        XCore::SetScreenResolution(96, 96);
        AppUiTest::TearDown();
    }
};

TEST_F(WelcomeFrame, ShowsTheSkinsPicturesBelowABoldCaption) {
    for (int ppi : {96, 120}) {
        SCOPED_TRACE(ppi);
        XCore::SetScreenResolution(ppi, ppi);
        host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>(nullptr));
        PageEngine engine(skin.get());
        host::Owned<TXQVWelcomeFrm> page(host::Construct<TXQVWelcomeFrm>(
            nullptr, static_cast<XCore::IXEngine*>(engine.Engine())));
        EXPECT_TRUE(page->AboutGroupBox()->font().bold());
        EXPECT_FALSE(page->AboutLabel()->font().bold());
        EXPECT_EQ(page->AboutLabel()->geometry().bottom() + 1,
                  page->AboutGroupBox()->height() - XCore::ScaleDPI(4));
        ASSERT_NE(page->StartImage()->Image(), nullptr);
        EXPECT_EQ(page->StartImage()->Image()->Width(), 400);
        ASSERT_NE(page->AboutImage()->Image(), nullptr);
        EXPECT_EQ(page->AboutImage()->Image()->Width(), 64);
        page->show();
        EXPECT_EQ(page->StartImage()->y(), XCore::ScaleDPI(127));
        EXPECT_EQ(page->StartImage()->size(), QSize(XCore::ScaleDPI(400), XCore::ScaleDPI(200)));
    }
    // Without a recovery engine there is no skin to take pictures from.
    host::Owned<TXQVWelcomeFrm> plain(host::Construct<TXQVWelcomeFrm>());
    EXPECT_EQ(plain->StartImage()->Image(), nullptr);
    EXPECT_EQ(plain->AboutImage()->Image(), nullptr);
}

} // namespace

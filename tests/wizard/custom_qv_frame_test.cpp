// The base of the wizard's page frames: the recovery engine it was built on, and the page
// area's size and padding scaled to the screen.
#include "core/app/core_app.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/page_engine.h"
#include "wizard/pages/custom_qv_frame.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

class CustomQVFrame : public ui_testing::AppUiTest {
protected:
    void TearDown() override {
        XCore::SetScreenResolution(96, 96);
        AppUiTest::TearDown();
    }
};

} // namespace

TEST_F(CustomQVFrame, FindsTheRecoveryEngineItWasBuiltOn) {
    PageEngine engine;
    host::Owned<TXCustomQVFrame> page(
        host::Construct<TXCustomQVFrame>(nullptr, static_cast<XCore::IXEngine*>(engine.Engine())));
    EXPECT_EQ(page->Engine(), engine.Engine());
    // Built on the application's engine, the frame has no recovery engine.
    host::Owned<TXCustomQVFrame> plain(host::Construct<TXCustomQVFrame>());
    EXPECT_EQ(plain->Engine(), nullptr);
}

TEST_F(CustomQVFrame, TakesThePageAreaScaledToTheScreen) {
    struct Case {
        int ppi;
        QSize size;
        XLoom::TXSpacing padding;
    };
    for (const Case& c :
         {Case{96, {624, 356}, {8, 12, 8, 8}}, Case{120, {780, 445}, {10, 15, 10, 10}}}) {
        SCOPED_TRACE(c.ppi);
        XCore::SetScreenResolution(c.ppi, c.ppi);
        host::Owned<TXCustomQVFrame> page(host::Construct<TXCustomQVFrame>());
        EXPECT_EQ(page->size(), c.size);
        EXPECT_EQ(page->Padding(), c.padding);
    }
}

#pragma once
// What the window tests of the online services share: the application objects, the
// program's English texts, the program's title, and released windows gone before the
// application stops.
#include "tests/appframe/ui_harness.h"

namespace testing_online {

class OnlineUiTest : public ui_testing::AppUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    ui_testing::FakeLanguage language_;
    QString savedTitle_;
};

} // namespace testing_online

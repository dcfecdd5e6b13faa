#pragma once
// What the window tests of the online services share: the application objects, the
// program's English texts, the program's title, message boxes recorded instead of shown, and
// released windows gone before the application stops.
#include "appframe/forms/message_box.h"
#include "tests/appframe/ui_harness.h"

#include <functional>

namespace testing_online {

class OnlineUiTest : public ui_testing::AppUiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts and icons of the message boxes, in order; DuringMessage runs while one is up.
    QStringList Messages;
    QList<int> MessageIcons;
    std::function<void()> DuringMessage;

private:
    ui_testing::FakeLanguage language_;
    QString savedTitle_;
    XLoom::TXMessageBoxRoutine savedHook_;
};

} // namespace testing_online

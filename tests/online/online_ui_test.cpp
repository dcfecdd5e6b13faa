/*
 * Gives each window test a fixed program title and a recording message box hook, and puts the
 * saved title and hook back afterwards so that neither reaches the next test.
 */
#include "tests/online/online_ui_test.h"

#include "host/application.h"
#include "tests/support/event_loop.h"
#include "tests/wizard/english_texts.h"

namespace testing_online {

void OnlineUiTest::SetUp() {
    AppUiTest::SetUp();
    savedTitle_ = host::Application::Instance()->Title();
    host::Application::Instance()->SetTitle(QStringLiteral("Velmora Corvello"));
    LoadEnglishTexts(language_);
    savedHook_ = XLoom::MessageBoxHook;
    XLoom::MessageBoxHook = [this](const QString& text, const QString&,
                                   const XLoom::TXMessageIcon& icon, int,
                                   XLoom::TXCommandFrameClass) {
        Messages << text;
        MessageIcons << icon.Id;
        // The text and icon are recorded first, so the callback already finds its own message in
        // the lists.
        if (DuringMessage)
            DuringMessage();
        return 1;
    };
}

void OnlineUiTest::TearDown() {
    // Released windows go once the event loop turns.
    testing_support::PumpUntil([] { return false; }, 20);
    // Restored only after the pump, so a box raised by a closing window is still recorded, and
    // before the fixture goes, because the hook captures it.
    XLoom::MessageBoxHook = savedHook_;
    host::Application::Instance()->SetTitle(savedTitle_);
    AppUiTest::TearDown();
}

} // namespace testing_online

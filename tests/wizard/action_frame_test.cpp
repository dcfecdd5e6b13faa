// The action page announces the chosen action when a button is clicked and when the page is
// left: 0 restore from a card, 1 make an image file, 2 scan an image file.
#include "appframe/controls/buttons.h"
#include "host/owned.h"
#include "recovery/files/recovery_messages.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/heard_notifications.h"
#include "wizard/pages/action_frame.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class ActionFrame : public ui_testing::AppUiTest {};

TEST_F(ActionFrame, AnnouncesTheClickedActionAndAgainOnLeaving) {
    host::Owned<TXQVActionFrm> page(host::Construct<TXQVActionFrm>());
    EXPECT_EQ(page->SelectedAction(), 0);
    HeardNotifications<TXQVSelectedActionAspect> heard(page.get());
    struct Case {
        XLoom::TXRadioButton* button;
        uint8_t action;
    };
    for (const Case& c : {Case{page->CreateDiskImageBtn(), 1}, Case{page->RecoverDiskImageBtn(), 2},
                          Case{page->RecoverDiskBtn(), 0}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        heard.Clear();
        QTest::mouseClick(c.button, Qt::LeftButton, {}, QPoint(8, c.button->height() / 2));
        ASSERT_EQ(heard.Count(), 1);
        EXPECT_EQ(heard.Last()->Action, c.action);
        page->CreateDiskImageBtn()->SetChecked(c.action == 1);
        page->RecoverDiskImageBtn()->SetChecked(c.action == 2);
        page->UpdateData(nullptr);
        ASSERT_EQ(heard.Count(), 2);
        EXPECT_EQ(heard.Last()->Action, c.action);
    }
}

} // namespace

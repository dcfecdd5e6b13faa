// The main window: what it shows for the current page, and what its buttons and mode box do.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "core/app/core_app.h"
#include "core/messaging/notification.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"
#include "tests/wizard/flow_rig.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/window/kvt_frm.h"

#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"

#include <QApplication>

#include <QComboBox>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class KVTFrm : public EnglishWizardTest {};

// Counts the actions that reach the application engine.
class ActionCounter {
public:
    // Asks the application engine for notifications carrying an action aspect only. The keeper it
    // returns is held in a member, as long as the counter lives.
    ActionCounter() {
        keeper_ = XLoom::GetAppEngine()->AddKeptObserver(
            XCore::TXActionAspect::StaticClass(), XCore::TXNotifyEvent(this, &ActionCounter::heard),
            XCore::TXObservableGoneEvent());
    }
    // Codes in order of arrival, repeats included, so one comparison checks which actions came,
    // how often and in what order.
    std::vector<int> Actions;

private:
    void heard(XCore::IXNotification* notification) {
        Actions.push_back(XCore::AspectOf<XCore::TXActionAspect>(notification)->Action);
    }
    host::Ref<XCore::IXObserverKeeper> keeper_;
};

} // namespace

TEST_F(KVTFrm, TheWelcomePageShowsNextCancelAndTheModeBox) {
    FlowRig rig;
    TXKVTFrm* window = rig.Window();
    // Qt calls a child visible only when its window is shown. Without this call the Back check
    // would pass on whatever page, and the other three would fail.
    window->show();
    EXPECT_FALSE(window->BackBtn()->isVisible());
    EXPECT_TRUE(window->NextBtn()->isVisible());
    EXPECT_TRUE(window->CancelBtn()->isVisible());
    EXPECT_TRUE(window->ModeComboBox()->isVisible());
    EXPECT_EQ(window->ModeComboBox()->count(), 2);
    // Advanced mode is the data's before Next is pressed.
    window->ModeComboBox()->setCurrentIndex(1);
    EXPECT_EQ(rig.Data()->Mode, qvModeAdvanced);
    window->NextBtn()->click();
    EXPECT_EQ(rig.Page(), wpAction);
    EXPECT_FALSE(window->ModeComboBox()->isVisible());
    EXPECT_TRUE(window->BackBtn()->isVisible());
    // The box is hidden on this page, yet a change of its index still reaches the data: index 0
    // turns Mode from advanced back to typical.
    window->ModeComboBox()->setCurrentIndex(0);
    EXPECT_EQ(rig.Data()->Mode, qvModeTypical);
}

// A new caption never shows over the last page's bar.
TEST_F(KVTFrm, AHeaderChangeResetsTheProgressFirst) {
    FlowRig rig;
    rig.Gear()->GoToPage(wpScanning);
    XLoom::TXWizTopPanel* header = rig.Window()->TopPanel();
    EXPECT_TRUE(header->ShowProgress());
    // Handed straight to the window, as no work runs here to report progress. The value must first
    // be seen at 500, or the 0 after the next page would prove nothing.
    rig.Window()->ProgressChanged(
        XCore::CreateNotification(host::Construct<XCore::TXProgressChangedAspect>(500), nullptr)
            .get());
    EXPECT_EQ(header->Progress(), 500);
    rig.Gear()->GoToPage(wpRestoring);
    EXPECT_EQ(header->Progress(), 0);
    // Only the value goes back: the bar itself stays, because restoring is a page of running work
    // too.
    EXPECT_TRUE(header->ShowProgress());
}

TEST_F(KVTFrm, AboutAndHelpGoToTheApplication) {
    FlowRig rig;
    // Made after the rig, so actions sent while the rig is built are not counted.
    ActionCounter counter;
    rig.Window()->AboutBtn()->click();
    rig.Window()->HelpBtn()->click();
    EXPECT_EQ(counter.Actions, (std::vector<int>{-200, -100}));
}

TEST_F(KVTFrm, TheWindowKeepsItsSmallestSize) {
    FlowRig rig;
    TXKVTFrm* window = rig.Window();
    window->show();
    // Smaller than the minimum both ways; Qt raises such a request to the minimum size instead of
    // refusing it.
    window->resize(300, 200);
    EXPECT_GE(window->width(), 640);
    EXPECT_GE(window->height(), 480);
    // Only the pages of found files may be sized.
    rig.AddFoundFile(100, true);
    rig.Gear()->GoToPage(wpImages);
    // QWIDGETSIZE_MAX is Qt's value for a widget without an upper limit.
    EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX);
    rig.Gear()->GoToPage(wpFinish);
    // Equal limits leave one possible size, so the user can't drag the border.
    EXPECT_EQ(window->maximumSize(), window->minimumSize());
}

TEST_F(KVTFrm, WithoutSkinPicturesTheHeaderKeepsItsColour) {
    FlowRig rig;
    EXPECT_EQ(rig.Window()->TopPanel()->TilePicture, nullptr);
    EXPECT_EQ(rig.Window()->TopPanel()->TopPicture, nullptr);
}

// The window on the pages of both roads' kinds, in both skins: the skin's header pictures,
// the buttons each page asks for.
TEST_F(KVTFrm, Pictures) {
    QList<QImage> pictures;
    QStringList labels;
    // Two skins by four pages give eight pictures, each with its label at the same index.
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        // Declared before the rig, which gets a bare pointer to it, so it is destroyed after the
        // rig.
        host::Owned<TXOrangeKVTSkinData> skinData(host::Construct<TXOrangeKVTSkinData>(nullptr));
        FlowRig rig({skinData.get()});
        EXPECT_NE(rig.Window()->TopPanel()->TilePicture, nullptr);
        EXPECT_NE(rig.Window()->TopPanel()->TopPicture, nullptr);
        rig.Window()->show();
        for (TXKVTPageID page : {wpWelcome, wpDisk, wpScanning, wpFinish}) {
            rig.Gear()->GoToPage(page);
            // The scanning page maximizes the window; back to normal, its picture isn't the size
            // of the screen.
            if (page == wpScanning)
                rig.Window()->SetWindowState(XLoom::wsNormal);
            // Lets pending layout and paint events run before the window is rendered.
            QApplication::processEvents();
            pictures << ui_testing::RenderPicture(rig.Window());
            labels << QStringLiteral("%1, page %2").arg(skin).arg(page);
        }
    }
    // Checks just that the joined picture was saved under some name; how the pages look is left to
    // the eye.
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "kvt_window").isEmpty());
}

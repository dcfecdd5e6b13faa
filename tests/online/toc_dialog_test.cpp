// The news window: the list on its panels above a Close row, the empty text in place of an
// empty list, the hidden entries told to the owner, and no second request while it shows.
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/forms/message_box.h"
#include "host/owned.h"
#include "online/dialogs/net_toc_frame.h"
#include "online/dialogs/toc_dialog.h"
#include "online/toc_items.h"
#include "tests/appframe/dialogs/modal_steps.h"
#include "tests/online/online_ui_test.h"
#include "tests/online/recording_engine.h"
#include "tests/online/toc_samples.h"
#include "tests/support/qt_printers.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_online::AddSampleEntry;
using testing_online::SampleAction;
using testing_online::SampleRtf;

namespace {

// The handlers add to plain values kept in the fixture, so a test can read them after Execute has
// returned and the window is gone.
struct Heard {
    int hidden = 0;
    QStringList actions;
    void Hidden(host::Object*) { ++hidden; }
    void Action(host::Object*, TXTocItem* entry, TXTocActionItem* action) {
        actions << entry->GetName() + "/" + action->Name();
    }
};

class TocDialog : public testing_online::OnlineUiTest {
protected:
    void SetUp() override {
        OnlineUiTest::SetUp();
        engine_.reset(host::Construct<testing_online::TXRecordingNetEngine>());
        dialog_.reset(host::Construct<TXNetTocDialog>());
        dialog_->SetEngine(engine_.get());
        dialog_->OnTocHide = host::NotifyEvent(&heard_, &Heard::Hidden);
        dialog_->OnTocAction = TXTocActionEvent(&heard_, &Heard::Action);
    }
    // The dialog was handed a bare engine pointer in SetUp, so it is released first and does not
    // outlive the engine it points to. It also goes before heard_, whose methods its two events
    // call.
    void TearDown() override {
        dialog_.reset();
        engine_.reset();
        OnlineUiTest::TearDown();
    }
    // The cast gives null when the content frame is of another type. The test calls this while the
    // dialog is up, from inside its modal step.
    TXNetTocFre* Frame() const { return dynamic_cast<TXNetTocFre*>(dialog_->ContentFrame()); }

    Owned<testing_online::TXRecordingNetEngine> engine_;
    Owned<TXNetTocDialog> dialog_;
    Heard heard_;
};

const SampleAction kHide{"hide", XCore::xhtNone, 0, "Do not show this again", ""};
// The argument packs two values in tags; the file part has to arrive at the engine as the call's
// file, which the first test checks.
const SampleAction kGet{"get", XCore::xhtDownload, 0, "Download the guide",
                        "<url>https://www.a.test/guide.pdf</url><file>guide.pdf</file>"};

TEST_F(TocDialog, TheListShowsOnPanelsAboveTheCloseRow) {
    AddSampleEntry(dialog_->Entries(),
                   {"guide", "", 2, SampleRtf("Guide", "How to save photos."), {}, {kGet}});
    AddSampleEntry(dialog_->Entries(), {"tip", "", 1, "", {}, {kHide}});
    QStringList seen;
    // The steps are registered before Execute because Execute does not return until the window is
    // closed. They collect texts in seen, which is compared once the modal run is over.
    dialog_testing::WhenModal(dialog_.get(), [&] {
        TXINetTocPanels* groups = Frame()->TocBox()->Groups();
        seen << dialog_->Form()->windowTitle();
        seen << QString::number(groups->GroupCount()) + " group, " +
                    QString::number(groups->Groups(0)->Count()) + " panels";
        EXPECT_EQ(groups->Engine(), engine_.get());
        auto* guide = static_cast<TXITocPanel*>(groups->Groups(0)->Items(0));
        guide->ControlClicked(guide->ActionControls()[0]);
        auto* tip = static_cast<TXITocPanel*>(groups->Groups(0)->Items(1));
        tip->ControlClicked(tip->ActionControls()[0]);
        // A hidden panel is taken away after its click has been handled, so pending events must
        // run before the panels are counted again. Without this step the count could still be 2.
        dialog_testing::Pump();
        seen << QString::number(groups->Groups(0)->Count()) + " panel left";
        // This click ends the modal run; Execute then returns 1.
        QTest::mouseClick(dialog_->CloseFrame()->Buttons()[0], Qt::LeftButton);
    });
    EXPECT_EQ(dialog_->Execute(), 1);
    EXPECT_EQ(seen, QStringList({"News and updates", "1 group, 2 panels", "1 panel left"}));
    // Two actions were clicked but one request is expected: "get" goes to the engine, while "hide"
    // concerns the list alone. Both are still reported to OnTocAction, in click order.
    ASSERT_EQ(engine_->Calls.size(), 1);
    EXPECT_EQ(engine_->Calls[0].file, "guide.pdf");
    EXPECT_EQ(heard_.hidden, 1);
    EXPECT_EQ(heard_.actions, QStringList({"guide/get", "tip/hide"}));
    EXPECT_TRUE(dialog_->Entries()->IsHidden("tip"));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TocDialog, AnEmptyListIsToldInsteadOfShown) {
    AddSampleEntry(dialog_->Entries(), {"tip", "", 1, "", {}, {kHide}});
    dialog_->Entries()->AddHiddenName("tip");
    // Hidden names are left out when groups are shown, whereas the ungrouped list keeps them (see
    // the grouping tests). The option is therefore what makes this list of one hidden entry count
    // as empty.
    dialog_->SetOptShowGroups(true);
    // The result 2 tells "nothing to show" apart from the 1 of a window that was opened and
    // closed.
    EXPECT_EQ(dialog_->Execute(), 2);
    EXPECT_EQ(Messages, QStringList({"There is no news for you at the moment."}));
    EXPECT_EQ(MessageIcons, QList<int>{kIconApplication});
    EXPECT_FALSE(dialog_->IsVisible());
}

TEST_F(TocDialog, WithShowEmptyAnEmptyListStillShows) {
    dialog_->SetOptShowEmpty(true);
    // The value given to Close comes back as the result of Execute. Had the message been shown
    // instead of the window, the result and the message check would both fail.
    dialog_testing::WhenModal(dialog_.get(), [&] { dialog_->Close(1); });
    EXPECT_EQ(dialog_->Execute(), 1);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(TocDialog, NoRequestWhileTheWindowShows) {
    AddSampleEntry(dialog_->Entries(), {"tip", "", 1, "", {}, {kHide}});
    // Starting at -1 makes the test fail if the modal step does not run at all, since the expected
    // count is 0.
    int wrappers = -1;
    dialog_testing::WhenModal(dialog_.get(), [&] {
        dialog_->DownloadToc(nullptr, nullptr, QString());
        // The count is taken while the window is still up, right after the refused DownloadToc, so
        // nothing done after closing can change it.
        wrappers = engine_->WrapperCount();
        dialog_->Close(1);
    });
    dialog_->Execute();
    EXPECT_EQ(wrappers, 0);
}

} // namespace

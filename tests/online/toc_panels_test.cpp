// The news panels as a user meets them: groups with titles (or one untitled group), one
// panel per entry with its parts in place, actions that open, download or reach the
// dialog, and "hide", which takes the panel away once the click is over and keeps the entry
// away on the next fill.
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "core/actions/hit_item.h"
#include "host/owned.h"
#include "online/panels/toc_panels.h"
#include "online/toc_items.h"
#include "tests/appframe/ui_harness.h"
#include "tests/online/recording_engine.h"
#include "tests/online/toc_samples.h"
#include "tests/support/event_loop.h"
#include "tests/support/qt_printers.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_online::AddSampleEntry;
using testing_online::AddSampleGroup;
using testing_online::SampleAction;
using testing_online::SampleEntry;
using testing_online::SampleRtf;
using testing_support::PumpUntil;

namespace {

// Names are copied as the events arrive, so the lists stay readable after a panel has gone. The
// hide event passes a plain host::Object, which here is the entry itself, hence the cast.
struct Recorder {
    QStringList hidden, actions;
    void Hidden(host::Object*, host::Object* item) {
        hidden << static_cast<TXTocItem*>(item)->GetName();
    }
    void Action(host::Object*, TXTocItem* entry, TXTocActionItem* action) {
        actions << entry->GetName() + "/" + action->Name();
    }
};

class TocPanels : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        entries_.reset(host::Construct<TXTocCollection>());
        groups_.reset(host::Construct<TXTocGroupCollection>());
        box_.reset(host::Construct<TXINetTocPanelsBox>(nullptr, nullptr));
        box_->resize(488, 350);
        box_->show();
        // Lets the panels take the whole viewport width, which the geometry test relies on.
        Groups()->SetFullWidth(true);
        // The launcher is shared by the whole process. Starting a program is refused here, while
        // opening a target is recorded and reported as done, so a clicked link leaves the test
        // without opening a browser.
        XCore::SetHitLauncher(
            XCore::TXHitLauncher{[](const QString&, const QStringList&) { return false; },
                                 [this](const QString& target) {
                                     opened_ << target;
                                     return true;
                                 }});
    }
    // The launcher is emptied first because its lambda captures this fixture. The box goes next,
    // while the entries its panels refer to still exist; the two collections are released later
    // with the fixture's members.
    void TearDown() override {
        XCore::SetHitLauncher({});
        box_.reset();
        UiTest::TearDown();
    }

    TXINetTocPanels* Groups() const { return box_->Groups(); }
    // May be called again on a filled box: the panels are then built anew from the same
    // collections, so pointers to earlier panels must be fetched again through PanelOf.
    void Fill(bool showGroups) {
        Groups()->FillTocPanels(entries_.get(), groups_.get(), showGroups,
                                TXItemHideEvent(&recorder_, &Recorder::Hidden),
                                TXTocActionEvent(&recorder_, &Recorder::Action));
    }
    // Reads the widgets, not the collection, so it tells what the user would see. One line stands
    // for one group, such as "News: a", and an untitled group gives a line like ": a b c".
    QStringList Shown() const {
        QStringList lines;
        for (int g = 0; g < Groups()->GroupCount(); ++g) {
            TXIPanelList* group = Groups()->Groups(g);
            QStringList names;
            for (int i = 0; i < group->Count(); ++i)
                names << static_cast<TXITocPanel*>(group->Items(i))->Entry()->GetName();
            lines << group->GroupPanel()->TitleBar()->Caption() + ": " + names.join(' ');
        }
        return lines;
    }
    // Gives null when no shown panel belongs to the entry, for instance because the entry is
    // hidden or its group is unknown.
    TXITocPanel* PanelOf(const QString& name) const {
        for (int g = 0; g < Groups()->GroupCount(); ++g)
            for (int i = 0; i < Groups()->Groups(g)->Count(); ++i) {
                auto* panel = static_cast<TXITocPanel*>(Groups()->Groups(g)->Items(i));
                if (panel->Entry()->GetName() == name)
                    return panel;
            }
        return nullptr;
    }

    Owned<TXTocCollection> entries_;
    Owned<TXTocGroupCollection> groups_;
    Owned<TXINetTocPanelsBox> box_;
    Recorder recorder_;
    QStringList opened_;
};

const SampleAction kHide{"hide", XCore::xhtNone, 0, "Do not show this again", ""};
// A web action ends in the launcher set up by the fixture, so its address is found in opened_.
const SampleAction kMore{"more", XCore::xhtWeb, 0, "Read more", "https://www.a.test/more"};

TEST_F(TocPanels, GroupsGetTitledPanelsAndWithoutGroupsOneUntitledGroupHoldsAll) {
    AddSampleGroup(entries_.get(), "news", "News", 2);
    AddSampleGroup(entries_.get(), "tips", "Tips", 1);
    AddSampleEntry(entries_.get(), {"a", "news", 5, "", {}, {kMore}});
    AddSampleEntry(entries_.get(), {"b", "tips", 4, "", {}, {kMore}});
    // No group is called "lost", so this entry is absent from the grouped fill and appears in the
    // ungrouped one.
    AddSampleEntry(entries_.get(), {"c", "lost", 3, "", {}, {kMore}});
    Fill(true);
    EXPECT_EQ(Shown(), QStringList({"News: a", "Tips: b"}));
    for (int g = 0; g < Groups()->GroupCount(); ++g) {
        TXCustomGroupPanel* group = Groups()->Groups(g)->GroupPanel();
        EXPECT_TRUE(group->InheritsFrom(TXIGroupPanel::StaticClass()));
        EXPECT_FALSE(group->ShowCheckBox());
        EXPECT_GT(group->TitleBar()->height(), 0);
    }
    // The second fill works on entries whose group rows were already turned into groups by the
    // first, so just a, b and c remain, in date order 5, 4, 3.
    Fill(false);
    EXPECT_EQ(Shown(), QStringList({": a b c"}));
    TXCustomGroupPanel* single = Groups()->Groups(0)->GroupPanel();
    EXPECT_TRUE(single->InheritsFrom(TXISingleGroupPanel::StaticClass()));
    // The untitled group still has a title bar object, with height 0; that is why its first panel
    // starts at y 0.
    EXPECT_EQ(single->TitleBar()->height(), 0);
    EXPECT_EQ(Groups()->Groups(0)->Items(0)->y(), 0);
}

TEST_F(TocPanels, PanelsStackAtTheBoxWidthWithTheirPartsInPlace) {
    // The date 3 puts this panel above "full" with date 2, and the positions below depend on that
    // order.
    AddSampleEntry(entries_.get(), {"plain", "", 3, "", {}, {kMore, kHide}});
    AddSampleEntry(entries_.get(),
                   {"full", "", 2, SampleRtf("New", "A new version."), {100, 75}, {kMore}});
    Fill(false);
    TXITocPanel* plain = PanelOf("plain");
    TXITocPanel* full = PanelOf("full");
    ASSERT_TRUE(plain && full);
    // The width comes from the viewport and not from the 488 given to resize, because a frame or a
    // scroll bar can take part of it.
    const int width = box_->viewport()->width();
    EXPECT_EQ(plain->geometry(), QRect(0, 0, width, plain->height()));
    EXPECT_EQ(full->y(), plain->height());
    EXPECT_EQ(full->width(), width);
    EXPECT_EQ(plain->Picture(), nullptr);
    EXPECT_FALSE(plain->TextImage()->isVisible());
    ASSERT_EQ(plain->ActionControls().size(), 2);
    EXPECT_EQ(plain->ActionControls()[0]->pos(), QPoint(10, 10));
    EXPECT_EQ(plain->ActionControls()[1]->x(), 10);
    ASSERT_NE(full->Picture(), nullptr);
    EXPECT_EQ(full->Picture()->geometry(), QRect(10, 10, 100, 75));
    // The text begins at 120: a margin of 10, the picture's 100 and a gap of 10. It ends 12 before
    // the right edge, so a viewport 488 wide would leave it 488 - 120 - 12 = 356.
    EXPECT_EQ(full->TextImage()->geometry().topLeft(), QPoint(120, 10));
    EXPECT_EQ(full->TextImage()->width(), width - 120 - 12);
    EXPECT_GT(full->TextImage()->height(), 0);
    // The picture with its margins sets the least height, 10 + 75 + 10 = 95; a longer text may
    // make the panel higher.
    EXPECT_GE(full->height(), 10 + 75 + 10);
}

TEST_F(TocPanels, HideTakesThePanelAwayOnlyAfterTheClickAndARefillLeavesItOut) {
    AddSampleEntry(entries_.get(), {"first", "", 3, "", {}, {kHide}});
    AddSampleEntry(entries_.get(), {"second", "", 2, "", {}, {kMore}});
    // Grouping has to be on, since the ungrouped list would show the hidden entry again after the
    // refill. The entries have no group name, so they share one group with an empty caption.
    Fill(true);
    TXITocPanel* first = PanelOf("first");
    ASSERT_NE(first, nullptr);
    // A QPointer turns null when its object is destroyed, so it can tell whether the panel still
    // exists without touching freed memory.
    QPointer<TXITocPanel> watch(first);
    auto* link = static_cast<TXLinkLabel*>(first->ActionControls()[0]);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    // Still there while the click is handled; its entry is hidden already.
    EXPECT_TRUE(watch);
    EXPECT_TRUE(entries_->IsHidden("first"));
    EXPECT_EQ(recorder_.actions, QStringList({"first/hide"}));
    // The removal waits for the event loop: deleting the panel during the click would destroy the
    // link label whose handler is still running. The hide event is checked after this wait.
    ASSERT_TRUE(PumpUntil([&] { return !watch; }));
    EXPECT_EQ(recorder_.hidden, QStringList({"first"}));
    EXPECT_EQ(Shown(), QStringList({": second"}));
    // The panels after it move up into its place.
    EXPECT_EQ(PanelOf("second")->y(), Groups()->Groups(0)->GroupPanel()->TitleBar()->height());
    Fill(true);
    EXPECT_EQ(Shown(), QStringList({": second"}));
}

TEST_F(TocPanels, ActionsOpenDownloadOrReachTheDialog) {
    // The engine lives in the test body and is destroyed before TearDown releases the box. The
    // panels hold its bare pointer, so the last line of the test takes it away from them.
    Owned<testing_online::TXRecordingNetEngine> engine(
        host::Construct<testing_online::TXRecordingNetEngine>());
    Groups()->SetEngine(engine.get());
    const SampleAction download{"get", XCore::xhtDownload, 0, "Download",
                                "<url>https://www.a.test/t.pdf</url><file>t.pdf</file>"};
    const SampleAction tick{"agree", XCore::xhtNone, 1, "Tell me about updates", ""};
    // The last value names the action that a click on the picture runs, here "more".
    AddSampleEntry(entries_.get(), {"entry", "", 1, "", {80, 60}, {kMore, download, tick}, "more"});
    Fill(false);
    TXITocPanel* panel = PanelOf("entry");
    ASSERT_NE(panel, nullptr);
    const QList<QWidget*> controls = panel->ActionControls();
    ASSERT_EQ(controls.size(), 3);
    panel->ControlClicked(controls[0]);
    panel->ControlClicked(controls[1]);
    // Control type 1 makes the third control a check box, and it starts out checked. The click
    // near its left edge, at half its height, clears it.
    auto* box = static_cast<TXCheckBox*>(controls[2]);
    EXPECT_TRUE(box->Checked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    // The picture runs the same action as the first link, which is why opened_ holds the same
    // address twice.
    QTest::mouseClick(panel->Picture(), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList({"https://www.a.test/more", "https://www.a.test/more"}));
    // The download goes to the engine with address and file taken from the two tags, and it is
    // reported to the recorder as well. The web link appears in opened_ alone.
    ASSERT_EQ(engine->Calls.size(), 1);
    EXPECT_EQ(engine->Calls[0].url, "https://www.a.test/t.pdf");
    EXPECT_EQ(engine->Calls[0].file, "t.pdf");
    // Neither the link nor the download was the dialog's to handle; the check box was.
    EXPECT_EQ(recorder_.actions, QStringList({"entry/get", "entry/agree"}));
    // The click must reach the action item too, not just the widget: the item is the third one
    // added, index 2.
    EXPECT_FALSE(entries_->Items(0)->Actions()->Items(2)->Checked());
    Groups()->SetEngine(nullptr);
}

} // namespace

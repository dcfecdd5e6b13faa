// Frames: the engine they bind to, the visibility protocol and the docking order.
#include "appframe/forms/custom_frame.h"
#include "core/app/core_app.h"
#include "core/engine/engine.h"
#include "host/owned.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace XLoom;

// Records what a frame does in two separate logs and checks them against each other. Overridden
// hooks append a short word to the frame's own journal, while a listener on the frame's observable
// collects the class names of the aspects it hears. Construction already writes to the journal, so
// tests of later behaviour clear it after their setup and compare only what the call under test
// adds.
class JournalFrame : public TXCustomFrame {
    X_OBJECT(JournalFrame, TXCustomFrame)
public:
    QStringList journal;
    explicit JournalFrame(host::Component* owner = nullptr) : TXCustomFrame(owner) {}
    JournalFrame(host::Component* owner, XCore::IXEngine* engine) : TXCustomFrame(owner, engine) {}
    XCore::IXEngine* Engine() const { return ControlSkin()->Engine(); }

protected:
    void InitializeFrame() override { journal << "frame"; }
    void DoShow() override { journal << "show"; }
    void DoHide() override { journal << "hide"; }
    void InitializeLg() override { journal << "lg"; }
};
X_DEFINE_CLASS(JournalFrame)

struct Heard {
    QStringList names;
    void On(XCore::IXNotification* n) { names << n->GetAspect()->ClassName(); }
};

using FramePtr = std::unique_ptr<JournalFrame, void (*)(JournalFrame*)>;
// The deleter calls Free instead of delete, so the frame is released through the host object's own
// call, matching host::Construct.
FramePtr MakeFrame(host::Component* owner = nullptr) {
    return FramePtr(host::Construct<JournalFrame>(owner), [](JournalFrame* f) { f->Free(); });
}

TEST(CustomFrame, ConstructionRunsTheFrameHookThenTheLanguage) {
    FramePtr frame = MakeFrame();
    EXPECT_EQ(frame->journal, QStringList({"frame", "lg"}));
}

TEST(CustomFrame, BindsToTheOwnersEngineElseTheApplications) {
    FramePtr plain = MakeFrame();
    XCore::TXKWCoreApp* app = XCore::KWCoreApp();
    // The expected engine is null when no application object exists, so the test holds with or
    // without one.
    EXPECT_EQ(plain->Engine(), app ? static_cast<XCore::IXEngine*>(app->Engine()) : nullptr);
    host::Owned<XCore::TXEngine> engine(host::Construct<XCore::TXEngine>());
    // The engine is declared before this frame, so it is destroyed after it and the frame never
    // outlives the engine it is bound to.
    FramePtr given(host::Construct<JournalFrame>(nullptr, engine.get()),
                   [](JournalFrame* f) { f->Free(); });
    EXPECT_EQ(given->Engine(), engine.get());
}

struct VisibleRow {
    const char* name;
    bool shown;  // the frame is showing before the change
    bool hidden; // the frame is hidden before the change
    bool value;
    const char* hooks;
    const char* heard;
};

class FrameVisibility : public ::testing::TestWithParam<VisibleRow> {};

TEST_P(FrameVisibility, ReportsOnlyRealChanges) {
    const VisibleRow& row = GetParam();
    Heard heard; // outlives the frame, which reports its destruction to it
    QWidget window;
    FramePtr frame = MakeFrame();
    frame->SetParent(&window);
    if (row.shown)
        window.show();
    // The qualified call goes straight to the widget and bypasses SetVisible, which is the call
    // under test. Whatever it writes to the journal is cleared on the next line.
    frame->QWidget::setVisible(!row.hidden);
    frame->journal.clear();
    frame->GetObservable()->AddObserverForAll(XCore::TXNotifyEvent(&heard, &Heard::On));
    frame->SetVisible(row.value);
    EXPECT_EQ(frame->journal.join(' ').toStdString(), row.hooks);
    EXPECT_EQ(heard.names.join(' ').toStdString(), row.heard);
    EXPECT_EQ(frame->GetVisible(), row.value);
}

// In HideNeverShown the window was never shown, so the frame is not on screen although its own
// flag is not hidden. Setting it to false then runs no hook and reports nothing, yet GetVisible
// must still return false afterwards.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrameVisibility,
    ::testing::Values(VisibleRow{"HideShowing", true, false, false, "hide", "TXHiddenAspect"},
                      VisibleRow{"ShowHidden", true, true, true, "show", "TXShownAspect"},
                      VisibleRow{"HideNeverShown", false, false, false, "", ""},
                      VisibleRow{"HideHidden", true, true, false, "", ""},
                      VisibleRow{"ShowVisible", true, false, true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomFrame, DockingAVisibleFrameRunsTheLanguageThenShow) {
    QWidget first, host;
    FramePtr frame = MakeFrame();
    frame->SetParent(&first);
    frame->QWidget::setVisible(true);
    frame->journal.clear();
    frame->Dock(&host, alClient);
    // No "hide" appears, although the frame leaves one parent for another.
    EXPECT_EQ(frame->journal, QStringList({"lg", "show"}));
    EXPECT_EQ(frame->parentWidget(), &host);
    EXPECT_EQ(frame->Align(), alClient);
    EXPECT_TRUE(frame->GetVisible());
}

TEST(CustomFrame, DockingAHiddenFrameShowsItOnce) {
    Heard heard; // outlives the frame, which reports its destruction to it
    QWidget host;
    FramePtr frame = MakeFrame();
    frame->SetVisible(false);
    frame->journal.clear();
    frame->GetObservable()->AddObserverForAll(XCore::TXNotifyEvent(&heard, &Heard::On));
    frame->Dock(&host, alNone);
    EXPECT_EQ(frame->journal, QStringList({"lg", "show"}));
    EXPECT_EQ(heard.names, QStringList({"TXShownAspect"}));
}

TEST(CustomFrame, DestructionIsReported) {
    FramePtr frame = MakeFrame();
    Heard heard;
    frame->GetObservable()->AddObserverForAll(XCore::TXNotifyEvent(&heard, &Heard::On));
    // Freed by hand while the listener, declared after the frame, is still alive to hear it.
    frame.reset();
    EXPECT_EQ(heard.names, QStringList({"TXDestroyingAspect"}));
}

} // namespace

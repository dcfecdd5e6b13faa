// The skins engine: selecting and finding skins, the control skin of controls and forms, and
// the style layer underneath.
#include "appframe/controls/graphic_control.h"
#include "appframe/skin/control_skin.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/form_metrics.h"
#include "appframe/window/message_event.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

using namespace XLoom;
using ui_testing::SkinnedTestForm;

namespace {

// Counts the skin notifications a subscriber receives.
struct SkinSpy {
    int count = 0;
    host::Object* lastSender = nullptr;
    void Notify(XCore::IXNotification* n) {
        // Notifications without the skin aspect are ignored, so the count covers skin changes
        // alone.
        if (XCore::AspectOf<TXSkinChangedAspect>(n)) {
            ++count;
            lastSender = n->GetSender();
        }
    }
    // Each call builds a new callback from the same object and method. Unsubscribing with a second
    // one relies on callbacks being matched by those two, not by identity.
    XCore::TXNotifyEvent Callback() { return XCore::TXNotifyEvent(this, &SkinSpy::Notify); }
};

// Counts the numbered messages a widget receives.
class MessageCounter : public QObject {
public:
    explicit MessageCounter(uint32_t msg) : msg_(msg) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The type is tested first, because the cast to TXMessageEvent is valid only for events of
        // that type.
        if (event->type() == TXMessageEvent::EventType() &&
            static_cast<TXMessageEvent*>(event)->Msg == msg_)
            ++count;
        // Returning false passes the event on, so the watched widget still handles what is counted
        // here.
        return false;
    }

private:
    uint32_t msg_;
};

class SkinsEngine : public ui_testing::UiTest {};

// A selection sequence and what it leaves behind.
struct SelectCase {
    const char* name;
    QStringList selections;
    QString currentStyle; // StyleName of the current skin afterwards
    bool lastResult;
    int skinCount;  // skins that can be found by name
    int errorCount; // style errors reported (never a dialog)
};

class SelectSkinTable : public ui_testing::UiTest,
                        public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectSkinTable, LeavesTheCurrentSkinAndTheSkinList) {
    const SelectCase& c = GetParam();
    // Only the outcome of the last selection is kept. Earlier ones in a sequence just prepare the
    // state.
    bool result = false;
    for (const QString& name : c.selections)
        result = SelectSkin(name);
    TXKWSkinEngine* engine = SkinEngine();
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(engine->CurrentSkin()->StyleName(), c.currentStyle);
    EXPECT_EQ(engine->Skins().Count(), c.skinCount);
    EXPECT_EQ(StyleErrors.size(), c.errorCount);
    // After a failed last selection the active style is compared with itself, so those rows set no
    // expectation for it. What they pin down is the current skin, the skin count and the error
    // count.
    EXPECT_EQ(StyleRegistry().ActiveStyle()->Name(),
              c.lastResult ? c.selections.last() : StyleRegistry().ActiveStyle()->Name());
}

const QString kProject = ProjectStyleName();

// The default skin accounts for the count of 1. Selecting the project style adds a second skin,
// and selecting it again or going back to Windows leaves the count at 2. A name that is not found
// adds no skin but reports one error.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectSkinTable,
    ::testing::Values(
        SelectCase{"WindowsKeepsTheDefault", {"Windows"}, "Windows", true, 1, 0},
        SelectCase{"ProjectStyleMakesItsSkin", {kProject}, kProject, true, 2, 0},
        SelectCase{"SameStyleTwiceMakesOneSkin", {kProject, kProject}, kProject, true, 2, 0},
        SelectCase{"BackToWindows", {kProject, "Windows"}, "Windows", true, 2, 0},
        SelectCase{"UnknownKeepsTheCurrentSkin", {kProject, "Nope"}, kProject, false, 2, 1},
        SelectCase{"NameComparedExactly", {"windows"}, "Windows", false, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinsEngine, SecondSelectionFindsTheSkinByItsStyleName) {
    ASSERT_TRUE(SelectSkin(kProject));
    // The pointer is kept to show that the later selection finds this same skin again instead of
    // making another for the style.
    TXStyleSkin* first = SkinEngine()->CurrentSkin();
    SelectSkin("Windows");
    EXPECT_EQ(SkinEngine()->CurrentSkin(), SkinEngine()->DefaultSkin());
    ASSERT_TRUE(SelectSkin(kProject));
    EXPECT_EQ(SkinEngine()->CurrentSkin(), first);
    EXPECT_EQ(first->Services(), StyleRegistry().Find(kProject));
    EXPECT_FALSE(first->Services()->IsSystemStyle());
    // The application took the style and its palette.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              ProjectStylePalette().color(QPalette::Window));
}

TEST_F(SkinsEngine, FindSkinFallsBackToTheCurrentSkin) {
    ASSERT_TRUE(SelectSkin(kProject));
    TXKWSkinEngine* engine = SkinEngine();
    // The rows are built with the project skin selected, so the current and the default skin
    // differ and a wrong fallback would be noticed.
    const struct {
        const char* name;
        TXSkin* expected;
    } rows[] = {
        {"", engine->CurrentSkin()},
        {"Windows", engine->DefaultSkin()},
        {"Unknown", engine->CurrentSkin()},
        {"windows", engine->CurrentSkin()}, // exact comparison
    };
    for (const auto& row : rows)
        EXPECT_EQ(FindSkin(row.name), row.expected) << row.name;
}

TEST_F(SkinsEngine, ChangingASkinResolvesItAndTellsItsObservers) {
    TXStyleSkin* skin = SkinEngine()->DefaultSkin();
    SkinSpy spy;
    skin->Observable()->AddObserverForAll(spy.Callback());
    skin->SetStyleName(kProject);
    EXPECT_EQ(skin->Services()->Name(), kProject);
    // This also counts as a change: the observer hears of it, which makes two notifications in
    // all.
    skin->SetStyleName("Unknown"); // an unknown style resolves to the active one
    EXPECT_EQ(skin->Services(), StyleRegistry().ActiveStyle());
    EXPECT_EQ(spy.count, 2);
    EXPECT_EQ(spy.lastSender, skin);
    // The spy is a local while the default skin belongs to the engine, so the subscription ends
    // first. Putting the name back to Windows afterwards is then no longer counted.
    skin->Observable()->RemoveCallback(spy.Callback());
    skin->SetStyleName("Windows");
}

TEST_F(SkinsEngine, ControlSkinTakesTheSkinCurrentWhenMadeAndFallsBackByName) {
    QWidget control;
    host::Owned<TXControlSkin> early(host::Construct<TXControlSkin>(&control));
    // No name has been set yet, so the control has the skin that was current when its control skin
    // was made.
    EXPECT_EQ(early->Skin(), SkinEngine()->DefaultSkin());
    ASSERT_TRUE(SelectSkin(kProject));
    EXPECT_EQ(early->Skin(), SkinEngine()->DefaultSkin()); // it keeps what it took
    // Setting a name, even an unknown one, looks the skin up afresh. The fallback is the skin
    // current now, the project's, and no longer the one taken at the start.
    early->SetSkinName("Unknown");
    EXPECT_EQ(early->Skin(), SkinEngine()->CurrentSkin());
    early->SetSkinName("Windows");
    EXPECT_EQ(early->Skin(), SkinEngine()->DefaultSkin());
    EXPECT_TRUE(early->Services()->IsSystemStyle());
}

TEST_F(SkinsEngine, ControlSkinOutlivingTheEngineHoldsNoSkin) {
    QWidget control;
    host::Owned<TXControlSkin> skin(host::Construct<TXControlSkin>(&control));
    // The engine goes down while the control skin is still alive. It must then hold no skin rather
    // than a stale pointer, and its services fall back to the system style.
    XCore::RunShutdownSteps(SkinStartupSteps());
    EXPECT_EQ(skin->Skin(), nullptr);
    EXPECT_TRUE(skin->Services()->IsSystemStyle());
    // Starts the engine again, so that whatever runs after this point finds it in place.
    XCore::RunStartupSteps(SkinStartupSteps());
}

TEST_F(SkinsEngine, SkinNameOnAFormRestylesItAndItsChildren) {
    ASSERT_TRUE(SelectSkin(kProject));
    SkinnedTestForm form;
    auto* label = new QLabel("text", &form);
    host::Owned<TXGraphicControl> own(host::Construct<TXGraphicControl>(nullptr, &form));
    own->Skin()->SetSkinName("Windows"); // a control that follows a skin of its own
    // The message counter and the spy are attached only after the child control got its skin, so
    // that change is not in the counts below.
    MessageCounter styleMessages(kFormStyleChangedMessage);
    form.installEventFilter(&styleMessages);
    SkinSpy spy;
    form.ControlSkin()->AddObserverForAll(spy.Callback());

    TXStyleServices* project = StyleRegistry().Find(kProject);
    TXStyleServices* system = StyleRegistry().SystemStyle();
    // An empty name means the current skin. It still sends one notification and one style message.
    form.ControlSkin()->SetSkinName(""); // the current skin: the project's
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(styleMessages.count, 1);
    EXPECT_EQ(form.style(), project->Style());
    EXPECT_EQ(label->style(), project->Style());
    // The plain label follows the form, but this control keeps the system style because it was
    // given a skin name of its own.
    EXPECT_EQ(own->style(), system->Style());
    EXPECT_TRUE(form.Frame()->IsPainted());

    form.ControlSkin()->SetSkinName("Windows");
    EXPECT_EQ(spy.count, 2);
    EXPECT_EQ(styleMessages.count, 2);
    EXPECT_EQ(label->style(), system->Style());
    EXPECT_EQ(label->palette().color(QPalette::Window), system->Palette().color(QPalette::Window));
    // The frame is painted under the project's style and left alone under the system style, so it
    // has to switch along with the skin.
    EXPECT_FALSE(form.Frame()->IsPainted());
    form.removeEventFilter(&styleMessages);
}

TEST_F(SkinsEngine, SkinNameOnAControlOnlyTellsAndRepaints) {
    ASSERT_TRUE(SelectSkin(kProject));
    QWidget parent;
    host::Owned<TXGraphicControl> control(host::Construct<TXGraphicControl>(nullptr, &parent));
    MessageCounter styleMessages(kFormStyleChangedMessage);
    // One counter watches both the control and its parent, so a count of zero rules out the form's
    // style message for either.
    control->installEventFilter(&styleMessages);
    parent.installEventFilter(&styleMessages);
    SkinSpy spy;
    control->AddObserverForAll(spy.Callback()); // through the control's own observable
    control->Skin()->SetSkinName("Windows");
    EXPECT_EQ(spy.count, 1);
    // The sender is the control itself, not the control skin object on which the name was set.
    EXPECT_EQ(spy.lastSender, control.get());
    EXPECT_EQ(styleMessages.count, 0);
    EXPECT_EQ(control->style(), StyleRegistry().SystemStyle()->Style());
    control->removeEventFilter(&styleMessages);
    parent.removeEventFilter(&styleMessages);
}

TEST_F(SkinsEngine, StyleServicesResolveSystemColoursInTheirOwnPalette) {
    TXStyleServices* project = StyleRegistry().Find(kProject);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->SystemColor(clBtnFace), ProjectStylePalette().color(QPalette::Button));
    EXPECT_EQ(project->SystemColor(clHotLight), ProjectStylePalette().color(QPalette::Link));
    // A plain colour value has red in its lowest byte and blue in the third, so 0x00CC6600 reads
    // as red 0x00, green 0x66 and blue 0xCC.
    EXPECT_EQ(project->SystemColor(0x00CC6600), QColor(0x00, 0x66, 0xCC));
    EXPECT_TRUE(StyleRegistry().SystemStyle()->IsSystemStyle());
    // Only a style that is not the system's takes part in message handling, as the two checks on
    // HandlesMessages show.
    EXPECT_FALSE(StyleRegistry().SystemStyle()->HandlesMessages());
    EXPECT_TRUE(project->HandlesMessages());
}

} // namespace

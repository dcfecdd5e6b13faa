// The per-form skin scheme: the skin list, skin data lookups and their free notification,
// regions, the broadcast to a form's controls, colour data and the interface fonts.
#include "appframe/skin/form_skins.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/form_metrics.h"
#include "appframe/window/message_event.h"
#include "core/files/screen_metrics.h"
#include "core/streaming/form_text.h"
#include "host/property_info.h"
#include "tests/appframe/ui_harness.h"

#include <QDialog>

using namespace XLoom;

namespace {

// Shares only the TXSkinData base with OtherSkinData below and adds nothing to it, so a lookup can
// be tried against the exact class, a common ancestor and a sibling.
class FrameSkinData : public TXSkinData {
    X_OBJECT(FrameSkinData, TXSkinData)
public:
    explicit FrameSkinData(host::Component* owner = nullptr) : TXSkinData(owner) {}
};
X_DEFINE_CLASS(FrameSkinData)

class OtherSkinData : public TXSkinData {
    X_OBJECT(OtherSkinData, TXSkinData)
public:
    explicit OtherSkinData(host::Component* owner = nullptr) : TXSkinData(owner) {}
};
X_DEFINE_CLASS(OtherSkinData)

// Counts the calls of its hooks.
class CountingSkinComponent : public TXSkinComponent {
    X_OBJECT(CountingSkinComponent, TXSkinComponent)
public:
    explicit CountingSkinComponent(host::Component* owner = nullptr) : TXSkinComponent(owner) {}
    // Lets go of the data while the object is still a CountingSkinComponent. Once a base
    // destructor runs, virtual calls no longer reach the overrides here, so a later release could
    // not call this class's SkinDataChanged.
    ~CountingSkinComponent() override { SetSkinData(nullptr); }
    void SkinDataNameChanged() override { ++nameChanges; }
    void SkinDataChanged() override { ++dataChanges; }
    // Goes up on each call of the hook, whatever the new value is, so a test can tell one notice
    // from two.
    int nameChanges = 0;
    int dataChanges = 0;
};
X_DEFINE_CLASS(CountingSkinComponent)

// A form of the older family: a dialog that is a component and carries a skin.
class SchemeForm : public QDialog, public XCore::TXComponent, public IXFormSkinHolder {
    X_OBJECT(SchemeForm, XCore::TXComponent)
public:
    // Hands out the bare pointer that a test puts into skin. The form does not own it, and it
    // stays null in tests that never set it.
    XSkin::TXSkin* FormSkin() const override { return skin; }
    XSkin::TXSkin* skin = nullptr;
};
X_DEFINE_CLASS(SchemeForm)

// Counts the skin-scheme messages a widget receives.
class SchemeMessageChild : public QWidget {
public:
    using QWidget::QWidget;
    int received = 0;

protected:
    // The event type is compared before the cast, because Msg exists only in a TXMessageEvent and
    // reading it from another event would be undefined. The counted message still goes on to
    // QWidget::event, so the widget's normal handling is unchanged.
    bool event(QEvent* e) override {
        if (e->type() == TXMessageEvent::EventType() &&
            static_cast<TXMessageEvent*>(e)->Msg == kSkinSchemeChangedMessage)
            ++received;
        return QWidget::event(e);
    }
};

class FormSkins : public ui_testing::UiTest {};

// An empty or unknown style gives the default skin, not null. "Blue" finds the added skin while
// "blue" does not, so styles compare with case.
TEST_F(FormSkins, FindFormSkinFallsBackToTheDefaultSkin) {
    host::Owned<XSkin::TXSkin> blue(host::Construct<XSkin::TXSkin>(nullptr));
    blue->SetSkinStyle("Blue");
    SkinList()->Add(blue.get());
    EXPECT_EQ(DefaultFormSkin()->Name(), "xAppSkin");
    // The expected values are pointers: the lookup has to return the very object in the list, not
    // an equal one.
    const struct {
        const char* style;
        XSkin::TXSkin* expected;
    } rows[] = {{"", DefaultFormSkin()},
                {"Unknown", DefaultFormSkin()},
                {"Blue", blue.get()},
                {"blue", DefaultFormSkin()}};
    for (const auto& row : rows)
        EXPECT_EQ(FindFormSkin(row.style), row.expected) << row.style;
}

// Both conditions must hold at once. "Form" with OtherSkinData has a known name and fails on the
// class; "form" with FrameSkinData has the right class and fails on the name.
TEST_F(FormSkins, FindSkinDataMatchesNameExactlyAndClassWithDescendants) {
    XSkin::TXSkin* skin = DefaultFormSkin();
    host::Owned<FrameSkinData> form(host::Construct<FrameSkinData>(nullptr));
    form->SetName("Form");
    host::Owned<OtherSkinData> other(host::Construct<OtherSkinData>(nullptr));
    other->SetName("Other");
    // Both data sit in one skin, so a lookup by the common base TXSkinData has two candidates and
    // only the name decides between them.
    skin->SkinDatas().Add(form.get());
    skin->SkinDatas().Add(other.get());
    const struct {
        const char* name;
        const host::MetaClass& cls;
        TXSkinData* expected;
    } rows[] = {
        {"Form", FrameSkinData::StaticClass(), form.get()},
        {"Form", TXSkinData::StaticClass(), form.get()}, // a descendant matches
        {"Form", OtherSkinData::StaticClass(), nullptr}, // an unrelated class does not
        {"form", FrameSkinData::StaticClass(), nullptr}, // names compare exactly
        {"Other", TXSkinData::StaticClass(), other.get()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(skin->FindSkinData(row.name, row.cls), row.expected) << row.name;

    // Through a form that carries the skin, and through a component it owns.
    host::Owned<SchemeForm> scheme(host::Construct<SchemeForm>());
    scheme->skin = skin;
    // The component gets no skin of its own and reaches the data through its owner, the form.
    // Locals are destroyed in reverse order, so it goes before the form that owns it.
    host::Owned<CountingSkinComponent> component(
        host::Construct<CountingSkinComponent>(scheme.get()));
    EXPECT_EQ(FindFormSkinData(scheme.get(), "Form", TXSkinData::StaticClass()), form.get());
    EXPECT_EQ(component->FindSkinData("Other", TXSkinData::StaticClass()), other.get());
    // A dialog that is no IXFormSkinHolder gets null. There is no fallback to the default skin
    // here, although that skin does hold a "Form" at this moment.
    QDialog plain;
    EXPECT_EQ(FindFormSkinData(&plain, "Form", TXSkinData::StaticClass()), nullptr);
}

// The counter traces the life of the link: 1 after the data is set, 2 after the data is freed. The
// second notice comes without a call on the component.
TEST_F(FormSkins, FreedSkinDataLeavesTheComponentWithoutItAndTellsItOnce) {
    host::Owned<CountingSkinComponent> component(host::Construct<CountingSkinComponent>(nullptr));
    // A bare pointer, since the test frees the data itself further down; an owning holder would
    // free it a second time.
    auto* data = host::Construct<FrameSkinData>(nullptr);
    component->SetSkinData(data);
    EXPECT_EQ(component->dataChanges, 1);
    data->Free();
    EXPECT_EQ(component->SkinData(), nullptr);
    EXPECT_EQ(component->dataChanges, 2);

    // A name set twice to the same value is one change.
    component->SetSkinDataName("Form");
    // The name goes from empty to "Form" in the first call, which counts 1. The second call finds
    // the same value and must not run the hook again.
    component->SetSkinDataName("Form");
    EXPECT_EQ(component->nameChanges, 1);
}

// SkinData is written as the name of its component and read back by that name among the
// components of the owners (here the form that owns both); a name of no skin data leaves it
// as it was.
TEST_F(FormSkins, SkinDataIsStreamedByItsName) {
    host::Owned<XCore::TXComponent> form(host::Construct<XCore::TXComponent>());
    // The form is the owner of the data and of the part below, so both stay bare pointers and
    // neither is freed by hand.
    auto* data = host::Construct<FrameSkinData>(form.get());
    data->SetName("FrameData");
    auto* part = host::Construct<CountingSkinComponent>(form.get());
    part->SetName("Part");
    part->SetSkinData(data);
    const QByteArray text = XCore::WriteFormText(part, "Part");
    EXPECT_TRUE(text.contains("SkinData = FrameData")) << text.constData();
    // Cleared before reading, because otherwise the check after it would pass on the old pointer
    // even if the reader had set nothing.
    part->SetSkinData(nullptr);
    XCore::ReadFormText(text, part);
    EXPECT_EQ(part->SkinData(), data);

    // An assertion rather than an expectation, as the pointer is used in the lines below.
    const host::PropertyInfo* property = part->ClassType().FindProperty("SkinData");
    ASSERT_NE(property, nullptr);
    EXPECT_FALSE(property->SetText(*part, "Missing"));
    // "Part" does exist among the form's components, but it is the CountingSkinComponent itself,
    // so finding the name is not enough: the class must fit too.
    EXPECT_FALSE(property->SetText(*part, "Part")); // not a skin data
    EXPECT_EQ(part->SkinData(), data);
    // Empty text is not treated like an unknown name: it is accepted and clears the reference,
    // while "Missing" above was refused and left the data in place.
    EXPECT_TRUE(property->SetText(*part, ""));
    EXPECT_EQ(part->SkinData(), nullptr);
}

// Two components watch the same data. One is freed first and must drop out of the watchers; the
// other shows that the notice is still sent to those that remain.
TEST_F(FormSkins, ComponentFreedBeforeItsSkinDataLeavesNoWatch) {
    host::Owned<FrameSkinData> data(host::Construct<FrameSkinData>(nullptr));
    host::Owned<CountingSkinComponent> kept(host::Construct<CountingSkinComponent>(nullptr));
    kept->SetSkinData(data.get());
    // Bare, because it has to be freed before the data, at a point the test chooses.
    auto* component = host::Construct<CountingSkinComponent>(nullptr);
    component->SetSkinData(data.get());
    component->Free();
    data.reset(); // would reach the freed component if it were still watched
    // The component still watching heard of the end of its data.
    EXPECT_EQ(kept->SkinData(), nullptr);
    // One change from setting the data and one from its end, so the early end of the other
    // component added none.
    EXPECT_EQ(kept->dataChanges, 2);
}

// GetRegion at two resolutions: the corners lose the pixels outside the ellipse.
struct RegionCase {
    const char* name;
    int dpi;
    // Grows with the resolution: 1 pixel at 96 dpi, 3 at 120 dpi.
    int cutPerCorner; // pixels cut from each corner
};

class RegionTable : public ui_testing::UiTest, public ::testing::WithParamInterface<RegionCase> {};

// The rectangles of a QRegion do not overlap, so the sum of their areas is the number of pixels
// covered. An empty region gives 0.
int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region)
        area += r.width() * r.height();
    return area;
}

TEST_P(RegionTable, RoundedRegionCoversTheBoundsOnePixelFurther) {
    // Must come before GetRegion is called, since the number of cut pixels expected below depends
    // on this resolution.
    XCore::SetScreenResolution(GetParam().dpi, GetParam().dpi);
    QWidget parent;
    QWidget control(&parent);
    control.setGeometry(10, 20, 40, 30);
    host::Owned<TXSkinData> data(host::Construct<TXSkinData>(nullptr));
    // Without rounding there is no region at all, which differs from a region that covers the
    // whole rectangle.
    EXPECT_FALSE(data->GetRegion(&control, false).has_value());
    const std::optional<QRegion> region = data->GetRegion(&control, true);
    ASSERT_TRUE(region.has_value());
    // The region is in the parent's coordinates, starting at the control's own position. A 40 x 30
    // control gives 41 x 31, so the last column is x = 50 and the last row y = 50.
    EXPECT_EQ(region->boundingRect(), QRect(10, 20, 41, 31));
    // The full rectangle has 41 * 31 = 1271 pixels. At 96 dpi that leaves 1271 - 4 = 1267, at 120
    // dpi 1271 - 12 = 1259.
    EXPECT_EQ(Area(*region), 41 * 31 - 4 * GetParam().cutPerCorner);
    // Two opposite corner pixels are cut, while the two points after them, halfway along the top
    // edge and along the left edge, stay inside.
    EXPECT_FALSE(region->contains(QPoint(10, 20)));
    EXPECT_FALSE(region->contains(QPoint(50, 50)));
    EXPECT_TRUE(region->contains(QPoint(30, 20)));
    EXPECT_TRUE(region->contains(QPoint(10, 35)));
    // The resolution is not tied to this test's objects, so it is set back to 96 for the tests
    // that follow.
    XCore::SetScreenResolution(96, 96);
}

INSTANTIATE_TEST_SUITE_P(Rows, RegionTable,
                         ::testing::Values(RegionCase{"At96", 96, 1}, RegionCase{"At120", 120, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormSkins, ApplyFormSkinsRefreshesTheFormsSkinComponentsThenBroadcasts) {
    // The form's skin stays null in this test, so the refresh and the broadcast are shown to work
    // without one.
    host::Owned<SchemeForm> form(host::Construct<SchemeForm>());
    // The children belong to their Qt parent and are deleted with it, which is why no holder is
    // used here.
    auto* first = new SchemeMessageChild(form.get());
    auto* second = new SchemeMessageChild(form.get());
    auto* grandChild = new SchemeMessageChild(first);
    host::Owned<CountingSkinComponent> component(
        host::Construct<CountingSkinComponent>(form.get()));
    ApplyFormSkins(form.get());
    EXPECT_EQ(component->nameChanges, 1);
    EXPECT_EQ(first->received, 1);
    EXPECT_EQ(second->received, 1);
    EXPECT_EQ(grandChild->received, 0); // direct children only

    // A control that is not a form: no skin component is refreshed, only the broadcast.
    ApplyFormSkins(first);
    // Still the 1 from the first call. The grandchild's count of 1 comes from this second call
    // alone, because it is a direct child of the widget passed in.
    EXPECT_EQ(component->nameChanges, 1);
    EXPECT_EQ(grandChild->received, 1);
}

TEST_F(FormSkins, ColourDataStartsAtButtonFaceAndCopies) {
    host::Owned<TXFormColorData> a(host::Construct<TXFormColorData>());
    EXPECT_EQ(a->ColOff(), clBtnFace);
    EXPECT_EQ(a->ColOn(), clBtnFace);
    EXPECT_EQ(a->Alpha(), 255);
    // Only two of the three values are changed, so the copy below has to carry both new values and
    // an untouched default.
    a->SetColOn(0x112233);
    a->SetAlpha(128);
    host::Owned<TXFormColorData> b(host::Construct<TXFormColorData>());
    b->Assign(a.get());
    EXPECT_EQ(b->ColOn(), 0x112233);
    EXPECT_EQ(b->ColOff(), clBtnFace);
    EXPECT_EQ(b->Alpha(), 128);
    // Clearing brings back the starting values tested at the top: clBtnFace and an alpha of 255.
    b->Clear();
    EXPECT_EQ(b->ColOn(), clBtnFace);
    EXPECT_EQ(b->Alpha(), 255);
}

TEST(InterfaceFonts, TableFromAKnownBaseFont) {
    // Both base fonts are given, so the table does not depend on the desktop's settings. family()
    // returns the family asked for, so the check does not need these fonts to be installed.
    TXFontFacts facts;
    facts.MessageFont = QFont("DejaVu Sans", 9);
    facts.CaptionFont = QFont("DejaVu Serif", 11);
    const TXInterfaceFonts fonts = MakeInterfaceFonts(facts);
    // Numbers 1 to 8 build on the message font and 9 and 10 on the caption font. From a base of 9
    // points, fonts 2, 3, 5 and 6 come out at 8, 10, 10 and 12.
    const struct {
        int number;
        const char* family;
        int points;
        bool bold, underline;
        host::TColor color;
    } rows[] = {
        {1, "DejaVu Sans", 9, false, false, clWindowText},
        {2, "DejaVu Sans", 8, false, false, clWindowText},
        {3, "DejaVu Sans", 10, false, false, clWindowText},
        {4, "DejaVu Sans", 9, true, false, clWindowText},
        {5, "DejaVu Sans", 10, true, false, clWindowText},
        {6, "DejaVu Sans", 12, false, false, clHotLight},
        {7, "DejaVu Sans", 9, false, false, host::TColor(0xCC6600)},
        {8, "DejaVu Sans", 9, false, true, host::TColor(0xFF9933)},
        {9, "DejaVu Serif", 11, false, false, clWindowText},
        {10, "DejaVu Serif", 11, false, false, clWindowText},
    };
    for (const auto& row : rows) {
        // Fonts are numbered from 1 and stored from 0, so font 10 is fonts[9].
        const TXInterfaceFont& f = fonts[row.number - 1];
        EXPECT_EQ(f.Font.family(), row.family) << row.number;
        EXPECT_EQ(f.Font.pointSize(), row.points) << row.number;
        EXPECT_EQ(f.Font.bold(), row.bold) << row.number;
        EXPECT_EQ(f.Font.underline(), row.underline) << row.number;
        EXPECT_EQ(f.Color, row.color) << row.number;
    }
}

// The first row has all three facts; each later row breaks exactly one of them and must fall back
// to the caption font.
TEST(InterfaceFonts, FontTenIsCalibriOnlyWhenAllThreeFactsHold) {
    const struct {
        bool vista;
        const char* messageFamily;
        bool calibriInstalled;
        const char* expected;
    } rows[] = {
        {true, "Segoe UI", true, "Calibri"},
        {false, "Segoe UI", true, "DejaVu Serif"},
        {true, "DejaVu Sans", true, "DejaVu Serif"},
        {true, "Segoe UI", false, "DejaVu Serif"},
    };
    for (const auto& row : rows) {
        TXFontFacts facts;
        facts.MessageFont = QFont(row.messageFamily, 9);
        facts.CaptionFont = QFont("DejaVu Serif", 9);
        facts.WindowsVistaOrLater = row.vista;
        if (row.calibriInstalled)
            facts.InstalledFamilies << "Calibri";
        EXPECT_EQ(MakeInterfaceFonts(facts)[9].Font.family(), row.expected)
            << row.vista << " " << row.messageFamily << " " << row.calibriInstalled;
    }
}

} // namespace

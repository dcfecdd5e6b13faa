// Labels: plain texts, auto-size with and without a shadow, vertical auto-size, a right
// label growing to the left, empty texts, and the link label's click routing (a fake opener
// behind the system object and a spy on the application engine) and colour.
#include "appframe/controls/labels.h"
#include "appframe/forms/client_area.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/app/core_app.h"
#include "core/files/kw_system.h"
#include "core/messaging/aspects.h"
#include "host/shell.h"
#include "tests/appframe/ui_harness.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace XLoom;

namespace {

template <typename T> using Owned = host::Owned<T>;

// Labels are made inside a parent: a parentless widget is a window, whose size the
// platform may change.
template <typename T> Owned<T> MakeLabel(const QString& caption, QWidget* parent) {
    // The tests declare the parent before the label, so the label's handle is destroyed first. In
    // the opposite order the parent's destructor would delete its child while the handle still
    // pointed to it.
    Owned<T> label(host::Construct<T>(nullptr, parent));
    // The font is set before the caption, so the size taken from the caption is already measured
    // in the font that the tests use for their own metrics.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    label->setFont(font);
    label->SetCaption(caption);
    return label;
}

class Labels : public ui_testing::UiTest {};

struct PlainCase {
    const char* name;
    QString caption;
    bool showAccelChar;
    // Differs from the caption in two rows: "&Next" shows as "Next" when the ampersand marks a
    // mnemonic, and an empty caption is measured as one blank, so the label keeps a width.
    QString shown; // the text whose width the auto-sized label takes
};

class PlainTextTable : public ui_testing::UiTest,
                       public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainTextTable, MarkupAndAmpersandsShowAsTheyStand) {
    const PlainCase& c = GetParam();
    QWidget parent;
    Owned<TXLabel> label = MakeLabel<TXLabel>(c.caption, &parent);
    // The caption is already set here. Whichever value the label starts with, one of the two
    // "&Next" rows changes it, so the label has to measure its text again on that change.
    label->SetShowAccelChar(c.showAccelChar);
    const QFontMetrics m(label->font());
    // Measured and advance widths may differ by a rounded pixel.
    EXPECT_NEAR(label->width(), m.horizontalAdvance(c.shown), 1);
    // Holds for the empty caption too, which keeps the height of one line.
    EXPECT_EQ(label->height(), m.height());
}

INSTANTIATE_TEST_SUITE_P(
    Captions, PlainTextTable,
    ::testing::Values(PlainCase{"BoldMarkup", "<b>Photos</b>", false, "<b>Photos</b>"},
                      PlainCase{"Ampersand", "Tom & Jerry", false, "Tom & Jerry"},
                      PlainCase{"MnemonicMarkWithoutAccelChar", "&Next", false, "&Next"},
                      PlainCase{"MnemonicMarkWithAccelChar", "&Next", true, "Next"},
                      PlainCase{"EmptyMeasuresOneBlank", "", false, " "}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

// The plain label gives the size of the bare text, so the test needs no pixel numbers. A distance
// of 3 adds 3 pixels to both width and height, and going back to 0 must take them away again.
TEST_F(Labels, ShadowDistanceWidensAndHeightensTheAutoSizedLabel) {
    QWidget parent;
    Owned<TXLabel> plain = MakeLabel<TXLabel>("Select the card", &parent);
    Owned<TXEffectLabel> effect = MakeLabel<TXEffectLabel>("Select the card", &parent);
    effect->SetShadowDistance(3);
    EXPECT_EQ(effect->size(), plain->size() + QSize(3, 3));
    effect->SetShadowDistance(0);
    EXPECT_EQ(effect->size(), plain->size());
}

TEST_F(Labels, DisabledEffectLabelIsDrawnLikeAPlainLabel) {
    QWidget parent;
    parent.resize(200, 40);
    Owned<TXLabel> plain = MakeLabel<TXLabel>("Select the card", &parent);
    Owned<TXEffectLabel> effect = MakeLabel<TXEffectLabel>("Select the card", &parent);
    effect->SetShadowColor(host::TColor(0x0000FF));
    effect->SetShadowDistance(2);
    // With auto-size on, the shadow distance would make this label 2 pixels wider and higher than
    // the plain one, and the two images could not be equal.
    effect->SetAutoSize(false);
    effect->resize(plain->size());
    effect->setEnabled(false);
    plain->setEnabled(false);
    // The shadow colour and distance are still set, so equal images mean that the disabled state
    // alone suppresses the shadow.
    EXPECT_EQ(ui_testing::RenderWidget(effect.get()), ui_testing::RenderWidget(plain.get()));
    effect->setEnabled(true);
    EXPECT_NE(ui_testing::RenderWidget(effect.get()), ui_testing::RenderWidget(plain.get()));
}

TEST_F(Labels, VerticalAutoSizeKeepsPositionAndWidth) {
    QWidget parent;
    parent.resize(400, 300);
    Owned<TXLabel> label = MakeLabel<TXLabel>(QString(), &parent);
    // Auto-size goes off first, so the width of 90 set below is not replaced by the width of the
    // text.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    // The height of 5 is less than one line, so the label must replace it once vertical auto-size
    // is on.
    label->SetBounds(10, 20, 90, 5);
    label->SetVerticalAutoSize(true);
    label->SetCaption("Corvello looks for lost photos, videos and music on the card");
    parent.show();
    const QFontMetrics m(label->font());
    EXPECT_EQ(label->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(label->width(), 90);
    // The expected height comes from the same wrapping function with the label's width. The next
    // check makes sure that the text really takes more than two lines at 90 pixels.
    EXPECT_EQ(label->height(), WrappedTextHeight(m, label->Caption(), 90, Qt::TextExpandTabs));
    EXPECT_GT(label->height(), 2 * m.height());
    // A wider label needs fewer lines.
    label->SetBounds(10, 20, 380, label->height());
    // The old, taller height was passed in with the new width, so a single line here shows that a
    // change of width measures the text again.
    EXPECT_EQ(label->height(), m.height());
}

// Both labels are placed with a small size and then outgrow it through their captions, one in
// height and one in width. A realignment that went back to the placed rectangles would shrink them
// to a height of 16 and a width of 40.
TEST_F(Labels, ASizeTakenFromTheTextStaysWhenTheFormRealigns) {
    QDialog form;
    TXClientArea* client = ClientAreaOf(&form);
    client->SetDesignSize(QSize(400, 200));
    Owned<TXLabel> grows = MakeLabel<TXLabel>(QString(), client);
    grows->SetAutoSize(false);
    grows->SetWordWrap(true);
    client->Place(grows.get(), {10, 20, 90, 16}, akLeft | akTop);
    grows->SetVerticalAutoSize(true);
    grows->SetCaption("Corvello looks for lost photos, videos and music on the card");
    Owned<TXLabel> fits = MakeLabel<TXLabel>(QString(), client);
    client->Place(fits.get(), {10, 150, 40, 16}, akLeft | akTop);
    fits->SetCaption("A caption longer than its place");
    const QRect grown = grows->geometry(), fitted = fits->geometry();
    // These two checks make sure that the sizes have left the placed ones; otherwise the
    // comparison after the realignment would prove nothing.
    EXPECT_GT(grown.height(), 16);
    EXPECT_GT(fitted.width(), 40);
    // The form grows by 20 in both directions. Labels anchored to the left and top edges should
    // neither move nor stretch.
    client->SetDesignSize(QSize(420, 220));
    EXPECT_EQ(grows->geometry(), grown);
    EXPECT_EQ(fits->geometry(), fitted);
}

TEST_F(Labels, RightAlignedAutoSizedLabelGrowsToTheLeft) {
    QWidget parent;
    parent.resize(400, 100);
    Owned<TXLabel> label = MakeLabel<TXLabel>("Short", &parent);
    label->SetAlignment(Qt::AlignRight);
    // Moves the label to x = 100 and keeps its measured size, so the right edge noted next is that
    // of "Short".
    label->SetBounds(100, 10, label->width(), label->height());
    const int right = label->geometry().right();
    // The longer text needs more width. With the right edge held, the left edge has to move below
    // 100.
    label->SetCaption("A much longer caption");
    EXPECT_EQ(label->geometry().right(), right);
    EXPECT_LT(label->x(), 100);
}

// Runs 18 combinations: three modes, three captions, wrapped and not. The 300 letters have no
// place to break, and the 60 by 14 rectangle is too small for them. The test asks only that
// painting yields an image, not how it looks.
TEST_F(Labels, EllipsisOnEmptyAndLongTextsPaints) {
    for (TXEllipsis mode : {xepPathEllipsis, xepEndEllipsis, xepWordEllipsis})
        for (const QString& caption : {QString(), QString(300, u'x'),
                                       QStringLiteral("/a/b/c/d/e/f/g/h/i/j/k/l/m/n/photo.jpg")})
            for (bool wrap : {false, true}) {
                QWidget parent;
                Owned<TXLabel> label = MakeLabel<TXLabel>(caption, &parent);
                label->SetAutoSize(false);
                label->SetWordWrap(wrap);
                label->SetEllipsis(mode);
                label->resize(60, 14);
                EXPECT_FALSE(ui_testing::RenderWidget(label.get()).isNull());
            }
}

// Link labels

// Records what reached the opener, the application engine and OnClick, in order.
struct ClickLog {
    QStringList entries;
    void Action(XCore::IXNotification* n) {
        // A notification without an action aspect gives null here and leaves no entry.
        if (auto* a = XCore::AspectOf<XCore::TXActionAspect>(n))
            entries << QStringLiteral("action %1").arg(a->Action);
    }
    void Clicked(host::Object*) { entries << QStringLiteral("OnClick"); }
};

class LinkLabels : public ui_testing::UiTest {
protected:
    static void SetUpTestSuite() {
        // The system object creates the user's folders: they go to a home of the test's own.
        home_ = new QTemporaryDir();
        // HOME is changed before the system object starts, because the folders are created during
        // the start. The old value is kept for the end of the suite.
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_->path()));
        XCore::StartupSystem();
    }
    static void TearDownTestSuite() {
        // The system object is shut down while its home still exists; then HOME is restored, and
        // deleting the temporary directory removes the folders.
        XCore::ShutdownSystem();
        qputenv("HOME", savedHome_);
        delete home_;
    }
    void SetUp() override {
        UiTest::SetUp();
        // The core application may already be running. The fixture starts one only if there is
        // none, and remembers this so that it does not shut down one it did not start.
        ownsApp_ = XCore::KWCoreApp() == nullptr;
        if (ownsApp_)
            XCore::StartupCoreApp();
        XCore::KWCoreApp()->Engine()->AddObserver(XCore::TXActionAspect::StaticClass(),
                                                  XCore::TXNotifyEvent(&log, &ClickLog::Action));
        // The lambda holds a pointer to this fixture, and the observer above points to its log.
        // Both must be removed in TearDown, before the fixture is destroyed.
        host::SetShellOpener([this](const QString& target) {
            log.entries << "open " + target;
            return true;
        });
    }
    void TearDown() override {
        host::SetShellOpener(nullptr);
        // The observer is removed while the application still exists, since the engine is reached
        // through it. The same aspect class, object and method as in SetUp name the entry to
        // remove.
        XCore::KWCoreApp()->Engine()->RemoveObserver(XCore::TXActionAspect::StaticClass(),
                                                     XCore::TXNotifyEvent(&log, &ClickLog::Action));
        if (ownsApp_)
            XCore::ShutdownCoreApp();
        UiTest::TearDown();
    }
    ClickLog log;

private:
    bool ownsApp_ = false;
    // Static because the suite functions that set and delete it are static and run once per suite,
    // not once per test.
    static inline QTemporaryDir* home_ = nullptr;
    static inline QByteArray savedHome_;
};

struct LinkCase {
    const char* name;
    QString link;
    // The rows use 0 for a label without an action.
    int actionCode;
    QStringList atOnce; // after the click
    QStringList later;  // once the event loop ran
};

class LinkClickTable : public LinkLabels, public ::testing::WithParamInterface<LinkCase> {};

// The log is read twice, before and after the event loop runs, which separates what the click does
// directly from what it posts. For an empty link with action -220 it holds "OnClick" first and
// "OnClick", "action -220" afterwards.
TEST_P(LinkClickTable, RoutesTheClick) {
    const LinkCase& c = GetParam();
    QWidget parent;
    parent.resize(300, 60);
    Owned<TXLinkLabel> label = MakeLabel<TXLinkLabel>("Visit us", &parent);
    label->SetLink(c.link);
    label->SetActionCode(c.actionCode);
    label->OnClick = TXNotifyEventHandler(&log, &ClickLog::Clicked);
    parent.show();
    QTest::mouseClick(label.get(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(log.entries, c.atOnce);
    QCoreApplication::processEvents();
    // Compares the whole log, so an action that arrived late although a link was opened would fail
    // the row LinkWinsOverAction.
    EXPECT_EQ(log.entries, c.atOnce + c.later);
}

// An https address is opened as it stands, even with an at sign in its path. A bare mail address
// gets "mailto:" in front, and one that already has it does not get a second. File addresses,
// local folders and ftp are not opened. OnClick fires in all rows, and after the opener where
// there is a link to open.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LinkClickTable,
    ::testing::Values(
        LinkCase{"LinkWinsOverAction",
                 "https://example.com/",
                 -220,
                 {"open https://example.com/", "OnClick"},
                 {}},
        LinkCase{"AddressGetsMailto",
                 "help@example.com",
                 0,
                 {"open mailto:help@example.com", "OnClick"},
                 {}},
        LinkCase{"MailtoStaysSingle",
                 "mailto:help@example.com",
                 0,
                 {"open mailto:help@example.com", "OnClick"},
                 {}},
        LinkCase{"AtSignInAnAddressOpensTheAddress",
                 "https://example.com/@corvello",
                 0,
                 {"open https://example.com/@corvello", "OnClick"},
                 {}},
        LinkCase{"FileAddressIsNotOpened", "file:///etc/passwd", 0, {"OnClick"}, {}},
        LinkCase{"LocalFolderIsNotOpened", "/home", 0, {"OnClick"}, {}},
        LinkCase{"OtherSchemeWithAtSignIsNotOpened", "ftp://user@example.com", 0, {"OnClick"}, {}},
        LinkCase{"ActionIsPostedForLater", "", -220, {"OnClick"}, {"action -220"}},
        LinkCase{"NeitherOnlyClicks", "", 0, {"OnClick"}, {}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST_F(LinkLabels, HoverUnderlines) {
    QWidget parent;
    Owned<TXLinkLabel> label = MakeLabel<TXLinkLabel>("Help", &parent);
    EXPECT_FALSE(label->font().underline());
    // The enter and leave events are sent directly, so the test needs neither a visible window nor
    // a real mouse pointer. sendEvent returns after the label has handled the event, and the font
    // can be checked at once.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(label.get(), &enter);
    EXPECT_TRUE(label->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label.get(), &leave);
    EXPECT_FALSE(label->font().underline());
}

struct ColorCase {
    const char* name;
    bool systemStyle;
    QColor hot, normal, expected;
};

class LinkColorTable : public ::testing::TestWithParam<ColorCase> {};

// The last two arguments stay the same for all rows: dark cyan is the fallback and blue the link
// font's colour. The result therefore tells which branch was taken.
TEST_P(LinkColorTable, PicksTheColour) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(PickLinkColor(c.systemStyle, c.hot, c.normal, Qt::darkCyan, Qt::blue), c.expected);
}

// The system style gives blue even though a distinct hot colour is there. Otherwise the hot colour
// counts only if it differs from the normal one and is not grey: red against black stays red,
// while 128, 128, 128 or black against black gives dark cyan.
INSTANTIATE_TEST_SUITE_P(
    Colours, LinkColorTable,
    ::testing::Values(ColorCase{"SystemStyleTakesTheLinkFont", true, Qt::red, Qt::black, Qt::blue},
                      ColorCase{"DistinctHotColour", false, Qt::red, Qt::black, Qt::red},
                      ColorCase{"GreyHotColour", false, QColor(128, 128, 128), Qt::black,
                                Qt::darkCyan},
                      ColorCase{"SameHotColour", false, Qt::black, Qt::black, Qt::darkCyan}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

TEST_F(Labels, LinkTakesTheSkinsHotOrTheLinkFontColour) {
    // Stops the test if the project skin cannot be selected, as the first colour check depends on
    // it.
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    QWidget parent;
    Owned<TXLinkLabel> project = MakeLabel<TXLinkLabel>("Help", &parent);
    EXPECT_EQ(project->LinkColor(), ProjectStylePalette().color(QPalette::Link));
    // Only this label's skin is switched, after its colour has been read once, so LinkColor must
    // follow the new skin and not keep the earlier result.
    project->Skin()->SetSkinName(SystemStyleName());
    EXPECT_EQ(project->LinkColor(), QColor(0x00, 0x66, 0xCC));
}

} // namespace

// Message boxes: the layout by text, caption and icon, the check box that enables a linked
// button, the result and check state of a box shown modally, a composed body, plain-text
// messages, and the replaceable routine every unit shows its boxes through.
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/forms/message_box.h"
#include "appframe/skin/interface_fonts.h"
#include "core/files/screen_metrics.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTimer>

using namespace XLoom;

namespace {

template <typename T> using Owned = host::Owned<T>;

// Gives the tests a fixed set of button and check box captions, so a caption the box fetches by
// itself can be compared with plain English text.
class MessageBoxes : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The casts make all five pairs one type, which the braced list needs before the loop can
        // deduce it.
        for (auto [id, text] :
             {std::pair{uint32_t(kTextYes), "Yes"}, std::pair{uint32_t(kTextNo), "No"},
              std::pair{uint32_t(kTextOK), "OK"}, std::pair{uint32_t(kTextCancel), "Cancel"},
              std::pair{uint32_t(kTextDontShowAgain), "Do not ask again"}})
            language.Set(id, QString::fromLatin1(text));
    }
    // As a fixture member it exists before SetUp runs and lasts until after TearDown, so the texts
    // stay in place while a box is built and shown.
    ui_testing::FakeLanguage language;
};

// Measures the expected text block apart from the form. The width of 100000 leaves only explicit
// line breaks to split these short texts, and the zero height does not limit the result, because
// boundingRect may grow past the rectangle it is given.
QRect TextBlock(const QString& text) {
    return QFontMetrics(InterfaceFont(1).Font)
        .boundingRect(QRect(0, 0, 100000, 0), Qt::TextWordWrap | Qt::TextExpandTabs, text);
}

// Layout

struct LayoutCase {
    const char* name;
    const char* text;
    const char* caption;
    TXMessageIcon icon;
    // Runs after the checks shared by all rows and holds what is particular to this row.
    std::function<void(const TXMessageBoxForm&)> check;
};

// GoogleTest finds this overload through the namespace of LayoutCase, so it must stay beside the
// type. Failures then print the row's name instead of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageBoxLayout : public MessageBoxes, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MessageBoxLayout, PlacesTextIconAndButtons) {
    const LayoutCase& c = GetParam();
    TXMessageBoxParams params;
    params.Text = QString::fromUtf8(c.text);
    params.Caption = QString::fromUtf8(c.caption);
    params.Icon = c.icon;
    Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    // These two are asserted, not expected, because the lines below dereference them.
    ASSERT_NE(form->MessageLabel(), nullptr);
    ASSERT_NE(form->CommandFrame(), nullptr);
    // Shared by every row: the panel height, the margins and the label's text.
    EXPECT_EQ(form->BottomPanel()->height(), 2 * 6 + 23 + 2);
    const QRect text = TextBlock(params.Text);
    // A box without an icon counts as icon height 0, so the text alone sets the height.
    const int iconHeight = form->IconImage() ? form->IconImage()->height() : 0;
    // 37 is the bottom panel checked above, 2 * 6 + 23 + 2, and 32 is the margin of 16 above and
    // below the content. One line beside a 32 high icon gives 37 + 32 + 32 = 101.
    EXPECT_EQ(form->ClientSize().height(), 37 + std::max(text.height(), iconHeight) + 32);
    // Only a lower bound holds for every row, since the icon, the buttons or the caption can make
    // the box wider than its text.
    EXPECT_GE(form->ClientSize().width(), text.width() + 32);
    EXPECT_EQ(form->MessageLabel()->Caption(), params.Text);
    EXPECT_EQ(form->MessageLabel()->Name(), "MessageLabel");
    EXPECT_EQ(form->windowTitle(), params.Caption);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_TRUE(form->StayOnTop());
    c.check(*form);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxLayout,
    ::testing::Values(
        LayoutCase{"CaptionWiderThanTextSetsTheWidth", "Done.",
                   "The restore has finished and every file is in its folder", TXMessageIcon(),
                   [](const TXMessageBoxForm& f) {
                       // Equality shows that the caption decided the width here, not the text plus
                       // its margins.
                       EXPECT_EQ(f.ClientSize().width(), CaptionMinimumWidth(f.windowTitle()));
                       EXPECT_EQ(f.IconImage(), nullptr);
                       EXPECT_EQ(f.MessageLabel()->pos(), QPoint(16, 16));
                   }},
        LayoutCase{"OneLineBesideTheIconIsCentredOnIt", "The card is empty.", "Scan",
                   TXMessageIcon(kIconWarning),
                   [](const TXMessageBoxForm& f) {
                       // Inside the lambda a failed assertion leaves only the lambda, which is
                       // enough to keep the next lines off a null icon.
                       ASSERT_NE(f.IconImage(), nullptr);
                       EXPECT_EQ(f.IconImage()->geometry(), QRect(16, 16, 32, 32));
                       EXPECT_NE(f.IconImage()->Image(), nullptr);
                       const int h = f.MessageLabel()->height();
                       // 64 is the left margin 16, the icon's 32 and a gap of 16. A label 14 high
                       // would stand at y = 16 + (32 - 14) / 2 = 25, level with the icon's middle.
                       EXPECT_EQ(f.MessageLabel()->pos(), QPoint(64, 16 + (32 - h) / 2));
                   }},
        LayoutCase{"ThreeLinesBesideTheIconStartAtTheTop",
                   "The folder cannot be written.\nPick another folder\nand try again.", "Restore",
                   TXMessageIcon(kIconError),
                   [](const TXMessageBoxForm& f) {
                       // Makes sure the row really tests the tall case. Centring a label 39 high
                       // would give 16 + (32 - 39) / 2 = 13, above the margin, so a label taller
                       // than the icon starts at 16 instead.
                       EXPECT_GT(f.MessageLabel()->height(), 32);
                       EXPECT_EQ(f.MessageLabel()->pos(), QPoint(64, 16));
                   }},
        LayoutCase{"UnknownIconNameLeavesAnEmptySquare", "Nothing to show here.", "Picture",
                   TXMessageIcon(QStringLiteral("no-such-picture")),
                   [](const TXMessageBoxForm& f) {
                       ASSERT_NE(f.IconImage(), nullptr);
                       EXPECT_EQ(f.IconImage()->Name(), "IconImage");
                       // The control exists without a picture and still takes its 32 by 32 square,
                       // so the text keeps its place at 64.
                       EXPECT_EQ(f.IconImage()->Image(), nullptr);
                       EXPECT_EQ(f.IconImage()->size(), QSize(32, 32));
                       EXPECT_EQ(f.MessageLabel()->x(), 64);
                   }},
        LayoutCase{"MarkupAndAmpersandsStayText", "a <b>b</b> & c", "Photos & Videos",
                   TXMessageIcon(kIconInformation),
                   [](const TXMessageBoxForm& f) {
                       // With accelerators on, the ampersand would be taken as a mark for the next
                       // character and not be drawn as text.
                       EXPECT_FALSE(f.MessageLabel()->ShowAccelChar());
                       const QImage picture = ui_testing::RenderWidget(f.MessageLabel());
                       // Plain text is as wide as its characters; markup would be narrower.
                       EXPECT_EQ(f.MessageLabel()->width(), TextBlock("a <b>b</b> & c").width());
                       EXPECT_FALSE(picture.isNull());
                   }}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(MessageBoxes, ButtonsWiderThanTheTextSetTheWidth) {
    TXMessageBoxParams params;
    params.Text = "Go?";
    params.Caption = "Q";
    params.FrameClass = &MakeCommandFrame<TXCmdYesNo>;
    params.DefaultTag = 7;
    Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    TXCommandFrame* frame = form->CommandFrame();
    // The distance from the first button's left edge to the frame's right edge, plus the margin of
    // 6. A frame 200 wide with its first button at 40 gives 166, so the buttons ask for a box of
    // 166 + 32 = 198.
    const int buttons = frame->width() + 6 - frame->Button(0)->x();
    // The widest of three demands wins: buttons with margins, text with margins, and the caption's
    // own minimum. Text and caption are kept very short so that the buttons can win.
    EXPECT_EQ(form->ClientSize().width(),
              std::max({buttons + 32, TextBlock("Go?").width() + 32, CaptionMinimumWidth("Q")}));
    EXPECT_TRUE(frame->Button(1)->isDefault()); // No, Tag 7
    EXPECT_FALSE(frame->Button(0)->isDefault());
    // The buttons stand inside the box with the margin of their row.
    const QPoint row = frame->mapTo(form.get(), QPoint());
    EXPECT_GE(frame->Button(0)->x() + row.x(), form->contentsRect().left() + 16);
    // Button positions are relative to the frame, so the frame's offset is taken off first. Both
    // right edges are QRect's inclusive ones, so their difference is the true gap of 6.
    EXPECT_EQ(form->contentsRect().right() - row.x() - frame->Button(1)->geometry().right(), 6);
}

TEST_F(MessageBoxes, WithoutACaptionTheApplicationTitleShows) {
    QGuiApplication::setApplicationDisplayName("Corvello");
    TXMessageBoxParams params;
    // Caption stays unset, which is what makes the title fall back to the display name.
    params.Text = "x";
    Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    EXPECT_EQ(form->windowTitle(), "Corvello");
}

// The check box

struct LinkCase {
    const char* name;
    // Tag of the button that follows the check box, where 6 is Yes and -1 links none.
    int linkedTag;
    bool checkedAtStart;
    bool yesEnabledAtStart;
    bool yesEnabledAfterToggle;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckBoxLink : public MessageBoxes, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(CheckBoxLink, EnablesTheLinkedButtonExactlyWhileChecked) {
    const LinkCase& c = GetParam();
    TXMessageBoxParams params;
    params.Text = "Delete the image file when the copy is done?";
    params.Caption = "Image";
    params.Icon = kIconQuestion;
    params.FrameClass = &MakeCommandFrame<TXCmdYesNo>;
    params.WithCheckBox = true;
    params.Checked = c.checkedAtStart;
    params.LinkedButtonTag = c.linkedTag;
    Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    TXCheckBox* box = form->CheckBox();
    ASSERT_NE(box, nullptr);
    // The parameters give no check box text, so the caption comes from the language entry set in
    // the fixture.
    EXPECT_EQ(box->Caption(), "Do not ask again");
    TXButton* yes = form->CommandFrame()->Button(0);
    TXButton* no = form->CommandFrame()->Button(1);
    EXPECT_EQ(yes->isEnabled(), c.yesEnabledAtStart);
    // Flips whichever state the row started with, so one test body covers both directions. The
    // change is made in code, without a click, and must still reach the linked button.
    box->SetChecked(!box->Checked());
    EXPECT_EQ(yes->isEnabled(), c.yesEnabledAfterToggle);
    // No is not linked in any row, so it stays enabled whatever the box shows.
    EXPECT_TRUE(no->isEnabled());
    // Under the text, at the text's left, inside the box.
    EXPECT_EQ(box->x(), form->MessageLabel()->x());
    // 32 is the top margin of 16 plus a gap of 16 under the taller of text and icon.
    EXPECT_EQ(box->y(), 32 + std::max(form->MessageLabel()->height(), 32));
    EXPECT_LE(box->geometry().right(), form->ClientArea()->rect().right() - 8);
    EXPECT_GE(box->width(), box->sizeHint().width());
    // The check box adds its own height and 8 below it to the usual sum. With a label no taller
    // than the icon and a check box 17 high, that is 37 + 32 + 32 + 17 + 8 = 126.
    EXPECT_EQ(form->ClientSize().height(),
              37 + std::max(form->MessageLabel()->height(), 32) + 32 + box->height() + 8);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CheckBoxLink,
    ::testing::Values(LinkCase{"UncheckedDisablesThenChecking", 6, false, false, true},
                      LinkCase{"CheckedEnablesThenUnchecking", 6, true, true, false},
                      LinkCase{"NoLinkTouchesNoButton", -1, false, true, true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// Clicks the button of Tag in the modal box on screen, after checking its box when asked.
void AnswerModalBox(int tag, bool check) {
    // Must be called before the box is shown, because showing it blocks the test. The zero timer
    // fires once the modal box runs its own event loop, when there is an active modal widget to
    // find.
    QTimer::singleShot(0, [tag, check] {
        auto* form = dynamic_cast<TXMessageBoxForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // The tick comes before the click because a linked button stays disabled until the box is
        // checked.
        if (check && form->CheckBox())
            form->CheckBox()->SetChecked(true);
        for (TXButton* button : form->CommandFrame()->Buttons())
            if (button->Tag() == tag)
                button->click();
    });
}

TEST_F(MessageBoxes, AModalBoxGivesThePressedButtonsTagAndTheCheckState) {
    bool checked = false;
    AnswerModalBox(6, true);
    // Default button is 7 and linked button is 6, so the answer 6 is reachable only after the
    // tick. The state of the box comes back through the last argument.
    EXPECT_EQ(XMessageBoxCheck("Keep the found files listed?", "Scan", "Remember my answer",
                               kIconQuestion, 7, 6, &MakeCommandFrame<TXCmdYesNo>, checked),
              6);
    EXPECT_TRUE(checked);
    AnswerModalBox(1, false);
    // No frame class is given here, and the box still offers a button with Tag 1.
    EXPECT_EQ(XMessageBox("Done.", "Restore", kIconInformation, 1, nullptr), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageBoxes, ClosingTheBoxGivesTwo) {
    // Closes the box without pressing a button. The result 2 differs from both Yes (6) and No (7),
    // so the caller can tell a dismissed question from an answered one, and the default Tag 7 is
    // not returned in its place.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(XMessageBox("Stop the scan?", "Scan", kIconWarning, 7, &MakeCommandFrame<TXCmdYesNo>),
              2);
}

// Exit answers 2 there: closing the question, even with its box ticked, must not leave.
TEST_F(MessageBoxes, ClosingABackExitQuestionGoesBack) {
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    bool checked = true;
    // The usual closing result 2 would read as Exit here, so the box gives 1, the Tag of the way
    // back. The linked Exit button is enabled by the tick, yet closing does not choose it, and the
    // tick itself is still reported.
    EXPECT_EQ(XMessageBoxCheck("Leave without restoring?", QString(), "Yes, leave", kIconWarning, 1,
                               2, &MakeCommandFrame<TXCmdBackExit>, checked),
              1);
    EXPECT_TRUE(checked);
}

// A composed body

class TwoLines : public IXComposable {
public:
    // Each Add and NewLine hands back something to chain on, so the calls run in reading order:
    // first label, line break, second label.
    void Compose(IXComposer& composer) override {
        composer.Add(TXComposableLabel("The folder already holds 12 of the photos."))
            .NewLine()
            .Add(TXComposableLabel("Restore them under new names?"));
    }
};

TEST_F(MessageBoxes, AComposedBodyStandsBesideTheIcon) {
    // Declared before the form because the parameters keep only a pointer to it. Locals are
    // destroyed in reverse order, so the body outlives the form built from it.
    TwoLines body;
    TXMessageBoxParams params;
    params.Caption = "Restore";
    params.Icon = kIconQuestion;
    params.Composable = &body;
    params.FrameClass = &MakeCommandFrame<TXCmdYesNo>;
    Owned<TXMessageBoxForm> form(BuildMessageBox(params));
    EXPECT_EQ(form->MessageLabel(), nullptr);
    EXPECT_EQ(form->CheckBox(), nullptr);
    // The composer's labels start beside the icon, 5 below the top margin as it sets them.
    QList<TXCustomLabel*> labels;
    // Only direct children count, since a deeper widget's x and y would be relative to another
    // parent and could not be compared with the icon's position.
    for (QWidget* child : form->ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* label = dynamic_cast<TXCustomLabel*>(child))
            labels << label;
    // With no labels the minimums below would stay at INT_MAX and the failures would say little.
    ASSERT_FALSE(labels.isEmpty());
    int left = INT_MAX, top = INT_MAX;
    for (TXCustomLabel* label : labels) {
        left = std::min(left, label->x());
        top = std::min(top, label->y());
    }
    EXPECT_EQ(left, 64);
    EXPECT_EQ(top, 16 + 5);
    // Both heights are measured from the top of the client area, so the icon's bottom is 16 + 32 =
    // 48. A composed height of 40 would leave 48 in charge and give 48 + 37 + 32 = 117.
    const int bottom = std::max(form->ComposedHeight(), 32 + 16);
    EXPECT_EQ(form->ClientSize().height(), bottom + 37 + 32);
}

// The replaceable routines

TEST_F(MessageBoxes, UnitsShowTheirBoxesThroughTheReplaceableRoutine) {
    // target returns a pointer only when the stored callable has exactly this type, so the hook
    // must start out holding a plain function with this signature.
    ASSERT_NE(MessageBoxHook.target<int (*)(const QString&, const QString&, const TXMessageIcon&,
                                            int, TXCommandFrameClass)>(),
              nullptr);
    // The hook is shared by the whole program, so the test keeps a copy to put back.
    const TXMessageBoxRoutine saved = MessageBoxHook;
    QStringList seen;
    // The replacement captures a local list by reference, so it must be out of the hook before the
    // test returns.
    MessageBoxHook = [&seen](const QString& text, const QString& caption, const TXMessageIcon& icon,
                             int defaultTag, TXCommandFrameClass frame) {
        // The two-argument arg fills both markers in one pass, so a percent marker inside the text
        // would not be replaced by the caption. The later calls fill the remaining markers in
        // order.
        seen << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(text, caption)
                    .arg(icon.Id)
                    .arg(defaultTag)
                    .arg(frame == &MakeCommandFrame<TXCmdOK> ? "OK" : "other");
        return 1;
    };
    EXPECT_EQ(MessageBoxHook("The image is damaged.", QString(), kIconWarning, 1,
                             &MakeCommandFrame<TXCmdOK>),
              1);
    MessageBoxHook = saved;
    // Exactly one call was recorded. The empty field between the first two bars is the null
    // caption, followed by the icon's id, the default Tag and the frame.
    EXPECT_EQ(seen, QStringList{"The image is damaged.||32515|1|OK"});
    EXPECT_NE(MessageBoxCheckHook, nullptr);
}

} // namespace

// Command button rows: a click's result routed to the owning dialog component (after the
// event loop turns, never to a freed dialog), to a modal form, the main form or a plain form;
// the operations by Tag; one common width for the buttons at 96 and 120 dots per inch; unique
// names; captions that follow the language.
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/message_event.h"
#include "core/components/start_timers.h"
#include "core/files/screen_metrics.h"
#include "core/windows/window_routines.h"
#include "host/application.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QDialog>
#include <QMenu>

using namespace XLoom;
using XCore::ScaleDPI;
using XCore::XEngine::TXGear;

namespace {

template <typename T> using Owned = host::Owned<T>;

// The dialog's content control: it learns the row's widget and answers result queries.
class FakeContent : public QWidget {
public:
    QWidget* boundFrame = nullptr;
    int answer = 0;
    QList<int> queried;

protected:
    // Stands in for a real content control by speaking the row's two messages. Message events of
    // other kinds are reported as handled too, and anything else takes the normal widget path.
    bool event(QEvent* e) override {
        if (e->type() == TXMessageEvent::EventType()) {
            auto* m = static_cast<TXMessageEvent*>(e);
            // The bind message carries the row's address in WParam, to be cast back to a widget.
            if (m->Msg == kBindCommandFrameMessage)
                boundFrame = reinterpret_cast<QWidget*>(m->WParam);
            // A query offers the clicked button's tag in WParam and reads the reply from Result,
            // so it has to be sent and not posted: the sender needs the event after this returns.
            if (m->Msg == kCommandResultQueryMessage) {
                queried << int(m->WParam);
                m->Result = answer;
            }
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

// A dialog component with a content control that closes on command 104.
class FakeDialog : public TXGear, public IXCommandDialog, public IXContentDialog {
    X_OBJECT(FakeDialog, TXGear)
public:
    explicit FakeDialog(host::Component* owner = nullptr) : TXGear(owner) {}
    // The content is created without a parent widget, so the dialog deletes it. Freeing the dialog
    // therefore also takes away the control a row is bound to.
    ~FakeDialog() override { delete content; }
    TXGear* CommandGear() override { return this; }
    QWidget* ContentControl() const override { return content; }

    void DoIntCommand(host::Object* sender, int32_t monitor, XCore::TXHitType hit,
                      const QString& hitName, int32_t command, const QString& args) override {
        // Packs the whole call into one string, so that a single comparison checks all arguments.
        // Command 104 with args 5 on monitor 0 gives "104 5 0"; a hit other than custom, a hit
        // name or a sender would add a suffix and break the match.
        commands << QStringLiteral("%1 %2 %3%4%5")
                        .arg(command)
                        .arg(args)
                        .arg(monitor)
                        .arg(hit == XCore::xhtCustom && hitName.isEmpty() ? "" : " wrong-hit")
                        .arg(sender ? " sender" : "");
    }

    FakeContent* content = new FakeContent;
    QStringList commands;
};
X_DEFINE_CLASS(FakeDialog)

// A form shown by a dialog component.
class FakeDialogForm : public QDialog, public IXDialogForm {
public:
    // Set by the test that needs it; null means that the form leads to no dialog.
    host::Component* dialog = nullptr;
    host::Component* OwnerDialog() const override { return dialog; }
};

// A row that reports retagged controls.
class TagProbeFrame : public TXCmdYesNo {
    X_OBJECT(TagProbeFrame, TXCmdYesNo)
public:
    QList<QWidget*> retagged;

protected:
    using TXCmdYesNo::TXCmdYesNo;
    // Records the control of each call, so a test can tell that a retag was reported once, or not
    // at all when no tag matched.
    void TagChanged(QWidget* control) override { retagged << control; }
};
X_DEFINE_CLASS(TagProbeFrame)

namespace {

// A posted command waits in a start timer owned by the application object, so counting those among
// its components tells whether one is still to run. Components of other types add nothing.
int PendingTimers() {
    host::Application* app = host::Application::Instance();
    int n = 0;
    for (int i = 0; i < app->ComponentCount(); ++i)
        n += dynamic_cast<XCore::XEngine::TXStartTimer*>(app->Components(i)) != nullptr;
    return n;
}

// Turns the event loop until every delayed call has run or gone.
void SettleTimers() {
    ASSERT_TRUE(testing_support::PumpUntil([] { return PendingTimers() == 0; }));
}

class CommandFrames : public ui_testing::UiTest {
protected:
    // The base set-up comes first, then the button texts, so that they are in place before a test
    // builds its first row.
    void SetUp() override {
        UiTest::SetUp();
        for (auto [id, text] : {std::pair{kTextYes, "Yes"}, std::pair{kTextNo, "No"},
                                std::pair{kTextOK, "OK"}, std::pair{kTextCancel, "Cancel"}})
            language.Set(id, QString::fromLatin1(text));
    }
    // Part of the fixture, of which the framework makes a new one for each test, so texts changed
    // in one test do not reach the next.
    ui_testing::FakeLanguage language;
};

// Routing to the dialog

struct ClickCase {
    const char* name;
    int tag;
    int answer;
    const char* command; // what the dialog receives, "" for nothing
};

// Gives the test framework a readable parameter; a struct without a printer is shown as raw bytes
// in the test output.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ClickRouting : public CommandFrames, public ::testing::WithParamInterface<ClickCase> {};

// Follows one click through its stages: the content is asked at once with the button's tag,
// whatever its sign, the outcome is posted, and the dialog gets it only when the event loop turns.
TEST_P(ClickRouting, ResultReachesTheDialogAfterTheLoopTurns) {
    const ClickCase& c = GetParam();
    Owned<FakeDialog> dialog(host::Construct<FakeDialog>(nullptr));
    QDialog form;
    TXCmdYesNo* frame = TXCommandFrame::CreateScaled<TXCmdYesNo>(dialog.get(), &form, true);
    // Binding works both ways: the row finds the dialog's content control, and the content learns
    // the row from the bind message.
    EXPECT_EQ(frame->BoundControl(), dialog->content);
    EXPECT_EQ(dialog->content->boundFrame, frame);
    dialog->content->answer = c.answer;
    frame->Button(0)->SetTag(c.tag);
    frame->Button(0)->click();
    EXPECT_EQ(dialog->content->queried, QList<int>{c.tag});
    EXPECT_TRUE(dialog->commands.isEmpty()); // posted, not yet run
    SettleTimers();
    EXPECT_EQ(dialog->commands.join('|').toStdString(), c.command);
}

// A non-zero answer takes the place of the tag, zero lets the tag stand, and only a result above
// zero is sent on. Tag 6 with answer 5 arrives as "104 5 0", with answer 0 as "104 6 0"; answer -3
// wins over the tag and so nothing is sent, just as tag -2 stands and sends nothing.
INSTANTIATE_TEST_SUITE_P(Results, ClickRouting,
                         ::testing::Values(ClickCase{"TagStandsOnZeroAnswer", 6, 0, "104 6 0"},
                                           ClickCase{"AnswerReplacesTag", 6, 5, "104 5 0"},
                                           ClickCase{"ZeroTagAndAnswerDoNothing", 0, 0, ""},
                                           ClickCase{"NegativeAnswerDoesNothing", 6, -3, ""},
                                           ClickCase{"NegativeTagDoesNothing", -2, 0, ""}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             return info.param.name;
                         });

TEST_F(CommandFrames, RowOnADialogsFormPostsToThatDialog) {
    Owned<FakeDialog> dialog(host::Construct<FakeDialog>(nullptr));
    FakeDialogForm form;
    form.dialog = dialog.get();
    // Owned by a component that is no dialog: the form leads to it.
    Owned<XCore::TXComponent> owner(host::Construct<XCore::TXComponent>(nullptr));
    auto* frame = host::Construct<TXCmdOK>(owner.get(), &form, false);
    EXPECT_EQ(frame->BoundControl(), nullptr); // the owner is neither dialog nor its form
    frame->Button(0)->click();
    SettleTimers();
    // With no content bound there is nobody to change the result, so the OK button's own tag, 1,
    // is what arrives.
    EXPECT_EQ(dialog->commands, QStringList{"104 1 0"});
}

// The dialog is held by a plain pointer because the test itself frees it in mid-flight, between
// the click and the run of the posted command.
TEST_F(CommandFrames, DialogFreedBeforeItsCommandRunsIsNotCalled) {
    auto* dialog = host::Construct<FakeDialog>(nullptr);
    QDialog form;
    auto* frame = TXCommandFrame::CreateScaled<TXCmdYesNo>(dialog, &form, true);
    frame->Button(1)->click();
    EXPECT_GT(PendingTimers(), 0);
    // A guarded pointer turns null when its widget is deleted, which makes it possible to ask
    // about the row after it has gone.
    QPointer<QWidget> row(frame);
    dialog->Free(); // the dialog, its content and its row go before 20 ms
    EXPECT_TRUE(row.isNull());
    // No check follows, as the point is that the loop can turn until no timer is left without a
    // call into the freed dialog.
    SettleTimers();
}

// The content is deleted while the row lives on. Its answer of 5 must no longer count, and the row
// has to fall back to the form, which is plain and therefore hides.
TEST_F(CommandFrames, FreedContentControlIsForgotten) {
    QDialog form;
    auto* frame = host::Construct<TXCmdYesNo>(nullptr, &form, false);
    auto* content = new FakeContent;
    content->answer = 5;
    frame->Bind(content);
    EXPECT_EQ(content->boundFrame, frame);
    delete content;
    EXPECT_EQ(frame->BoundControl(), nullptr);
    form.show();
    frame->Button(0)->click(); // Yes: 6, with no one to ask
    EXPECT_TRUE(form.isHidden());
}

// Routing without a dialog

enum class FormKind { Main, Modal, Plain, None };

// What is left after a click on No. The visibility is that of the row's parent, which is the bare
// widget and not the form in the None case.
struct FormCase {
    const char* name;
    FormKind kind;
    bool visibleAfter;
    int formResult;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class FormRouting : public CommandFrames, public ::testing::WithParamInterface<FormCase> {};

// The row has neither an owner nor a content control, so only the window it stands in decides what
// the result does.
TEST_P(FormRouting, TheFormEndsClosesOrHides) {
    const FormCase& c = GetParam();
    QDialog form;
    QWidget bare;
    QWidget* parent = c.kind == FormKind::None ? &bare : static_cast<QWidget*>(&form);
    auto* frame = host::Construct<TXCmdYesNo>(nullptr, parent, false);
    if (c.kind == FormKind::Main)
        SetApplicationMainForm(&form);
    // open() makes the dialog modal but returns at once, so the click can follow; exec() would
    // hold the test in its own loop.
    if (c.kind == FormKind::Modal)
        form.open();
    else
        parent->show();
    frame->Button(1)->click(); // No: 7
    EXPECT_EQ(parent->isVisible(), c.visibleAfter);
    EXPECT_EQ(form.result(), c.formResult);
    // The main form is kept beyond this test while the form here is a local, so the pointer is
    // cleared before the form goes.
    SetApplicationMainForm(nullptr);
}

// Only the modal form takes over the result 7. The main form and the plain form both end up
// invisible with their result still 0, and a parent that is no dialog stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormRouting,
    ::testing::Values(FormCase{"MainFormCloses", FormKind::Main, false, 0},
                      FormCase{"ModalFormEndsWithTheResult", FormKind::Modal, false, 7},
                      FormCase{"PlainFormHides", FormKind::Plain, false, 0},
                      FormCase{"NoFormNothingHappens", FormKind::None, true, 0}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// By Tag

struct TagCase {
    const char* name;
    uint32_t msg;
    int wParam, lParam;
    const char* expected; // per child: tag, v(isible)/h(idden), e(nabled)/d(isabled)
    int retaggedCount;
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

class ByTag : public CommandFrames, public ::testing::WithParamInterface<TagCase> {};

TEST_P(ByTag, MessagesMatchTheTag) {
    const TagCase& c = GetParam();
    QDialog form;
    auto* frame = host::Construct<TagProbeFrame>(nullptr, &form, false);
    // An extra button tagged -1 gives the negative rows something they could match. Without it, a
    // message for tag -1 would change nothing whether or not negative tags are ruled out.
    auto* odd = host::Construct<TXButton>(static_cast<host::Component*>(frame),
                                          static_cast<QWidget*>(frame));
    odd->SetTag(-1);
    odd->show();
    // isVisible() is true only if the ancestors are shown as well, so the form has to be up before
    // the states are read.
    form.show();
    // Delivered before the call returns, so the states can be read straight away. The first value
    // is the tag to look for, the second the on or off flag, or the new tag for a retag message.
    SendMessageEvent(frame, c.msg, c.wParam, c.lParam);
    QStringList state;
    for (TXButton* b : frame->Buttons())
        state << QStringLiteral("%1%2%3")
                     .arg(b->Tag())
                     .arg(b->isVisible() ? 'v' : 'h')
                     .arg(b->isEnabled() ? 'e' : 'd');
    EXPECT_EQ(state.join(' ').toStdString(), c.expected);
    EXPECT_EQ(frame->retagged.size(), c.retaggedCount);
}

// The rows do not build on each other, as each gets a fresh row of buttons: ShowAgain shows a
// button that is visible already and expects no change. RetagYes turns tag 6 into 1 and is the one
// case that reports a control.
INSTANTIATE_TEST_SUITE_P(
    Messages, ByTag,
    ::testing::Values(
        TagCase{"HideYes", kShowByTagMessage, 6, 0, "6he 7ve -1ve", 0},
        TagCase{"ShowAgain", kShowByTagMessage, 7, 1, "6ve 7ve -1ve", 0},
        TagCase{"DisableNo", kEnableByTagMessage, 7, 0, "6ve 7vd -1ve", 0},
        TagCase{"RetagYes", kRetagMessage, 6, 1, "1ve 7ve -1ve", 1},
        TagCase{"NegativeTagMatchesNothing", kShowByTagMessage, -1, 0, "6ve 7ve -1ve", 0},
        TagCase{"NegativeRetagMatchesNothing", kRetagMessage, -1, 3, "6ve 7ve -1ve", 0},
        TagCase{"UnknownTagMatchesNothing", kEnableByTagMessage, 2, 0, "6ve 7ve -1ve", 0}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return info.param.name; });

// Arrangement

struct ArrangeCase {
    const char* name;
    int ppi;
    const char* yes;
    bool moves;
};

void PrintTo(const ArrangeCase& c, std::ostream* os) {
    *os << c.name;
}

class Arrange : public CommandFrames, public ::testing::WithParamInterface<ArrangeCase> {};

// The resolution and the caption are set before the row is built, which sizes its buttons on
// construction. The row has no parent, so the handle frees it.
TEST_P(Arrange, OneWidthRightAligned) {
    const ArrangeCase& c = GetParam();
    XCore::SetScreenResolution(c.ppi, c.ppi);
    language.Set(kTextYes, QString::fromLatin1(c.yes));
    auto* frame = host::Construct<TXCmdYesNo>(nullptr, nullptr, false);
    Owned<TXCmdYesNo> owned(frame);
    TXButton* yes = frame->Button(0);
    TXButton* no = frame->Button(1);
    // When the captions fit at 96, the designed places stay untouched: Yes from 289 to 364, No
    // from 370 to 445, with 6 pixels between them and 6 to the edge of 451. A rearranged row has
    // other gaps, 7 and 8, so the two outcomes can be told apart.
    if (!c.moves) {
        EXPECT_EQ(yes->geometry(), QRect(451 - 162, 6, 75, 23));
        EXPECT_EQ(no->geometry(), QRect(451 - 81, 6, 75, 23));
        return;
    }
    int textWidth = 0, textHeight = 0;
    XCore::TextExtentOf(yes->text(), InterfaceFont(1).Font, textWidth, textHeight);
    // The expected common width: the scaled 75, or the caption plus a scaled 20 if that is more. A
    // caption of 200 pixels gives 220 at 96, and at 120, where the 20 become 25, 225. Measuring
    // Yes is enough, as it has the longer caption in these cases.
    const int w = std::max(ScaleDPI(75), textWidth + ScaleDPI(20));
    EXPECT_EQ(yes->width(), w);
    EXPECT_EQ(no->width(), w);
    EXPECT_EQ(no->geometry().right() + 1, frame->width() - ScaleDPI(8));
    EXPECT_EQ(no->x() - (yes->geometry().right() + 1), ScaleDPI(7));
    XCore::SetScreenResolution(96, 96);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Arrange,
    ::testing::Values(
        ArrangeCase{"ShortCaptionsStayAt96", 96, "Yes", false},
        ArrangeCase{"ShortCaptionsTakeTheScaledWidthAt120", 120, "Yes", true},
        ArrangeCase{"LongCaptionWidensAllAt96", 96, "Yes, restore every checked file", true},
        ArrangeCase{"LongCaptionWidensAllAt120", 120, "Yes, restore every checked file", true}),
    [](const ::testing::TestParamInfo<ArrangeCase>& info) { return info.param.name; });

// The 6 pixels come off below the buttons: a button still starts at 6 and is 23 high, which ends
// exactly at the lowered height of 29. At 120 the design height 35 becomes 43.75, rounded to 44,
// and the button's 23 becomes 28.75, rounded to 29.
TEST_F(CommandFrames, ScaledRowsAtTheBottomAreSixPixelsLower) {
    QDialog form;
    auto* plain = host::Construct<TXCmdOK>(nullptr, &form, false);
    auto* scaled = TXCommandFrame::CreateScaled<TXCmdOK>(nullptr, &form, true);
    EXPECT_EQ(plain->height(), 35);
    EXPECT_EQ(scaled->height(), 35 - 6);
    EXPECT_EQ(scaled->Button(0)->geometry(), QRect(451 - 81, 6, 75, 23));

    XCore::SetScreenResolution(120, 120);
    auto* big = TXCommandFrame::CreateScaled<TXCmdOK>(nullptr, &form, true);
    EXPECT_EQ(big->height(), 44 - ScaleDPI(6));
    EXPECT_EQ(big->Button(0)->height(), 29);
    XCore::SetScreenResolution(96, 96);
}

// Both rows share an owner but have no parent widget, so the clash is between components of one
// owner. The second keeps the wanted name with a number added instead of failing.
TEST_F(CommandFrames, NamesStayUniqueOnOneForm) {
    Owned<XCore::TXComponent> owner(host::Construct<XCore::TXComponent>(nullptr));
    auto* first = host::Construct<TXCmdOK>(owner.get(), nullptr, false);
    auto* second = host::Construct<TXCmdYesNo>(owner.get(), nullptr, false);
    first->SetName(QStringLiteral("CmdFrame"));
    second->SetName(QStringLiteral("CmdFrame"));
    EXPECT_EQ(first->Name(), QStringLiteral("CmdFrame"));
    EXPECT_EQ(second->Name(), QStringLiteral("CmdFrame1"));
    // Without a parent widget the rows are deleted by hand, ahead of their owner, which goes at
    // the end of the scope.
    delete first;
    delete second;
}

// The row is never told to refresh: setting a text in the language has to reach the living buttons
// by itself. The tags 6 and 7 are the results that the routing tests above count on.
TEST_F(CommandFrames, LanguageSwitchRenamesTheButtons) {
    Owned<TXCmdYesNo> frame(host::Construct<TXCmdYesNo>(nullptr, nullptr, false));
    EXPECT_EQ(frame->Button(0)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(frame->Button(0)->Tag(), 6);
    EXPECT_EQ(frame->Button(1)->Tag(), 7);
    EXPECT_TRUE(frame->Button(1)->Cancel());
    language.Set(kTextYes, QStringLiteral("Ja"));
    language.Set(kTextNo, QStringLiteral("Nein"));
    EXPECT_EQ(frame->Button(0)->text(), QStringLiteral("Ja"));
    EXPECT_EQ(frame->Button(1)->text(), QStringLiteral("Nein"));
}

TEST_F(CommandFrames, DefaultButtonAndTabOrder) {
    QDialog form;
    auto* frame = host::Construct<TXCmdRunOpenFolderCancel>(nullptr, &form, false);
    // The default button is chosen by tag, not by position: tag 6 belongs to the middle button of
    // this row.
    SelectDefaultButton(frame, 6);
    EXPECT_TRUE(frame->Button(1)->isDefault());
    EXPECT_EQ(frame->Button(1)->nextInFocusChain(), frame->Button(2));
    // Tab runs from the default button to the last, then on to the buttons before it.
    QWidget* after = frame->Button(2)->nextInFocusChain();
    // The focus chain is a ring that also holds widgets that are no buttons, such as the form. The
    // walk passes over these and stops at the next push button, at the latest when it is back at
    // the default one.
    while (after && after != frame->Button(0) && !qobject_cast<QPushButton*>(after) &&
           after != frame->Button(1))
        after = after->nextInFocusChain();
    EXPECT_EQ(after, frame->Button(0));
}

// The handler is called directly and reads the box's state at that moment, so setChecked alone is
// not what moves the button. With no linked tag the unchecked box disables nothing; once tag 6 is
// linked, the same call does.
TEST_F(CommandFrames, CheckBoxEnablesTheLinkedButton) {
    QDialog form;
    auto* frame = host::Construct<TXCmdYesNo>(nullptr, &form, false);
    QCheckBox box;
    frame->CheckBoxClick(&box); // no linked button: nothing
    EXPECT_TRUE(frame->Button(0)->isEnabled());
    frame->SetLinkedButtonTag(6);
    frame->CheckBoxClick(&box);
    EXPECT_FALSE(frame->Button(0)->isEnabled());
    box.setChecked(true);
    frame->CheckBoxClick(&box);
    EXPECT_TRUE(frame->Button(0)->isEnabled());
    frame->CheckBoxClick(frame); // not a check box
    EXPECT_TRUE(frame->Button(0)->isEnabled());
}

} // namespace

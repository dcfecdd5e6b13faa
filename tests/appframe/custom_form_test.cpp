// The skinned form base: its life in order, the close, size, maximize and minimize requests
// its subscribers may refuse, the modal loop and its result, the task-bar list, Escape and
// Enter, unique names and the icon fallback. Renders a form in both skins to
// build/screens/custom_form.png.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/command_frame.h"
#include "appframe/forms/custom_form.h"
#include "appframe/forms/form_frame.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/app/core_app.h"
#include "core/errors/exception_report.h"
#include "host/owned.h"
#include "tests/appframe/form_samples.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace XLoom;

namespace {

// Records what happens to a form as text; the hooks write into a list that outlives it.
class SampleForm : public TXCustomForm {
    X_OBJECT(SampleForm, TXCustomForm)
public:
    // Borrowed: the list must outlive the form, as FinalizeForm still writes to it during
    // destruction. It is null until a test sets it, so hooks that run during construction go
    // unrecorded unless a derived constructor fills it in.
    QStringList* Steps = nullptr;
    // Filled by a derived constructor and read in Loaded; a null icon means the form has none of
    // its own.
    QIcon OwnIcon;

protected:
    using TXCustomForm::TXCustomForm;
    // The icon is set before the base's Loaded runs, so the base finds the form already provided
    // with one and the fallback picture is not needed.
    void Loaded() override {
        if (!OwnIcon.isNull())
            setWindowIcon(OwnIcon);
        TXCustomForm::Loaded();
    }
    // The starting size matters to the life test: its later resize to 400 x 260 has to be a real
    // change to be reported.
    void InitializeForm() override {
        resize(360, 240);
        step("InitializeForm");
    }
    // Unlike Loaded, these hooks record their name and do not call the base versions.
    void InitializeLg() override { step("InitializeLg"); }
    void BeforeShow() override { step("BeforeShow"); }
    void BeforeHide() override { step("BeforeHide"); }
    void FinalizeForm() override { step("FinalizeForm"); }

private:
    void step(const char* name) {
        if (Steps)
            Steps->append(QString::fromLatin1(name));
    }
};
X_DEFINE_CLASS(SampleForm)

// Records from the start: the list is handed in before construction.
class EarlyForm : public SampleForm {
    X_OBJECT(EarlyForm, SampleForm)
public:
    // Construct offers no way to pass a list, so it travels through this static. It must point to
    // a live list before an EarlyForm is constructed.
    static inline QStringList* Shared = nullptr;

protected:
    // The list is set after the SampleForm part is built, yet InitializeForm is still recorded,
    // because the hooks run once the constructors have finished.
    explicit EarlyForm(host::Component* owner = nullptr) : SampleForm(owner) { Steps = Shared; }
};
X_DEFINE_CLASS(EarlyForm)

// A form with an icon of its own, a red square.
class IconForm : public SampleForm {
    X_OBJECT(IconForm, SampleForm)
protected:
    explicit IconForm(host::Component* owner = nullptr) : SampleForm(owner) {
        // 16 x 16 is the size the icon test asks for, so no scaling blurs the red it looks for at
        // pixel (8, 8).
        QImage own(16, 16, QImage::Format_ARGB32);
        own.fill(Qt::red);
        OwnIcon = QIcon(QPixmap::fromImage(own));
    }
};
X_DEFINE_CLASS(IconForm)

// A subscriber of a form: logs requests ("request -21"), actions ("action -21") and other
// aspects by class name, and refuses the requests it is told to.
class Subscriber {
public:
    // Without a list the subscriber logs into its own. A test that passes the form's Steps list
    // gets hooks and notifications in one sequence and can compare their order.
    explicit Subscriber(TXCustomForm* form, QStringList* log = nullptr)
        : form_(form), log_(log ? log : &own_) {
        form->AddObserverForAll(XCore::TXNotifyEvent(this, &Subscriber::seen));
    }
    // form_ turns null when the form is deleted, which happens first in the life test. If the form
    // still lives, the callback must go, or the form would later call a destroyed subscriber.
    ~Subscriber() {
        if (form_)
            form_->RemoveCallback(XCore::TXNotifyEvent(this, &Subscriber::seen));
    }
    // Looked up at each request, so a test can change the answer while the form is in use.
    QSet<int> Refuse;
    bool ThrowOnRequest = false;
    const QStringList& Log() const { return *log_; }

private:
    void seen(XCore::IXNotification* n) {
        XCore::TXCustomAspect* aspect = n->GetAspect();
        if (auto* request = dynamic_cast<XCore::TXRequestActionAspect*>(aspect)) {
            // Logged before the request is refused or the exception thrown, so a refused request
            // leaves its line too.
            log_->append(QStringLiteral("request %1").arg(request->Action));
            // The throw comes before Cancel can be reached, so a form that stays open did so
            // because of the failure, not because of a cancelled request.
            if (ThrowOnRequest)
                throw std::runtime_error("subscriber failed");
            if (Refuse.contains(request->Action))
                request->Cancel();
        } else if (auto* action = dynamic_cast<XCore::TXActionAspect*>(aspect)) {
            log_->append(QStringLiteral("action %1").arg(action->Action));
        } else {
            log_->append(aspect->ClassName());
        }
    }
    QPointer<TXCustomForm> form_;
    QStringList* log_;
    QStringList own_;
};

// Keeps the order of the log and compares prefixes only: "action -2" finds "action -21", "action
// -24" and "action -25" alike.
QStringList Matching(const QStringList& log, const QString& prefix) {
    QStringList lines;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

// The condition is never true, so the wait ends by time alone. Tests use it to let queued work
// run, or to show that something does not happen.
void Pump(int ms = 50) {
    testing_support::PumpUntil([] { return false; }, ms);
}

// The skin units, the application object (task-bar list) and, when none stands, a core
// application whose end the tests can see.
class CustomForm : public ui_testing::AppUiTest {
protected:
    // By now the test's own objects are gone. The main form is cleared and pending events are run
    // before the base takes the rest down.
    void TearDown() override {
        SetApplicationMainForm(nullptr);
        Pump(0);
        AppUiTest::TearDown();
    }
    // Without an owner the caller has to free the form, usually through host::Owned; with one, the
    // owner does it.
    static SampleForm* NewForm(host::Component* owner = nullptr) {
        return host::Construct<SampleForm>(owner);
    }
};

TEST_F(CustomForm, LifeRunsItsHooksAndReportsInOrder) {
    QStringList steps;
    SampleForm* form = NewForm();
    // Set after construction, so InitializeForm and InitializeLg are absent from this list; the
    // next test covers them.
    form->Steps = &steps;
    Subscriber subscriber(form, &steps);
    form->show();
    form->resize(400, 260);
    form->hide();
    form->Free();
    const auto at = [&](const char* s) { return steps.indexOf(QString::fromLatin1(s)); };
    // Presence is checked first because indexOf gives -1 for a missing line, and -1 would pass as
    // "earlier" in the comparisons below.
    for (const char* s : {"BeforeShow", "TXShownAspect", "TXSizeChangedAspect", "BeforeHide",
                          "TXHiddenAspect", "TXDestroyingAspect", "FinalizeForm"})
        EXPECT_GE(at(s), 0) << s << " missing from " << steps.join(", ").toStdString();
    EXPECT_LT(at("BeforeShow"), at("TXShownAspect"));
    // Uses the last size report, as showing the form may cause one of its own before
    // TXShownAspect; the last one comes from the resize after show.
    EXPECT_LT(at("TXShownAspect"), int(steps.lastIndexOf("TXSizeChangedAspect")));
    EXPECT_LT(at("TXShownAspect"), at("BeforeHide"));
    EXPECT_LT(at("BeforeHide"), at("TXHiddenAspect"));
    EXPECT_LT(at("TXHiddenAspect"), at("TXDestroyingAspect"));
    EXPECT_LT(at("TXDestroyingAspect"), at("FinalizeForm"));
}

TEST_F(CustomForm, ConstructionInitializesThenTakesTheLanguageOnce) {
    QStringList steps;
    EarlyForm::Shared = &steps;
    host::Owned<EarlyForm> form(host::Construct<EarlyForm>());
    EXPECT_EQ(steps, QStringList({"InitializeForm", "InitializeLg"}));
    QWidget parent;
    form->setParent(&parent, Qt::Widget);
    // One call came from construction, the second from giving the form a parent.
    EXPECT_EQ(steps.count("InitializeLg"), 2);
    // parent was declared after form and is destroyed first. Still attached, the form would be
    // deleted as its child and then a second time by its Owned holder.
    form->setParent(nullptr, Qt::Window);
}

struct CloseCase {
    const char* name;
    bool refuse;
    bool mainForm;
    bool stillVisible;
    QStringList requests; // requests and actions, in order
    // Compared only when the fixture made the core application itself.
    bool terminated;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseTable : public CustomForm, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTable, SubscribersDecideWhetherTheFormCloses) {
    const CloseCase& c = GetParam();
    host::Owned<SampleForm> form(NewForm());
    // Declared after the form, so it is destroyed first and unsubscribes from a form that still
    // exists. The other tests keep this order too.
    Subscriber subscriber(form.get());
    if (c.refuse)
        subscriber.Refuse.insert(xaFormClose);
    if (c.mainForm)
        SetApplicationMainForm(form.get());
    form->show();
    form->close();
    Pump();
    EXPECT_EQ(form->isVisible(), c.stillVisible);
    // The two filtered lists are joined, so requests come before actions here whatever their order
    // in the log. A refused close leaves just "request -21".
    EXPECT_EQ(Matching(subscriber.Log(), "request -21") + Matching(subscriber.Log(), "action -21"),
              c.requests);
    if (!c.stillVisible) {
        // A hidden report that never came gives -1 and fails here as well, since the action was
        // found above.
        EXPECT_GT(subscriber.Log().indexOf("TXHiddenAspect"),
                  subscriber.Log().indexOf("action -21"));
    }
    // An application that stood before the test may have a state of its own, so its end is not
    // judged.
    if (OwnsCoreApp()) {
        EXPECT_EQ(XCore::KWCoreApp()->Terminated(), c.terminated);
    }
}

// The last argument names each row in the test output. GoogleTest needs these names to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, CloseTable,
    ::testing::Values(
        CloseCase{"RefusedKeepsTheFormOpen", true, false, true, {"request -21"}, false},
        CloseCase{"RefusedOnTheMainFormEndsNothing", true, true, true, {"request -21"}, false},
        CloseCase{"AllowedClosesAfterTheAction",
                  false,
                  false,
                  false,
                  {"request -21", "action -21"},
                  false},
        CloseCase{"AllowedOnTheMainFormEndsTheApplication",
                  false,
                  true,
                  false,
                  {"request -21", "action -21"},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    TFormBorderStyle border;
    bool refuse;
    // Expected after show: minimum and maximum both equal to the current size. A dialog border
    // leads to this even when no subscriber refuses.
    bool fixed;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SizeTable : public CustomForm, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeTable, RefusedSizingFixesTheSizeAllowedKeepsTheLimits) {
    const SizeCase& c = GetParam();
    host::Owned<SampleForm> form(NewForm());
    Subscriber subscriber(form.get());
    form->SetBorderStyle(c.border);
    // The two zeros set no upper limit, which is why the allowed case expects QWIDGETSIZE_MAX for
    // both directions.
    form->SetSizeConstraints({640, 480, 0, 0});
    // Larger than the minimum of 640 x 480, so a size fixed at 700 x 520 cannot be mistaken for
    // the limit.
    form->resize(700, 520);
    if (c.refuse)
        subscriber.Refuse.insert(xaFormSize);
    form->show();
    // Reports the subscribers' answer alone: in the DialogBorderIsFixed row it is true although
    // the size is fixed.
    EXPECT_EQ(form->SizingAllowed(), !c.refuse);
    if (c.fixed) {
        EXPECT_EQ(form->minimumSize(), QSize(700, 520));
        EXPECT_EQ(form->maximumSize(), QSize(700, 520));
        // The program still sizes the form.
        form->SetClientWidth(720);
        EXPECT_EQ(form->GetClientWidth(), 720);
        // The fixed limits have moved along with the new width; had they stayed at 700, they would
        // have blocked the change to 720.
        EXPECT_EQ(form->minimumSize(), form->maximumSize());
    } else {
        EXPECT_EQ(form->minimumSize(), QSize(640, 480));
        EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    // Asking is not acting: no action follows a permission check.
    EXPECT_TRUE(Matching(subscriber.Log(), "action").isEmpty());
    // The answer changes when the subscribers change their mind.
    subscriber.Refuse.clear();
    form->RefreshPermissions();
    // With no refusal left, the border alone decides: the SizeableRefused row gets its range back,
    // the dialog stays fixed.
    EXPECT_EQ(form->minimumSize() == form->maximumSize(), !IsSizeableBorder(c.border));
}

INSTANTIATE_TEST_SUITE_P(Rows, SizeTable,
                         ::testing::Values(SizeCase{"SizeableAllowed", bsSizeable, false, false},
                                           SizeCase{"SizeableRefused", bsSizeable, true, true},
                                           SizeCase{"DialogBorderIsFixed", bsDialog, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    const char* name;
    Qt::WindowState asked;
    bool refuse;
    // Chooses between SetWindowState, the program's own call, and Qt's setWindowState, which
    // stands in for a change from outside and can be refused.
    bool byProgram;
    Qt::WindowState after;
    QStringList actions;
};
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class StateTable : public CustomForm, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTable, RefusedMaximizeOrMinimizeIsPutBack) {
    const StateCase& c = GetParam();
    host::Owned<SampleForm> form(NewForm());
    Subscriber subscriber(form.get());
    form->show();
    // The state is changed on a window that is really on screen, as it would be for a user.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    if (c.refuse)
        subscriber.Refuse = {xaFormMaximize, xaFormMinimize};
    if (c.byProgram)
        form->SetWindowState(WindowStateOf(c.asked));
    else
        form->setWindowState(c.asked);
    // Events have to run before the check, so that a refused state has had time to be put back.
    Pump();
    EXPECT_EQ(form->windowState(), Qt::WindowStates(c.after));
    // The prefix covers both maximize (-24) and minimize (-25), so an action of the wrong kind
    // fails the row too. The program's own maximize expects none at all.
    EXPECT_EQ(Matching(subscriber.Log(), "action -2"), c.actions);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StateTable,
    ::testing::Values(
        StateCase{"MaximizeRefused", Qt::WindowMaximized, true, false, Qt::WindowNoState, {}},
        StateCase{"MaximizeAllowed",
                  Qt::WindowMaximized,
                  false,
                  false,
                  Qt::WindowMaximized,
                  {"action -24"}},
        StateCase{"MinimizeRefused", Qt::WindowMinimized, true, false, Qt::WindowNoState, {}},
        StateCase{"MinimizeAllowed",
                  Qt::WindowMinimized,
                  false,
                  false,
                  Qt::WindowMinimized,
                  {"action -25"}},
        StateCase{"TheProgramsOwnMaximizeStands",
                  Qt::WindowMaximized,
                  true,
                  true,
                  Qt::WindowMaximized,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomForm, RefusedMaximizeTakesTheMaximizeButtonAway) {
    host::Owned<SampleForm> form(NewForm());
    Subscriber subscriber(form.get());
    subscriber.Refuse.insert(xaFormMaximize);
    form->show();
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The button has two sources that must agree: the flag for the window manager and the caption
    // state for the skinned frame.
    EXPECT_FALSE(form->Frame()->CaptionState().CanMaximize);
    subscriber.Refuse.clear();
    form->RefreshPermissions();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Qt hides a visible window when its flags change, so the form has to be shown again after the
    // button is restored.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(CustomForm, ASubscriberThatFailsRefusesAndIsReported) {
    QStringList reported;
    // The handler is a plain function pointer, which a lambda with captures cannot become. A
    // static can be used without a capture, and it is pointed at this run's list each time.
    static QStringList* sink = nullptr;
    sink = &reported;
    XCore::SetApplicationExceptionHandler(
        XCore::TXExceptionHandler(+[](const std::exception_ptr&) { sink->append("failed"); }));
    {
        // The inner scope ends the form and its subscriber while the handler is still installed,
        // so a late failure is collected too.
        host::Owned<SampleForm> form(NewForm());
        Subscriber subscriber(form.get());
        subscriber.ThrowOnRequest = true;
        form->show();
        EXPECT_FALSE(form->SizingAllowed());
        form->close();
        EXPECT_TRUE(form->isVisible());
        form->setWindowState(Qt::WindowMaximized);
        Pump();
        EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    }
    XCore::SetApplicationExceptionHandler({});
    // One failure each for the sizing, close and maximize requests; more are accepted, as the form
    // may ask again on its own.
    EXPECT_GE(reported.size(), 3);
}

TEST_F(CustomForm, ExecuteModalReturnsTheResultOnceClosingIsAllowed) {
    host::Owned<SampleForm> form(NewForm());
    Subscriber subscriber(form.get());
    subscriber.Refuse.insert(xaFormClose);
    bool modalInside = false, stayedAfterRefusal = false;
    // Scheduled beforehand because ExecuteModal does not return until the loop ends; the steps run
    // inside that loop.
    QTimer::singleShot(20, form.get(), [&] {
        modalInside = form->IsModal();
        form->SetModalResult(7); // refused: the loop goes on
        // Results are kept in variables and checked after the loop, when the form's state has
        // already changed.
        stayedAfterRefusal = form->isVisible();
        subscriber.Refuse.clear();
        form->SetModalResult(7);
    });
    EXPECT_EQ(form->ExecuteModal(), 7);
    EXPECT_TRUE(modalInside);
    EXPECT_TRUE(stayedAfterRefusal);
    EXPECT_FALSE(form->IsModal());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CustomForm, ReleasedInsideItsModalLoopIsFreedAfterTheLoop) {
    // A QPointer, not an Owned holder: the form frees itself here, and the pointer turning null is
    // the proof.
    QPointer<SampleForm> form(NewForm());
    bool aliveAfterLoop = false;
    QTimer::singleShot(20, form.data(), [&] {
        form->Release();
        Pump(30); // the release waits for the loop
        form->SetModalResult(1);
    });
    EXPECT_EQ(form->ExecuteModal(), 1);
    // Taken before the next Pump, which is what lets the postponed release run.
    aliveAfterLoop = !form.isNull();
    Pump();
    EXPECT_TRUE(aliveAfterLoop);
    EXPECT_TRUE(form.isNull());
}

struct TaskBarCase {
    const char* name;
    bool listed;
    // Runs after the listed flag is set and may delete the form, so the test must not use a raw
    // pointer afterwards.
    std::function<void(SampleForm*)> step;
    bool inList;
};
void PrintTo(const TaskBarCase& c, std::ostream* os) {
    *os << c.name;
}

class TaskBarTable : public CustomForm, public ::testing::WithParamInterface<TaskBarCase> {};

TEST_P(TaskBarTable, VisibleListedFormsAreInTheApplicationsList) {
    const TaskBarCase& c = GetParam();
    QPointer<SampleForm> form(NewForm());
    form->SetTaskBarListed(c.listed);
    c.step(form.data());
    // For the row that deletes the form, data() is null and is simply not found. The count at the
    // end is what shows that no stale entry was left behind.
    EXPECT_EQ(KWApp()->TaskBarForms().IndexOf(form.data()) >= 0, c.inList);
    if (form)
        form->Free();
    // Forms still visible are freed as well, so this also checks that destruction alone takes a
    // form off the list.
    EXPECT_EQ(KWApp()->TaskBarForms().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TaskBarTable,
    ::testing::Values(TaskBarCase{"Hidden", true, [](SampleForm*) {}, false},
                      TaskBarCase{"Shown", true, [](SampleForm* f) { f->show(); }, true},
                      TaskBarCase{"ShownThenHidden", true,
                                  [](SampleForm* f) {
                                      f->show();
                                      f->hide();
                                  },
                                  false},
                      TaskBarCase{"NotListed", false, [](SampleForm* f) { f->show(); }, false},
                      TaskBarCase{"UnlistedWhileShown", true,
                                  [](SampleForm* f) {
                                      f->show();
                                      f->SetTaskBarListed(false);
                                  },
                                  false},
                      TaskBarCase{"ListedWhileShown", false,
                                  [](SampleForm* f) {
                                      // The form was shown unlisted; turning the flag on must add
                                      // it at once, without hiding and showing it again.
                                      f->show();
                                      f->SetTaskBarListed(true);
                                  },
                                  true},
                      TaskBarCase{"DeletedWhileShown", true,
                                  [](SampleForm* f) {
                                      f->show();
                                      delete f;
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    bool cancelButton;
    bool defaultButton;
    Qt::Key key;
    bool stillVisible;
    int result;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyTable : public CustomForm, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, EscapeAndEnterFollowTheCancelAndDefaultButtons) {
    const KeyCase& c = GetParam();
    host::Owned<SampleForm> form(NewForm());
    // Holds the focus so that the key starts in a control that is not a button and has to find its
    // way to the right one.
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(10, 10, 200, 24);
    if (c.cancelButton) {
        // The form is both owner and parent, so the test does not free the button.
        auto* cancel = host::Construct<TXButton>(form.get(), form.get());
        cancel->setGeometry(200, 200, 75, 23);
        cancel->SetCancel(true);
        cancel->SetModalResult(2);
    }
    if (c.defaultButton) {
        auto* ok = host::Construct<TXButton>(form.get(), form.get());
        ok->setGeometry(110, 200, 75, 23);
        ok->SetDefault(true);
        ok->SetModalResult(1);
    }
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    edit->setFocus();
    // A known starting value: a 0 afterwards means no button has set its result.
    form->setResult(0);
    QTest::keyClick(edit, c.key);
    EXPECT_EQ(form->isVisible(), c.stillVisible);
    // Qt's own Rejected is 0 as well, so it takes the visibility check above to show that nothing
    // closed the form.
    EXPECT_EQ(form->result(), c.result);
}

// The two "does nothing" rows keep the other button in place, which shows that Escape does not
// click the default button and Enter does not click the cancel button.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyTable,
    ::testing::Values(
        KeyCase{"EscapeClicksCancel", true, true, Qt::Key_Escape, false, 2},
        KeyCase{"EscapeWithoutCancelDoesNothing", false, true, Qt::Key_Escape, true, 0},
        KeyCase{"EnterClicksDefault", true, true, Qt::Key_Return, false, 1},
        KeyCase{"EnterWithoutDefaultDoesNothing", true, false, Qt::Key_Return, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomForm, FormsOfOneClassAndOwnerGetDistinctNames) {
    // Frees both forms, which is why they are held as raw pointers.
    host::Owned<XCore::TXComponent> owner(host::Construct<XCore::TXComponent>());
    SampleForm* first = NewForm(owner.get());
    SampleForm* second = NewForm(owner.get());
    EXPECT_EQ(first->Name(), "SampleForm");
    EXPECT_EQ(second->Name(), "SampleForm1");
    second->SetName("SampleForm");
    // Asking for a name already taken must not produce a duplicate; which name is given instead is
    // left open.
    EXPECT_NE(second->Name(), first->Name());
    EXPECT_EQ(second->objectName(), second->Name());
}

TEST_F(CustomForm, AFormWithoutIconTakesTheSkinsApplicationPicture) {
    host::Owned<SampleForm> plain(NewForm());
    // Both pictures are brought to one format, as images that differ in format could compare
    // unequal with the same pixels.
    const QImage expected =
        SkinApplicationIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // Two null images are equal, so without this check a missing application picture would let the
    // comparison pass.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(plain->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              expected);

    host::Owned<IconForm> own(host::Construct<IconForm>());
    EXPECT_EQ(own->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(CustomForm, SkinnedFormInBothSkins) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    host::Owned<SampleForm> system(NewForm());
    // Overrides the skin for this form alone, so two forms with different skins stand side by side
    // in one process.
    system->Skin()->SetSkinName(SystemStyleName());
    host::Owned<SampleForm> project(NewForm());
    for (SampleForm* form : {system.get(), project.get()}) {
        ui_testing::FillSampleForm(form);
        form->SetSizeConstraints({480, 360, 0, 0});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    project->activateWindow();
    QApplication::processEvents();
    // Under the system skin the window manager draws the frame; under the project skin the form
    // paints it itself.
    EXPECT_FALSE(system->Frame()->IsPainted());
    EXPECT_TRUE(project->Frame()->IsPainted());
    const QString path = ui_testing::SaveScreen(
        ui_testing::SideBySide(
            {ui_testing::RenderPicture(system.get()), ui_testing::RenderPicture(project.get())},
            {"\"Windows\" skin (client area; the window manager draws the frame)",
             "Project skin \"" + ProjectStyleName() + "\""}),
        "custom_form");
    EXPECT_FALSE(path.isEmpty());
    // A picture can be saved even when part of a style failed to load, so the collected errors are
    // checked separately.
    EXPECT_TRUE(StyleErrors.isEmpty()) << StyleErrors.join('\n').toStdString();
}

} // namespace

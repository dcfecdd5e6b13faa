// Every kind of handler that Qt's code reaches raises once: a button's click, a label's click,
// a list's selection, an image's click, an observer of a control's size, a delayed call.
// Each time the application's error path reports the failure, and the event loop goes on.
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/lists/list_view.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "core/errors/exception_report.h"
#include "core/messaging/aspects.h"
#include "host/exceptions.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace XLoom;

namespace {

// Thrown by the handlers and compared in the test, so a report with another text would not match.
const QString kFailure = QStringLiteral("the handler failed");

// Takes no arguments, which suits the button's signal and the delayed call. The two functions
// below adapt it to handlers that receive an object or a notification.
[[noreturn]] void Raise() {
    throw host::Exception(kFailure);
}

void RaiseFromSender(host::Object*) {
    Raise();
}

void RaiseFromNotification(XCore::IXNotification*) {
    Raise();
}

// Records what reaches the application's error path.
class ReportedErrors : public host::Object {
public:
    // An exception_ptr cannot be inspected directly, so it is thrown again and caught by type. The
    // pointer must not be null. Another type is noted as "(unknown)", which makes the later
    // comparison fail instead of letting the exception escape.
    void Take(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const host::Exception& e) {
            Messages << e.Message();
        } catch (...) {
            Messages << QStringLiteral("(unknown)");
        }
    }
    QStringList Messages;
};

// Ties a test name to an action. The action gets a parent that is already shown and leaves the new
// control to it.
struct ThrowCase {
    const char* name;
    // Makes a control on Parent whose handler raises, and provokes the handler.
    std::function<void(QWidget& parent)> provoke;
};

class GuardedEvents : public ui_testing::UiTest, public ::testing::WithParamInterface<ThrowCase> {
protected:
    // The recorder is made before the handler is installed, because the handler holds its address.
    void SetUp() override {
        UiTest::SetUp();
        errors_ = host::Construct<ReportedErrors>();
        XCore::SetApplicationExceptionHandler(
            XCore::TXExceptionHandler(errors_, &ReportedErrors::Take));
    }
    void TearDown() override {
        // Taken out before the recorder is freed; a report in between would otherwise call into a
        // deleted object.
        XCore::SetApplicationExceptionHandler({});
        errors_->Free();
        UiTest::TearDown();
    }
    ReportedErrors* errors_ = nullptr;
};

TEST_P(GuardedEvents, TheFailureIsReportedAndTheLoopGoesOn) {
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    // The handler may run inside this call, as with a mouse click, or only later in the event
    // loop, as with the delayed call. An exception that came out of here would end the test.
    GetParam().provoke(parent);
    // Pumping covers both kinds: it ends at once if the report is already there, and otherwise
    // runs the loop until it comes.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !errors_->Messages.isEmpty(); }));
    // Compares the whole list, so a failure reported twice does not pass, nor does one of another
    // type.
    EXPECT_EQ(errors_->Messages, QStringList{kFailure});
    bool later = false;
    // A zero timer fires only when the loop turns again, so it shows that events are still
    // delivered after the failure.
    QTimer::singleShot(0, &parent, [&later] { later = true; });
    EXPECT_TRUE(testing_support::PumpUntil([&later] { return later; }));
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, GuardedEvents,
    ::testing::Values(ThrowCase{"ButtonClick",
                                [](QWidget& parent) {
                                    // No owner is given; the button is a child of the parent
                                    // widget and is deleted with it. The other cases do the same.
                                    auto* button = MakeControl<TXButton>(nullptr, &parent, "OKBtn");
                                    button->setGeometry(8, 8, 75, 23);
                                    // Qt does not support exceptions passing through its signal
                                    // and event code, so the function is connected through the
                                    // guard and not with a plain connect.
                                    ConnectGuarded(button, &QPushButton::clicked, &parent, &Raise);
                                    QTest::mouseClick(button, Qt::LeftButton);
                                }},
                      ThrowCase{"LabelClick",
                                [](QWidget& parent) {
                                    auto* label = MakeControl<TXLabel>(nullptr, &parent, "Label");
                                    label->SetCaption("Photos");
                                    // Assigned straight to the control's own handler, not through
                                    // ConnectGuarded, so here the control has to catch the failure
                                    // itself.
                                    label->OnClick = TXNotifyEventHandler(&RaiseFromSender);
                                    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
                                }},
                      ThrowCase{"ListSelect",
                                [](QWidget& parent) {
                                    auto* list = MakeControl<TXListView>(nullptr, &parent, "List");
                                    list->setGeometry(0, 0, 200, 100);
                                    // The item is added before the handler is set, so only the
                                    // selection below can raise.
                                    TXListItem* item = list->AddItem("IMG_0001.JPG");
                                    list->OnSelectItem = [](TXListItem*, bool) { Raise(); };
                                    // Selecting from code is enough to reach the handler; no mouse
                                    // event is needed.
                                    list->SetSelected(item);
                                }},
                      ThrowCase{"ImageClick",
                                [](QWidget& parent) {
                                    auto* image = MakeControl<TXImage>(nullptr, &parent, "Image");
                                    image->SetBounds({8, 8, 32, 32});
                                    image->OnClick = [](TXImage*) { Raise(); };
                                    // The point is in the image's own coordinates: (4, 4) lies
                                    // inside its 32 x 32 pixels, although the image starts at (8,
                                    // 8) in the parent.
                                    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(4, 4));
                                }},
                      ThrowCase{"ObserverOfASize",
                                [](QWidget& parent) {
                                    auto* label = MakeControl<TXLabel>(nullptr, &parent, "Label");
                                    // The observer is added before the resize, which is the change
                                    // it has to hear of.
                                    label->Skin()->AddObserverForAll(
                                        XCore::TXNotifyEvent(&RaiseFromNotification));
                                    label->resize(120, 20);
                                }},
                      ThrowCase{"DelayedCall",
                                [](QWidget& parent) { CallLater(0, &parent, &Raise); }}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

} // namespace

/*
 * Stands between the host application and the program's handlers. The constructor points the
 * application's events, its exception handler and its message callback at private forwarders,
 * which fire this window's own events when they are assigned; the destructor undoes those
 * bindings. Messages sent to the window itself take another path, through WndProc, which picks out
 * the request to close and WM_COPYDATA and offers everything else to OnXMessage.
 */
#include "core/components/msg_window.h"

#include "core/app/app_message_callback.h"
#include "core/app/startup.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"

#include <QWidget>

namespace XCore::XEngine {

X_DEFINE_CLASS(TXMsgWindow)

namespace {

constexpr uintptr_t kActivateTerminate = 2;
constexpr uintptr_t kCopyDataActivate = 1;

} // namespace

// Calls Bind(application event, window's forwarder) for every application event the
// window takes over.
#define X_FOR_EACH_APP_EVENT(Bind)                                                                 \
    Bind(OnActionExecute, doActionExecute);                                                        \
    Bind(OnActionUpdate, doActionUpdate);                                                          \
    Bind(OnActivate, doActivate);                                                                  \
    Bind(OnDeactivate, doDeactivate);                                                              \
    Bind(OnIdle, doIdle);                                                                          \
    Bind(OnHelp, doHelp);                                                                          \
    Bind(OnHint, doHint);                                                                          \
    Bind(OnMinimize, doMinimize);                                                                  \
    Bind(OnRestore, doRestore);                                                                    \
    Bind(OnShowHint, doShowHint);                                                                  \
    Bind(OnShortCut, doShortCut);                                                                  \
    Bind(OnSettingChange, doSettingChange);                                                        \
    Bind(OnModalBegin, doModalBegin);                                                              \
    Bind(OnModalEnd, doModalEnd)

TXMsgWindow::TXMsgWindow(host::Component* owner) : TXEngineBox(owner) {
    // An owner that is a widget but not a top-level window does not count, and leaves the main
    // form null.
    if (auto* form = dynamic_cast<QWidget*>(owner); form && form->isWindow())
        mainForm_ = form;
    // The title is copied once, here, so it has to be set on the application before this window is
    // created if the caption is to match it.
    if (host::Application* app = host::Application::Instance())
        OwnWindow()->SetText(app->Title());
    takeOverApplicationEvents();
}

TXMsgWindow::~TXMsgWindow() {
    releaseApplicationEvents();
}

void TXMsgWindow::takeOverApplicationEvents() {
    if (host::Application* app = host::Application::Instance()) {
// Taking the type from the event itself lets one macro bind events of different signatures. The
// assignment replaces a handler that was there before; it is neither called nor kept.
#define X_BIND(Event, Forwarder) app->Event = decltype(app->Event)(this, &TXMsgWindow::Forwarder)
        X_FOR_EACH_APP_EVENT(X_BIND);
#undef X_BIND
    }
    SetApplicationExceptionHandler(TXExceptionHandler(this, &TXMsgWindow::doException));
    SetAppMessageCallback(TXAppMessageEvent(this, &TXMsgWindow::doMessage));
}

void TXMsgWindow::releaseApplicationEvents() {
    if (host::Application* app = host::Application::Current()) {
#define X_UNBIND(Event, Forwarder)                                                                 \
    if (app->Event == decltype(app->Event)(this, &TXMsgWindow::Forwarder))                         \
    app->Event = {}
        X_FOR_EACH_APP_EVENT(X_UNBIND);
#undef X_UNBIND
    }
    // Only what this window set: another window may have taken the application over since.
    if (ApplicationExceptionHandler() == TXExceptionHandler(this, &TXMsgWindow::doException))
        SetApplicationExceptionHandler({});
    if (AppMessageCallback() == TXAppMessageEvent(this, &TXMsgWindow::doMessage))
        SetAppMessageCallback({});
}

#undef X_FOR_EACH_APP_EVENT

void TXMsgWindow::WndProc(host::WindowMessage& message) {
    const uint32_t activate = ActivateApplicationMessage();
    // Without the test for 0, an activation id of 0 would make message 0 with wParam 2 look like a
    // request to close. The activation message with another wParam falls through to OnXMessage.
    if (activate != 0 && message.Msg == activate && message.WParam == kActivateTerminate) {
        if (OnTerminate)
            OnTerminate(this);
        // The result is 1 even when no OnTerminate is assigned, so the sender cannot tell from it
        // whether a handler ran.
        message.Result = 1;
        return;
    }
    if (message.Msg == host::WM_COPYDATA) {
        copyData(message);
        message.Result = 1;
        return;
    }
    // A handler that wants its own Result returned must set handled; otherwise the result is put
    // back to 0.
    bool handled = false;
    if (OnXMessage)
        OnXMessage(message, handled);
    if (!handled)
        message.Result = 0;
}

void TXMsgWindow::copyData(host::WindowMessage& message) {
    const auto* data = reinterpret_cast<const host::CopyDataStruct*>(message.LParam);
    // A message without data counts as kind 0 with an empty text: it activates nothing, but still
    // reaches OnWMCopyData.
    const uintptr_t kind = data ? data->DwData : 0;
    QString text;
    try {
        // UTF-16 within the given bytes, up to a terminating zero when there is one.
        if (data && data->LpData && data->CbData >= 2) {
            // The length comes from the byte count, so a text needs no terminator. Ten bytes
            // holding "ab", a zero and "cd" make five units and are cut to "ab"; an odd last byte
            // is dropped by the division.
            text = QString::fromUtf16(static_cast<const char16_t*>(data->LpData), data->CbData / 2);
            if (const qsizetype end = text.indexOf(QChar(0)); end >= 0)
                text.truncate(end);
        }
    } catch (...) {
        // Clearing here keeps a partly decoded text from being passed on to the event.
        text.clear();
        CheckThreadError();
    }
    // Activation has its own try block, apart from the decoding, so a failure while restoring is
    // caught here and does not leave through the window procedure unexamined.
    if (kind == kCopyDataActivate) {
        try {
            if (host::Application* app = host::Application::Instance()) {
                if (app->IsMinimized())
                    app->Restore();
                else
                    app->BringToFront();
            }
        } catch (...) {
            CheckThreadError();
        }
    }
    // Fires for every kind, the activating one included, and after the application has been
    // restored or raised. The message's wParam is passed as the sender's window.
    if (OnWMCopyData)
        OnWMCopyData(this, message.WParam, text, kind);
}

void TXMsgWindow::MinimizeApp() {
    if (host::Application* app = host::Application::Instance())
        app->Minimize();
}

void TXMsgWindow::RestoreApp() {
    if (host::Application* app = host::Application::Instance())
        app->Restore();
}

void TXMsgWindow::ShowMainForm() {
    // The QPointer turns null when the form is destroyed, so a call after that does nothing.
    if (mainForm_)
        mainForm_->show();
}

void TXMsgWindow::doActionExecute(host::Object* action, bool& handled) {
    if (OnActionExecute)
        OnActionExecute(action, handled);
}

void TXMsgWindow::doActionUpdate(host::Object* action, bool& handled) {
    if (OnActionUpdate)
        OnActionUpdate(action, handled);
}

void TXMsgWindow::doActivate(host::Object* sender) {
    if (OnActivate)
        OnActivate(sender);
}

void TXMsgWindow::doDeactivate(host::Object* sender) {
    if (OnDeactivate)
        OnDeactivate(sender);
}

// An exception nobody handles is dropped without a message; a silent abort never comes.
void TXMsgWindow::doException(const std::exception_ptr& error) {
    // An exception_ptr shows its type only when rethrown, so the error is thrown again just to
    // sort out EAbort. Other types land in the empty catch-all and go on to the report below. The
    // pointer must hold an exception, since rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const host::EAbort&) {
        return;
    } catch (...) {
    }
    if (OnException)
        OnException(this, error);
}

// With no handler, done keeps the value the caller gave it; the handled flags of the action and
// shortcut forwarders behave the same way.
void TXMsgWindow::doIdle(host::Object* sender, bool& done) {
    if (OnIdle)
        OnIdle(sender, done);
}

bool TXMsgWindow::doHelp(uint16_t command, intptr_t data, bool& callHelp) {
    // With no handler the answer is false and callHelp stays as the caller set it.
    return OnHelp ? OnHelp(command, data, callHelp) : false;
}

// Unlike the plain forwarders this one has a fallback: with no OnHint assigned, the application
// runs its hint action. An assigned handler takes the place of that step, so it must run the
// action itself if it still wants it.
void TXMsgWindow::doHint(host::Object* sender) {
    if (OnHint)
        OnHint(sender);
    else if (host::Application* app = host::Application::Instance())
        app->ExecuteHintAction();
}

// Serves the application's message callback, not this window's own messages, which go to
// OnXMessage. A message already marked as handled is not offered again.
void TXMsgWindow::doMessage(host::WindowMessage& message, bool& handled) {
    if (!handled && OnMessage)
        OnMessage(message, handled);
}

void TXMsgWindow::doMinimize(host::Object* sender) {
    if (OnMinimize)
        OnMinimize(sender);
}

void TXMsgWindow::doRestore(host::Object* sender) {
    if (OnRestore)
        OnRestore(sender);
}

// The text, the flag and the hint data are passed by reference, so a handler's changes reach the
// application; with no handler they stay untouched.
void TXMsgWindow::doShowHint(QString& hintStr, bool& canShow, host::HintInfo& hintInfo) {
    if (OnShowHint)
        OnShowHint(hintStr, canShow, hintInfo);
}

void TXMsgWindow::doShortCut(int key, bool& handled) {
    if (OnShortCut)
        OnShortCut(key, handled);
}

// The result is the caller's variable, and it keeps its value unless a handler changes it.
void TXMsgWindow::doSettingChange(host::Object* sender, int flag, const QString& section,
                                  intptr_t& result) {
    if (OnSettingChange)
        OnSettingChange(sender, flag, section, result);
}

void TXMsgWindow::doModalBegin(host::Object* sender) {
    if (OnModalBegin)
        OnModalBegin(sender);
}

void TXMsgWindow::doModalEnd(host::Object* sender) {
    if (OnModalEnd)
        OnModalEnd(sender);
}

} // namespace XCore::XEngine

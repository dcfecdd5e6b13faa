#include "core/engine/engine.h"

#include "core/errors/exception_report.h"
#include "core/messaging/thread_rule.h"

namespace XCore {

X_DEFINE_CLASS(TXHandleManager)
X_DEFINE_CLASS(TXCustomEngine)
X_DEFINE_CLASS(TXEngine)

namespace {

// What a message is, for a report: a notification's aspect, else the message itself.
const host::Object* describedBy(const Ref<IXMessage>& msg) {
    if (Ref<IXNotification> n = msg.as<IXNotification>())
        return n->GetAspect();
    return dynamic_cast<const host::Object*>(msg.get());
}

} // namespace

void TXCustomEngine::Initialize() {
    TXCustomGear::Initialize();
    // An engine's own notifications go through its own queue.
    BindEngine(this);
    queue_ = std::make_unique<TXMessageQueue>();
    gears_ = std::make_unique<TXGearList>();
}

void TXCustomEngine::DestroyParts() {
    handleProvider_ = nullptr;
    gears_.reset();
    queue_.reset();
    TXCustomGear::DestroyParts();
}

void TXCustomEngine::RemoveMessages(const host::Object* target) {
    if (queue_)
        queue_->RemoveTarget(target);
}

void TXCustomEngine::SendMessage(host::Object* target, const Ref<IXMessage>& msg) {
    // Sending drains the queue in the calling thread, with everything posted for the main
    // thread in it.
    CheckThreadRule(*this, describedBy(msg));
    queue_->Send(target, msg);
}

void TXCustomEngine::PostMessage(host::Object* target, const Ref<IXMessage>& msg) {
    queue_->Post(target, msg, GetWindowHandle());
}

Ref<IXGear> TXCustomEngine::FindGear(const QString& name) {
    for (const Ref<IXGear>& gear : *gears_)
        if (gear && gear->GetName() == name)
            return gear;
    return nullptr;
}

void TXCustomEngine::Start() {
    TXCustomGear::Start();
    for (const Ref<IXGear>& gear : *gears_)
        gear->Start();
}

void TXCustomEngine::Stop() {
    TXCustomGear::Stop();
    for (const Ref<IXGear>& gear : *gears_)
        gear->Stop();
}

host::MessageWindow* TXCustomEngine::GetWindowHandle() const {
    return handleProvider_ ? handleProvider_->GetHandle() : nullptr;
}

void TXCustomEngine::WndProc(host::WindowMessage& message) {
    if (message.Msg == WM_XENGINE_QUEUE)
        drainQueue();
    else
        message.Result = 0;
}

void TXCustomEngine::drainQueue() {
    host::MessageWindow* window = GetWindowHandle();
    // One drain runs everything queued so far: the wake-ups still waiting are redundant.
    if (window)
        window->RemovePostedMessages(WM_XENGINE_QUEUE);
    try {
        queue_->ProcessMessages();
    } catch (...) {
        // The pairs behind the failed one must not wait for an unrelated later post.
        if (window && queue_->Count() > 0)
            window->PostMessage(WM_XENGINE_QUEUE);
        ReportException(std::current_exception());
    }
}

void TXEngine::Initialize() {
    TXCustomEngine::Initialize();
    handleManager_ = Construct<TXHandleManager>(host::MessageWindow::WindowMethod(
        static_cast<TXCustomEngine*>(this), &TXCustomEngine::WndProc));
    handleProvider_ = handleManager_;
}

void TXEngine::DestroyParts() {
    handleProvider_ = nullptr;
    if (TXHandleManager* manager = handleManager_) {
        handleManager_ = nullptr;
        manager->Free();
    }
    TXCustomEngine::DestroyParts();
}

} // namespace XCore

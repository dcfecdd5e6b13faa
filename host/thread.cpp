/*
 * Runs Execute on a std::thread and announces its end through a CallReceiver living on the
 * application's thread. The worker sets finished_ before it posts, so the handler already sees
 * Finished as true.
 */
#include "host/thread.h"

#include "host/call_receiver.h"

#include <QCoreApplication>

namespace host {

X_DEFINE_CLASS(Thread)

Thread::Thread() : context_(std::make_unique<CallReceiver>()) {
    if (QCoreApplication* app = QCoreApplication::instance())
        context_->moveToThread(app->thread());
}

Thread::~Thread() {
    if (thread_.joinable()) {
        // A thread cannot join itself, so it is detached when destroyed from its own code.
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void Thread::Start() {
    thread_ = std::thread([this] { run(); });
}

void Thread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void Thread::SetOnTerminate(std::function<void(Thread*)> handler) {
    std::lock_guard lock(handlerMutex_);
    onTerminate_ = std::move(handler);
}

void Thread::run() {
    try {
        Execute();
    } catch (...) {
        // A thread's work reports through its own records; nothing may escape the thread.
    }
    AfterExecute();
    finished_.store(true, std::memory_order_release);
    announceOnMainThread();
}

void Thread::announceOnMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    auto announce = [this] {
        std::function<void(Thread*)> handler;
        {
            // Copied so that the handler runs unlocked and may call SetOnTerminate.
            std::lock_guard lock(handlerMutex_);
            handler = onTerminate_;
        }
        if (handler)
            handler(this);
        if (freeOnTerminate_.load(std::memory_order_acquire)) {
            // The announcement can run while the worker is still leaving run, so it is joined
            // before Free.
            WaitFor();
            Free();
        }
    };
    if (app)
        context_->Post(announce);
}

} // namespace host

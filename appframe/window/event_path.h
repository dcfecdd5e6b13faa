#pragma once
// The one path from Qt's code to the program's handlers. Wherever Qt calls into a handler of
// ours (a signal of a Qt widget, an event override that fires an On... event, a timer), the
// call goes through this header: what the handler raises is reported by the application's
// error path (the error box) and never unwinds through Qt's event loop.
//
// Events of the program's own controls are host::Method properties (TXNotifyEventHandler and
// its kin), fired with Fire; Qt's own signals are connected with ConnectGuarded; delayed
// calls are bound to their receiver with CallLater.
#include "core/errors/exception_report.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <type_traits>
#include <utility>

namespace XLoom {

// Runs Handler; what it raises is reported and goes no further.
template <typename F> void Guarded(F&& handler) {
    XCore::RunGuarded(std::forward<F>(handler));
}

// Calls Handler with Args when it is assigned (a host::Method or std::function event).
template <typename H, typename... A> void Fire(const H& handler, A&&... args) {
    if (handler)
        XCore::RunGuarded([&] { handler(std::forward<A>(args)...); });
}

// Connects Signal of Sender to Slot while Context lives; the slot runs guarded and may take
// the signal's arguments or none.
template <typename S, typename Signal, typename Slot>
QMetaObject::Connection ConnectGuarded(S* sender, Signal signal, const QObject* context,
                                       Slot slot) {
    // The relay takes exactly the leading arguments the slot takes; Qt finds how many by
    // asking the relay, as it does for any functor, and drops the rest of the signal's.
    auto relay = [slot = std::move(slot)](
        const auto&... args) -> void requires std::is_invocable_v<const Slot&, decltype(args)...> {
        XCore::RunGuarded([&] { std::invoke(slot, args...); });
    };
    return QObject::connect(sender, signal, context, std::move(relay));
}

// Runs Handler guarded after Ms milliseconds, unless Context is gone by then.
template <typename F> void CallLater(int ms, const QObject* context, F handler) {
    QTimer::singleShot(ms, context, [handler = std::move(handler)] { XCore::RunGuarded(handler); });
}

} // namespace XLoom

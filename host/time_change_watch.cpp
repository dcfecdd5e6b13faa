#include "host/time_change_watch.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace host {

namespace {

// The end of the year 9999: a wall-clock alarm that no clock setting reaches.
constexpr time_t FarFuture = 253402300799;

// A wall-clock timer far in the future whose wait the kernel cancels when the clock is set.
bool Arm(int fd) {
    itimerspec alarm{};
    alarm.it_value.tv_sec = FarFuture;
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &alarm, nullptr) == 0;
}

} // namespace

struct TimeChangeWatch::State {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

TimeChangeWatch::TimeChangeWatch(MessageWindow* window, uint32_t message)
    : state_(std::make_unique<State>()) {
    state_->fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (state_->fd < 0 || !Arm(state_->fd))
        return;
    state_->notifier = std::make_unique<QSocketNotifier>(state_->fd, QSocketNotifier::Read);
    const int fd = state_->fd;
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, window,
                     [fd, window, message] {
                         uint64_t expirations = 0;
                         // Only a read that fails with ECANCELED means the clock was set; a
                         // read that succeeds is the alarm itself going off.
                         const bool failed = ::read(fd, &expirations, sizeof expirations) < 0;
                         if (failed && errno != ECANCELED)
                             return;
                         Arm(fd);
                         if (failed)
                             window->PostMessage(message);
                     });
}

TimeChangeWatch::~TimeChangeWatch() {
    state_->notifier.reset();
    if (state_->fd >= 0)
        ::close(state_->fd);
}

} // namespace host

#pragma once
// Watches for changes of the system's wall clock (set by hand or by time synchronisation)
// and posts the platform's time-change message to a message window each time.
#include "host/message_window.h"

#include <memory>

namespace host {

class TimeChangeWatch {
public:
    // Nothing is watched when the kernel offers no clock-change notice.
    TimeChangeWatch(MessageWindow* window, uint32_t message);
    ~TimeChangeWatch();
    TimeChangeWatch(const TimeChangeWatch&) = delete;
    TimeChangeWatch& operator=(const TimeChangeWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace host

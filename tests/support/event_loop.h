#pragma once
// Waiting in tests without timing anything: the event loop runs until a condition holds.
#include <functional>

namespace testing_support {

// Runs the event loop until Done holds, at most TimeoutMs; returns Done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace testing_support

#pragma once
// The threading rule in tests: every test runs under a handler that fails it when a work
// thread notifies an observable of the main thread directly; a test that provokes a breach
// on purpose records it instead.
#include "core/messaging/thread_rule.h"

#include <vector>

namespace testing_support {

// Installed by the test main: a breach fails the running test.
void FailTestsOnThreadRuleBreach();

// Records breaches while in scope, in place of the handler installed before.
class ThreadRuleRecorder {
public:
    ThreadRuleRecorder();
    ~ThreadRuleRecorder();
    ThreadRuleRecorder(const ThreadRuleRecorder&) = delete;
    ThreadRuleRecorder& operator=(const ThreadRuleRecorder&) = delete;

    std::vector<XCore::TXThreadRuleBreach> Breaches() const;

private:
    XCore::TXThreadRuleHandler previous_;
};

} // namespace testing_support

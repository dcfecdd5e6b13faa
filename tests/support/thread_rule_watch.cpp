/*
 * Supplies two handlers for breaches of the threading rule: one fails the running test, the other
 * adds the breach to a list that all recorders share.
 */
#include "tests/support/thread_rule_watch.h"

#include <gtest/gtest.h>
#include <mutex>

namespace testing_support {

namespace {

std::mutex recordedMutex;
std::vector<XCore::TXThreadRuleBreach> recorded;

void failTest(const XCore::TXThreadRuleBreach& breach) {
    ADD_FAILURE() << "Threading rule broken: "
                  << XCore::DescribeThreadRuleBreach(breach).toStdString();
}

void record(const XCore::TXThreadRuleBreach& breach) {
    std::lock_guard lock(recordedMutex);
    recorded.push_back(breach);
}

} // namespace

void FailTestsOnThreadRuleBreach() {
    XCore::SetThreadRuleHandler(failTest);
}

ThreadRuleRecorder::ThreadRuleRecorder() {
    {
        // Emptied before the handler is set, so that no breach reported right after the switch is
        // lost.
        std::lock_guard lock(recordedMutex);
        recorded.clear();
    }
    previous_ = XCore::SetThreadRuleHandler(record);
}

ThreadRuleRecorder::~ThreadRuleRecorder() {
    XCore::SetThreadRuleHandler(previous_);
}

std::vector<XCore::TXThreadRuleBreach> ThreadRuleRecorder::Breaches() const {
    std::lock_guard lock(recordedMutex);
    // A copy, made while the lock is held.
    return recorded;
}

} // namespace testing_support

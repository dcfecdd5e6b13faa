// Test entry point: the tests run inside a Qt application object on the main thread, as
// the program does, with the offscreen platform so that no display is needed, and under the
// threading rule of notifications. A process started in a child role
// (tests/support/child_process.h) runs that role instead.
#include "tests/support/child_process.h"
#include "tests/support/thread_rule_watch.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (int exitCode = 0; testing_support::RunChildRoleIfAsked(exitCode))
        return exitCode;
    testing_support::FailTestsOnThreadRuleBreach();
    return RUN_ALL_TESTS();
}

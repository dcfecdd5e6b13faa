// Test entry point: the tests run inside a Qt application object on the main thread, as
// the program does, with the offscreen platform so that no display is needed, and under the
// threading rule of notifications. A process started in a child role
// (tests/support/child_process.h) runs that role instead. "--pixel-ratio=R" runs the tests
// on a screen Qt scales by R, as on a screen of 96 x R pixels per inch (the picture tests run
// again so at 144), 1920 x 1440 of its pixels large.
#include "tests/support/child_process.h"
#include "tests/support/thread_rule_watch.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The offscreen screen as large as a laptop's screen of 144 pixels per inch (the platform's
// own is 800 x 800 pixels, which a scale of 1.5 leaves too small for the program's windows).
void UseLargeOffscreenScreen(std::unique_ptr<QTemporaryFile>& config) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    config = std::make_unique<QTemporaryFile>();
    if (!config->open())
        return;
    config->write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920,
                      "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config->fileName().toLocal8Bit());
}

// Takes "--pixel-ratio=R" out of the arguments into Qt's scale factor, which must be set
// before the application object exists.
void TakePixelRatio(int& argc, char** argv, std::unique_ptr<QTemporaryFile>& screenConfig) {
    constexpr const char* kFlag = "--pixel-ratio=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
            qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kFlag));
            UseLargeOffscreenScreen(screenConfig);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    std::unique_ptr<QTemporaryFile> screenConfig;
    TakePixelRatio(argc, argv, screenConfig);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (int exitCode = 0; testing_support::RunChildRoleIfAsked(exitCode))
        return exitCode;
    testing_support::FailTestsOnThreadRuleBreach();
    return RUN_ALL_TESTS();
}

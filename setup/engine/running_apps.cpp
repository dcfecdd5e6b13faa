/*
 * Takes the applications in order and puts each one whose mutex exists through two stages: a close
 * request with a timed wait, then a warning repeated while the mutex lasts. The wait runs through
 * a replaceable hook. One refusal makes the answer false for the whole collection.
 */
#include "setup/engine/running_apps.h"

#include "setup/base/xstring.h"
#include "setup/base/xwin_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/ui_engine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace XInstall {

namespace {

constexpr int kCloseWaitMs = 6000;

// A static inside the function is made at first use, so it exists whenever a hook is set or read.
TXProgramCloseWait& WaitHook() {
    static TXProgramCloseWait wait;
    return wait;
}

void Wait(int ms) {
    if (WaitHook()) {
        WaitHook()(ms);
        return;
    }
    // A nested event loop, not a sleep, so events are still handled during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void SetProgramCloseWait(TXProgramCloseWait wait) {
    WaitHook() = std::move(wait);
}

bool CheckRunningApps(TXUIAppCollection& apps, const TXRunningProgress& progress) {
    bool result = true;
    for (int i = 0; i < apps.Count(); ++i) {
        TXUIAppItem* app = apps.Items(i);
        app->ExpandMacros();
        if (!MutexExists(app->Mutex))
            continue;
        if (!app->WndTitle.isEmpty()) {
            if (progress)
                progress(isTemp, 1,
                         LgText(QStringLiteral("ycefbinlmvev")) + u' ' + app->MutexTitle);
            RequestAppTerminate(app->WndTitle);
            Wait(kCloseWaitMs);
            QCoreApplication::processEvents();
        }
        // Tested again before each message: a program that closed during the wait brings up none,
        // while OK with the mutex still held shows the message again.
        while (MutexExists(app->Mutex)) {
            const QString text = SafeFormat(LgText(QStringLiteral("ymvmjbssgrfb")),
                                            {app->MutexTitle, app->MutexTitle});
            if (ShowInstallMessage(text, LgText(QStringLiteral("ycuczlxbovcc")), miWarning,
                                   TXMessageButtons::OKCancel) != 1) {
                result = false;
                break;
            }
        }
    }
    return result;
}

} // namespace XInstall

/*
 * Turns events of the Qt application into calls of the handlers on one process-wide object, and
 * minimizes, restores or raises the program's visible top-level windows. Instance creates that
 * object once a Qt application exists, and its AfterConstruction attaches a Watcher. The Watcher
 * is both an event filter and a receiver of Qt's signals; it decides which events count and calls
 * the handlers or the object's private methods. Handlers are optional and are tested before each
 * call.
 */
#include "host/application.h"

#include "host/hand_over.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace host {

X_DEFINE_CLASS(Application)

namespace {

Application* instance = nullptr;

QList<QWidget*> visibleTopLevels() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows << w;
    return windows;
}

} // namespace

// Turns the Qt application's events into the application's events.
class Application::Watcher : public QObject {
public:
    Watcher(Application* app, QCoreApplication* qtApp) : QObject(qtApp), app_(app) {
        // A filter on the application object sees events meant for other objects too, so the cases
        // in eventFilter test the receiver where an event could otherwise be reported more than
        // once.
        qtApp->installEventFilter(this);
        if (auto* gui = qobject_cast<QGuiApplication*>(qtApp)) {
            // Taking the current state as the starting point means that only a real change fires
            // OnActivate or OnDeactivate.
            active_ = gui->applicationState() == Qt::ApplicationActive;
            connect(gui, &QGuiApplication::applicationStateChanged, this,
                    [this](Qt::ApplicationState state) { stateChanged(state); });
        }
        if (QAbstractEventDispatcher* dispatcher =
                QAbstractEventDispatcher::instance(qtApp->thread()))
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    [this] { app_->idle(); });
    }

protected:
    // Returning true ends the event here, before its receiver gets it; false lets it go on as
    // usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Events posted from other threads are seen here before their receiver sees them.
        TakeOver(e);
        switch (e->type()) {
        case QEvent::StatusTip:
            return statusTip(static_cast<QStatusTipEvent*>(e));
        case QEvent::ToolTip:
            return toolTip(watched, static_cast<QHelpEvent*>(e));
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 && isKeyTarget(watched) &&
                   help(HELP_CONTEXT);
        case QEvent::WhatsThis:
            // An unanswered request is offered to the parent widgets in turn. Only the widget
            // under the pointer counts, so the handler is asked once.
            return watched == QApplication::widgetAt(static_cast<QHelpEvent*>(e)->globalPos()) &&
                   help(HELP_CONTEXTPOPUP);
        case QEvent::ApplicationPaletteChange:
            // Only the event sent to the application object itself is reported, so copies
            // delivered to other objects do not repeat the call.
            return watched == QCoreApplication::instance() &&
                   settingChange(QStringLiteral("Palette"));
        case QEvent::ApplicationFontChange:
            return watched == QCoreApplication::instance() && settingChange(QStringLiteral("Font"));
        case QEvent::WindowStateChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                app_->minimizedStateMayHaveChanged();
            return false;
        default:
            return false;
        }
    }

private:
    // The widget a key press is delivered to first (its parents may see it after).
    static bool isKeyTarget(QObject* watched) {
        if (QWidget* focus = QApplication::focusWidget())
            return watched == focus;
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
    }

    void stateChanged(Qt::ApplicationState state) {
        const bool active = state == Qt::ApplicationActive;
        // Qt has several states that are not active. Going from inactive to hidden, for example,
        // gives false both times and fires nothing.
        if (active == active_)
            return;
        active_ = active;
        const NotifyEvent& event = active ? app_->OnActivate : app_->OnDeactivate;
        if (event)
            event(app_);
    }

    // The hint is kept either way; with a handler the status bar is left to it.
    bool statusTip(QStatusTipEvent* e) {
        app_->SetHint(e->tip());
        if (!app_->OnHint)
            return false;
        // Cleared before the handler runs, so a request left from earlier does not count. If the
        // handler calls ExecuteHintAction, the result is false and the tip travels on to the
        // status bar; otherwise the event ends here.
        app_->hintActionRequested_ = false;
        app_->OnHint(app_);
        return !app_->hintActionRequested_;
    }

    bool toolTip(QObject* watched, QHelpEvent* e) {
        if (!app_->OnShowHint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QString text = widget->toolTip();
        if (text.isEmpty())
            return false; // the parent's tip, if any, is asked next
        // The handler works on a copy of the text: it can reword this one showing or refuse it,
        // and the widget's own tool tip stays the same.
        bool canShow = true;
        HintInfo info{widget, e->globalPos()};
        app_->OnShowHint(text, canShow, info);
        if (canShow && !text.isEmpty())
            QToolTip::showText(e->globalPos(), text, widget);
        else
            QToolTip::hideText();
        // Once the handler has been asked the event is finished, even when nothing is shown;
        // otherwise Qt would go on to show the widget's original tip.
        return true;
    }

    bool help(uint16_t command) {
        if (!app_->OnHelp)
            return false;
        bool callHelp = true;
        return app_->OnHelp(command, 0, callHelp);
    }

    bool settingChange(const QString& section) {
        if (app_->OnSettingChange) {
            intptr_t result = 0;
            app_->OnSettingChange(app_, 0, section, result);
        }
        return false;
    }

    Application* app_;
    bool active_ = false;
};

Application::Application() {
    title_ = QCoreApplication::applicationName();
}

void Application::AfterConstruction() {
    Component::AfterConstruction();
    if (QCoreApplication* qtApp = QCoreApplication::instance())
        watcher_ = new Watcher(this, qtApp);
}

Application::~Application() {
    // The Qt application is the watcher's parent and may have deleted it already. The QPointer is
    // null in that case, and deleting null does nothing.
    delete watcher_.data();
    if (instance == this)
        instance = nullptr;
}

// A call after Shutdown makes a new object as long as the Qt application still exists; code that
// runs late should use Current.
Application* Application::Instance() {
    if (!instance && QCoreApplication::instance())
        instance = Construct<Application>();
    return instance;
}

Application* Application::Current() {
    return instance;
}

void Application::Shutdown() {
    // The pointer is cleared before the object is freed, so Current already returns nullptr while
    // the destructor runs.
    if (Application* app = std::exchange(instance, nullptr))
        app->Free();
}

bool Application::IsMinimized() const {
    const QList<QWidget*> windows = visibleTopLevels();
    if (windows.isEmpty())
        return false;
    for (QWidget* w : windows)
        if (!w->isMinimized())
            return false;
    return true;
}

void Application::Minimize() {
    for (QWidget* w : visibleTopLevels())
        w->showMinimized();
}

void Application::Restore() {
    // Only the minimized bit is removed, so a window that was maximized before comes back
    // maximized.
    for (QWidget* w : visibleTopLevels())
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    BringToFront();
}

void Application::BringToFront() {
    QWidget* target = QApplication::activeWindow();
    if (!target) {
        const QList<QWidget*> windows = visibleTopLevels();
        target = windows.isEmpty() ? nullptr : windows.first();
    }
    if (target) {
        target->raise();
        target->activateWindow();
    }
}

void Application::ModalStarted() {
    if (OnModalBegin)
        OnModalBegin(this);
}

void Application::ModalFinished() {
    if (OnModalEnd)
        OnModalEnd(this);
}

void Application::minimizedStateMayHaveChanged() {
    const bool now = IsMinimized();
    // Compares the state of all windows together with the last one reported. With three windows
    // minimized one after another, OnMinimize fires once, at the third; OnRestore fires when the
    // first of them comes back.
    if (now == minimized_)
        return;
    minimized_ = now;
    const NotifyEvent& event = now ? OnMinimize : OnRestore;
    if (event)
        event(this);
}

void Application::idle() {
    if (!OnIdle)
        return;
    // Starts as true, so a handler that leaves it alone lets the event loop wait.
    bool done = true;
    OnIdle(this, done);
    // Not done: the loop comes round again instead of waiting for the next event.
    if (!done && watcher_)
        QTimer::singleShot(0, watcher_.data(), [] {});
}

void EndEventLoops(int exitCode) {
    // The level is that of the calling thread and is 0 outside any event loop. The exit code
    // becomes the return value of the loops that end.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

} // namespace host

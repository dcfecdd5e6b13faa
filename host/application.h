#pragma once
// The class library's application object on top of Qt's: the title, the current hint, the
// application-wide events, and minimizing, restoring and raising the program's windows.
// Each event fires from its Qt counterpart:
//   OnActivate, OnDeactivate   the application becomes active or inactive
//   OnMinimize, OnRestore      every visible top-level window is minimized, or one no longer
//   OnIdle                     the main event loop is about to wait
//   OnHint                     a status tip arrives (Hint holds its text); with a handler
//                              the tip reaches the status bar only through ExecuteHintAction
//   OnShowHint                 a widget with a tool tip is about to show it
//   OnHelp                     F1 on the focused widget, or a What's This request
//   OnSettingChange            the application's palette or font changed
//   OnModalBegin, OnModalEnd   ModalStarted and ModalFinished (called by the modal dialogs)
// OnActionExecute, OnActionUpdate and OnShortCut have no counterpart and never fire.
// Exceptions reach the application's exception handler of the core, not this object.
#include "host/component.h"
#include "host/method.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class QWidget;

namespace host {

struct HintInfo {
    QWidget* HintControl = nullptr;
    QPoint CursorPos; // global
};

using NotifyEvent = Method<void(Object* sender)>;
using IdleEvent = Method<void(Object* sender, bool& done)>;
using HelpEvent = Method<bool(uint16_t command, intptr_t data, bool& callHelp)>;
using ShowHintEvent = Method<void(QString& hintStr, bool& canShow, HintInfo& hintInfo)>;
using ShortCutEvent = Method<void(int key, bool& handled)>;
using SettingChangeEvent =
    Method<void(Object* sender, int flag, const QString& section, intptr_t& result)>;
using ActionEvent = Method<void(Object* action, bool& handled)>;

// The help commands that OnHelp receives.
constexpr uint16_t HELP_CONTEXT = 1;
constexpr uint16_t HELP_CONTEXTPOPUP = 8;

class Application : public Component {
    X_OBJECT(Application, Component)
public:
    // The process-wide object, made on first use once the Qt application exists (nullptr
    // before).
    static Application* Instance();
    // The process-wide object when there is one; never makes it.
    static Application* Current();
    // Frees the process-wide object (the last step of shut-down).
    static void Shutdown();
    ~Application() override;

    const QString& Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& value) { hint_ = value; }

    // True when at least one top-level window is visible and all of them are minimized.
    bool IsMinimized() const;
    void Minimize();
    void Restore();
    // Raises and activates the active window, or else the first visible top-level window.
    void BringToFront();
    void ModalStarted();
    void ModalFinished();
    // Called from OnHint: the hint goes on to the status bar as it would without a handler.
    void ExecuteHintAction() { hintActionRequested_ = true; }

    NotifyEvent OnActivate, OnDeactivate, OnMinimize, OnRestore, OnHint, OnModalBegin, OnModalEnd;
    IdleEvent OnIdle;
    HelpEvent OnHelp;
    ShowHintEvent OnShowHint;
    ShortCutEvent OnShortCut;
    SettingChangeEvent OnSettingChange;
    ActionEvent OnActionExecute, OnActionUpdate;

protected:
    Application();
    void AfterConstruction() override;

private:
    class Watcher;
    friend class Watcher;
    void minimizedStateMayHaveChanged();
    void idle();

    QString title_;
    QString hint_;
    bool minimized_ = false;
    bool hintActionRequested_ = false;
    QPointer<QObject> watcher_;
};

// Ends every event loop running on the main thread, the main loop included, once control
// returns to it, without asking any window first (Qt's quit asks each window to close, and a
// window may refuse or ask the user). Nothing happens while no loop runs: a loop started
// later would otherwise end at once.
void EndEventLoops(int exitCode);

} // namespace host

#pragma once
// The application object of the interface framework: the single-instance lock, the program's
// paths and their macros "<exe>", "<exen>" and "<data>", the forms that show in the task
// bar, the version text, and the hook that turns the activation message of other programs
// into notifications for the application engine.
#include "core/app/app_message_callback.h"
#include "core/app/core_app.h"
#include "core/base/component.h"
#include "host/instance_lock.h"

#include <memory>

namespace XLoom {

using XCore::TXAppEngine;

class TXKWApp : public XCore::TXInitializableObject {
    X_OBJECT(TXKWApp, XCore::TXInitializableObject)
public:
    ~TXKWApp() override;

    // Takes the single-instance lock "Local\" + Name for the life of the process. False
    // when the application is terminating (nothing is made), when another instance holds
    // the lock, or when no lock can be made; it never raises.
    bool CreateInstanceMutex(const QString& name);
    host::InstanceLock* InstanceMutex() const { return instanceMutex_.get(); }

    // "<exe>" becomes ExeFolder, then "<exen>" ExeName, then "<data>" DataFolder (exact
    // case, every occurrence, each step on the result of the one before).
    QString ExpandAppMacros(const QString& text);
    // The message loop's hook. "KWMActivateApplication" becomes an activation (wParam 0),
    // open (1) or terminate (2) aspect, delivered at once to the application engine's
    // observers, and goes on to its window (handled stays False); every other message goes
    // to OnMessage when one is bound.
    void HandleAppMessage(host::WindowMessage& message, bool& handled);

    void AddForm(host::Component* form);
    void RemoveForm(host::Component* form);
    virtual void FormsChanged() {}
    // The four numbers of the program's version, joined by points.
    virtual QString GetVersionText();

    const QString& ExeFolder() const { return exeFolder_; }
    const QString& ExeName() const { return exeName_; }
    const QString& DataFolder() const { return dataFolder_; }
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
    XCore::TXComponentList<host::Component>& TaskBarForms() { return taskBarForms_; }

    // The handler of the messages the hook does not consume (the message window binds here).
    XCore::TXAppMessageEvent OnMessage() const { return XCore::AppMessageCallback(); }
    void SetOnMessage(const XCore::TXAppMessageEvent& handler) {
        XCore::SetAppMessageCallback(handler);
    }

protected:
    TXKWApp();
    void Initialized() override;
    // The program's file; descendants in tests name another.
    virtual QString ProgramFile();

private:
    std::unique_ptr<host::InstanceLock> instanceMutex_;
    QString exeFolder_;
    QString exeName_;
    QString dataFolder_;
    XCore::TXComponentList<host::Component> taskBarForms_;
};

// The process-wide object (nullptr outside start-up and shut-down).
TXKWApp* KWApp();
void StartupKWApp();
void ShutdownKWApp();

bool IsFirstAppInstance(const QString& name);
TXAppEngine* GetAppEngine();
XCore::TXDateTimeValue AppNow(); // any thread
void TerminateApp();
QString GetAppVersionText();

} // namespace XLoom

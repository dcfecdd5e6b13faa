/*
 * Runs the process-wide application object and gives free functions that still answer while it is
 * absent. The constructor installs the message hook, Initialized registers the path macros and
 * fills in the paths they expand to, and the destructor takes back both registrations.
 * HandleAppMessage turns an activation message into a notification for the engine's observers.
 * GetAppEngine, AppNow and TerminateApp ask the core's application object instead of this one.
 */
#include "appframe/app/kw_app.h"

#include "appframe/app/app_notifications.h"
#include "core/app/startup.h"
#include "core/app/versions.h"
#include "core/base/singleton.h"
#include "core/files/path_macros.h"
#include "host/system_folders.h"

namespace XLoom {

X_DEFINE_CLASS(TXKWApp)

namespace {

XCore::TXSingleton<TXKWApp> instance;

enum : uintptr_t { kActivate = 0, kOpen = 1, kTerminate = 2 };

} // namespace

TXKWApp::TXKWApp() {
    host::SetApplicationMessageHook(host::ApplicationMessageHook(this, &TXKWApp::HandleAppMessage));
}

TXKWApp::~TXKWApp() {
    // The hook is cleared only while it still points at this object, so a hook that was installed
    // later by someone else survives.
    if (host::GetApplicationMessageHook() ==
        host::ApplicationMessageHook(this, &TXKWApp::HandleAppMessage))
        host::SetApplicationMessageHook({});
    // The registered function holds this object's address and must go before the object does.
    XCore::UnregisterPathMacro(XCore::TXPathMacroFunction(this, &TXKWApp::ExpandAppMacros));
    instanceMutex_.reset();
}

void TXKWApp::Initialized() {
    TXInitializableObject::Initialized();
    XCore::RegisterPathMacro(XCore::TXPathMacroFunction(this, &TXKWApp::ExpandAppMacros));
    exeName_ = ProgramFile();
    // The folder keeps its final slash: "/opt/x/app" gives "/opt/x/", so "<exe>data" expands to
    // "/opt/x/data". With no slash in the name, lastIndexOf returns -1 and the folder is empty.
    exeFolder_ = exeName_.left(exeName_.lastIndexOf(u'/') + 1);
    dataFolder_.clear();
}

QString TXKWApp::ProgramFile() {
    return host::ProgramFilePath();
}

bool TXKWApp::CreateInstanceMutex(const QString& name) {
    if (XCore::IsAppTerminated())
        return false;
    try {
        std::unique_ptr<host::InstanceLock> lock;
        if (host::InstanceLock::Acquire(QStringLiteral("Local\\") + name, lock) !=
            host::InstanceLock::Outcome::Acquired)
            return false;
        // A lock held from an earlier call is released here, after the new one has been acquired;
        // a failed attempt leaves the earlier lock in place.
        instanceMutex_ = std::move(lock);
        return true;
    } catch (...) {
        return false;
    }
}

QString TXKWApp::ExpandAppMacros(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("<exe>"), exeFolder_);
    result.replace(QStringLiteral("<exen>"), exeName_);
    result.replace(QStringLiteral("<data>"), dataFolder_);
    return result;
}

void TXKWApp::HandleAppMessage(host::WindowMessage& message, bool& handled) {
    const uint32_t activate = XCore::ActivateApplicationMessage();
    // An id of 0 means there is no activation message to compare with. Without this test a message
    // numbered 0 would be taken for an activation.
    if (activate == 0 || message.Msg != activate) {
        if (const XCore::TXAppMessageEvent handler = OnMessage())
            handler(message, handled);
        return;
    }
    handled = false;
    const auto value = int32_t(message.LParam);
    XCore::Ref<XCore::IXNotification> notification;
    switch (message.WParam) {
    case kActivate:
        notification = MakeAppActivateNotification(value);
        break;
    case kOpen:
        notification = MakeAppOpenNotification(value);
        break;
    case kTerminate:
        notification = MakeAppTerminateNotification();
        break;
    default:
        // An unknown wParam sends no notification and does not reach OnMessage either.
        return;
    }
    if (TXAppEngine* engine = GetAppEngine())
        engine->NotifyObservers(notification);
}

void TXKWApp::AddForm(host::Component* form) {
    taskBarForms_.AddUnique(form);
    FormsChanged();
}

void TXKWApp::RemoveForm(host::Component* form) {
    taskBarForms_.Remove(form);
    FormsChanged();
}

QString TXKWApp::GetVersionText() {
    return XCore::VersionToStr(XCore::ProgramVersion());
}

TXKWApp* KWApp() {
    return instance.Get();
}

void StartupKWApp() {
    instance.Startup();
}

void ShutdownKWApp() {
    instance.Shutdown();
}

bool IsFirstAppInstance(const QString& name) {
    return instance.Get() && instance.Get()->CreateInstanceMutex(name);
}

TXAppEngine* GetAppEngine() {
    XCore::TXKWCoreApp* app = XCore::KWCoreApp();
    return app ? app->Engine() : nullptr;
}

XCore::TXDateTimeValue AppNow() {
    XCore::TXKWCoreApp* app = XCore::KWCoreApp();
    return app ? app->Now() : XCore::LocalNow();
}

void TerminateApp() {
    if (XCore::TXKWCoreApp* app = XCore::KWCoreApp())
        app->Terminate();
}

QString GetAppVersionText() {
    return instance.Get() ? instance.Get()->GetVersionText()
                          : XCore::VersionToStr(XCore::ProgramVersion());
}

} // namespace XLoom

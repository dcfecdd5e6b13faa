/*
 * Keeps one service manager behind a file-level pointer and puts a plain version service into it.
 * RegisterDefaultAppService does nothing while that pointer is null, so StartupAppServices has to
 * run first.
 */
#include "appframe/app/app_services.h"

#include "appframe/app/kw_app.h"

namespace XLoom {

X_DEFINE_CLASS(TXAppVersionService)

namespace {

XCore::TXServiceManager* manager = nullptr;

} // namespace

void TXAppVersionService::Initialized() {
    TXInitializableObject::Initialized();
    ReleaseKey = QStringLiteral("xx");
}

QString TXAppVersionService::GetVersionText() {
    return GetAppVersionText();
}

void RegisterAppService(XCore::TXServiceManager* target, TXAppVersionService* service) {
    target->RegisterAs(TXAppVersionService::StaticClass(), service);
}

XCore::TXServiceManager* AppServiceManager() {
    return manager;
}

void StartupAppServices() {
    if (!manager)
        manager = XCore::Construct<XCore::TXServiceManager>();
}

void RegisterDefaultAppService() {
    if (manager)
        RegisterAppService(manager, XCore::Construct<TXAppVersionService>());
}

void ShutdownAppServices() {
    // The pointer is cleared before Free, so code that runs during the manager's destruction
    // already gets nullptr from AppServiceManager.
    if (XCore::TXServiceManager* m = std::exchange(manager, nullptr))
        m->Free();
}

} // namespace XLoom

#pragma once
// The application's service manager and its version service, which the online services
// replace with their descendant.
#include "core/app/service_manager.h"
#include "core/base/object.h"

namespace XLoom {

class TXAppVersionService : public XCore::TXInitializableObject {
    X_OBJECT(TXAppVersionService, XCore::TXInitializableObject)
public:
    QString AppKey;
    QString ReleaseKey = QStringLiteral("xx");

    virtual QString GetVersionText();

protected:
    TXAppVersionService() = default;
    void Initialized() override;
};

// Binds Service as the version service (under TXAppVersionService and under its own class)
// in Manager, which owns it from here on; the service bound before is freed.
void RegisterAppService(XCore::TXServiceManager* manager, TXAppVersionService* service);

// The application service manager (nullptr outside start-up and shut-down); start-up
// registers a plain version service in it.
XCore::TXServiceManager* AppServiceManager();
void StartupAppServices();
void RegisterDefaultAppService();
void ShutdownAppServices();

} // namespace XLoom

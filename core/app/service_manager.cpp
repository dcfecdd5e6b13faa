#include "core/app/service_manager.h"

namespace XCore {

X_DEFINE_CLASS(TXServiceManager)

TXServiceManager::~TXServiceManager() {
    while (!owned_.isEmpty()) {
        host::Object* service = owned_.takeLast();
        try {
            service->Free();
        } catch (...) {
            // A service still referenced elsewhere refuses to go; it is left to its holders.
        }
    }
}

void TXServiceManager::RegisterAs(const host::MetaClass& type, host::Object* service) {
    // Registering the service already held would free it first.
    if (service && instances_.GetValue(&type) == service)
        return;
    UnregisterType(type);
    if (!service)
        return;
    instances_.SetValue(&type, service);
    const host::MetaClass* own = &service->ClassType();
    if (own != &type && instances_.IndexOfKey(own) < 0)
        instances_.SetValue(own, service);
    if (!owned_.contains(service))
        owned_.append(service);
}

void TXServiceManager::UnregisterType(const host::MetaClass& type) {
    // Every entry of the service goes with it, the one under its own class included.
    if (host::Object* service = instances_.GetValue(&type))
        release(service);
}

host::Object* TXServiceManager::GetType(const host::MetaClass& type) const {
    return instances_.GetValue(&type);
}

void TXServiceManager::release(host::Object* service) {
    for (int i = instances_.Count() - 1; i >= 0; --i)
        if (instances_.Items(i).Value == service)
            instances_.Delete(i);
    if (owned_.removeOne(service))
        service->Free();
}

} // namespace XCore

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
    if (own != &type && instances_.IndexOfKey(own) < 0) {
        instances_.SetValue(own, service);
        aliases_.SetValue(&type, own);
    }
    if (!owned_.contains(service))
        owned_.append(service);
}

void TXServiceManager::UnregisterType(const host::MetaClass& type) {
    if (host::Object* service = instances_.GetValue(&type))
        release(service);
    if (const host::MetaClass* alias = aliases_.GetValue(&type)) {
        instances_.Remove(alias);
        aliases_.Remove(&type);
    }
}

host::Object* TXServiceManager::GetType(const host::MetaClass& type) const {
    return instances_.GetValue(&type);
}

void TXServiceManager::release(host::Object* service) {
    for (int i = instances_.Count() - 1; i >= 0; --i) {
        const auto pair = instances_.Items(i);
        if (pair.Value != service)
            continue;
        instances_.Delete(i);
        for (int k = aliases_.Count() - 1; k >= 0; --k)
            if (aliases_.Items(k).Value == pair.Key || aliases_.Items(k).Key == pair.Key)
                aliases_.Delete(k);
    }
    if (owned_.removeOne(service))
        service->Free();
}

} // namespace XCore

#pragma once
// The service locator: one service object per service class, also findable by its own
// class when that differs. The manager owns the services and frees them when they are
// replaced or unregistered.
#include "core/base/lite_list.h"
#include "core/base/persistent.h"

#include <QList>

namespace XCore {

class TXServiceManager : public TXNamedPersistent {
    X_OBJECT(TXServiceManager, TXNamedPersistent)
public:
    ~TXServiceManager() override;

    template <typename T> void Register(T* service) { RegisterAs(T::StaticClass(), service); }
    template <typename T> void Unregister() { UnregisterType(T::StaticClass()); }
    template <typename T> T* Get() const { return dynamic_cast<T*>(GetType(T::StaticClass())); }

    // Replaces the service of Type (freeing the old one); a service whose own class differs
    // from Type and is not registered yet is registered under its own class as well.
    void RegisterAs(const host::MetaClass& type, host::Object* service);
    void UnregisterType(const host::MetaClass& type);
    host::Object* GetType(const host::MetaClass& type) const;

protected:
    TXServiceManager() = default;

private:
    // Frees the service and forgets every entry that leads to it.
    void release(host::Object* service);

    TXLitePairs<const host::MetaClass*, host::Object*> instances_;
    QList<host::Object*> owned_;
};

} // namespace XCore

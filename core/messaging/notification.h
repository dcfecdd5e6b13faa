#pragma once
// Notifications: a counted message that carries one owned aspect, its sender and an
// optional name. Every notification is made by CreateNotification.
#include "core/base/object.h"
#include "core/messaging/aspects.h"

#include <QString>

namespace XCore {

// Everything an engine's queue carries.
class IXMessage : public virtual IInterface {};

class IXNotification : public virtual IXMessage {
public:
    virtual QString GetName() const = 0;
    virtual host::Object* GetSender() const = 0;
    virtual TXCustomAspect* GetAspect() const = 0;
};

// The notification of one aspect class, with the aspect typed.
template <typename T> class IXTypedNotification : public virtual IXNotification {
public:
    virtual T* Aspect() const = 0;
};

class AXNotification : public TXManagedObject, public virtual IXNotification {
    X_OBJECT(AXNotification, TXManagedObject)
public:
    QString GetName() const override { return name_; }
    host::Object* GetSender() const override { return sender_; }
    TXCustomAspect* GetAspect() const override { return aspect_; }

protected:
    // Takes ownership of Aspect, which must not be nil.
    AXNotification(uint8_t mode, const QString& name, host::Object* sender, TXCustomAspect* aspect);
    ~AXNotification() override;

private:
    QString name_;
    host::Object* sender_;
    TXCustomAspect* aspect_;
};

template <typename T>
class TXNotification : public AXNotification, public virtual IXTypedNotification<T> {
public:
    using inherited = AXNotification;
    static const host::MetaClass& StaticClass() {
        static const host::MetaClass cls("TXNotification", &AXNotification::StaticClass(), nullptr,
                                         nullptr);
        return cls;
    }
    const host::MetaClass& ClassType() const override { return StaticClass(); }
    T* Aspect() const override { return static_cast<T*>(GetAspect()); }

protected:
    friend struct host::ObjectAccess;
    TXNotification(uint8_t mode, const QString& name, host::Object* sender, T* aspect)
        : AXNotification(mode, name, sender, aspect) {}
};

// A counted notification of Aspect (owned from here on). Notifications cross threads (a
// worker posts, the main thread delivers and releases), so they count with the interlocked
// mode.
template <typename T>
Ref<IXTypedNotification<T>> CreateNotification(T* aspect, host::Object* sender = nullptr,
                                               const QString& name = QString()) {
    return Ref<IXTypedNotification<T>>(
        Construct<TXNotification<T>>(uint8_t(2), name, sender, aspect));
}

// The aspect of N when it is of class T (or descends from it), else nullptr.
template <typename T> T* AspectOf(IXNotification* n) {
    return n ? dynamic_cast<T*>(n->GetAspect()) : nullptr;
}

} // namespace XCore

#pragma once
// The interfaces of the base layer: lock, assign, name, serialize, store data, lazy.
#include "host/interface.h"
#include "host/persistent.h"

#include <QString>

namespace XCore {

using host::IInterface;
using host::Ref;

class IXThreadable : public virtual IInterface {
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class IXAssignable : public virtual IInterface {
public:
    virtual void Assign(host::Persistent* source) = 0;
    virtual void AssignIntf(IInterface* source) = 0;
};

class IXNameable : public virtual IXAssignable {
public:
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& value) = 0;
    // Copies everything but the name.
    virtual void AssignContent(host::Persistent* source) = 0;
    virtual void AssignContentIntf(IInterface* source) = 0;
};

class IXSerializable : public virtual IInterface {
public:
    virtual void Serialize() = 0;
    virtual void Deserialize() = 0;
};

// Implemented by the stream objects and items: whether the object's data travels inside
// its own stored text. The container filers clear it while they write the data as an item
// of its own.
class IXDataStorable : public virtual IInterface {
public:
    virtual bool DataStored() const = 0;
    virtual void SetDataStored(bool value) = 0;
};

// Implemented by the dialog components, which create their forms on demand.
class IXLazy : public virtual IInterface {
public:
};

} // namespace XCore

#pragma once
// The class library's assignable object: Assign asks the source to copy itself into the
// target (AssignTo) and raises a conversion error when neither side knows the other.
#include "host/object.h"

namespace host {

class Persistent : public Object {
    X_OBJECT(Persistent, Object)
public:
    virtual void Assign(Persistent* source);
    virtual Persistent* GetOwner() const { return nullptr; }
    // Copies this object into Dest; the fallback of Assign when Dest does not know this class.
    virtual void AssignTo(Persistent* dest);

protected:
    Persistent() = default;
    // Raises "Cannot assign a <source class> to a <this class>".
    [[noreturn]] void AssignError(const Persistent* source) const;
};

} // namespace host

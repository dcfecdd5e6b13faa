#pragma once
// The class library's assignable object: Assign asks the source to copy itself into the
// target (AssignTo) and raises a conversion error when neither side knows the other.
#include "host/object.h"

#include <functional>

namespace host {

class Stream;

// What a persistent sees of the class library's filer while it is streamed: the binary
// properties it streams itself, beside its published ones.
class Filer {
public:
    virtual ~Filer() = default;
    // ReadData receives a stream holding the property's bytes; WriteData fills one. The
    // property is written only when HasData is set.
    virtual void DefineBinaryProperty(const QString& name,
                                      const std::function<void(Stream*)>& readData,
                                      const std::function<void(Stream*)>& writeData,
                                      bool hasData) = 0;
};

class Persistent : public Object {
    X_OBJECT(Persistent, Object)
public:
    virtual void Assign(Persistent* source);
    virtual Persistent* GetOwner() const { return nullptr; }
    // Copies this object into Dest; the fallback of Assign when Dest does not know this class.
    virtual void AssignTo(Persistent* dest);
    // Declares the properties the object streams itself; the base declares none.
    virtual void DefineProperties(Filer* /*filer*/) {}

protected:
    Persistent() = default;
    // Raises "Cannot assign a <source class> to a <this class>".
    [[noreturn]] void AssignError(const Persistent* source) const;
};

} // namespace host

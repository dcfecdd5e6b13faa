#pragma once
// The root object: class identity, a re-entrant monitor, and two-step construction.
// Objects are made only through Construct<T>(), which runs the C++ constructor and then
// the virtual construction steps, so that virtual overrides take part in construction.
#include "host/meta_class.h"

#include <atomic>
#include <mutex>
#include <type_traits>

namespace host {

class Object;

// Grants the construction helpers access to protected constructors.
struct ObjectAccess {
    template <typename T, typename... A> static T* New(A&&... args) {
        return new T(std::forward<A>(args)...);
    }
    static void Run(Object* o);
    static void Fail(Object* o);
    template <typename T> static constexpr bool DefaultConstructible() {
        return requires {
            new T();
        };
    }
};

template <typename T> MetaClass::Factory FactoryOf() {
    if constexpr (!std::is_abstract_v<T> && ObjectAccess::DefaultConstructible<T>())
        return [] { return static_cast<Object*>(ObjectAccess::New<T>()); };
    else
        return nullptr;
}

// Declares the class identity inside a class body.
#define X_OBJECT(Self, Parent)                                                                     \
public:                                                                                            \
    using inherited = Parent;                                                                      \
    static const ::host::MetaClass& StaticClass();                                                 \
    const ::host::MetaClass& ClassType() const override {                                          \
        return StaticClass();                                                                      \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    friend struct ::host::ObjectAccess;

// Defines the class identity of a class without published properties of its own.
#define X_DEFINE_CLASS(Self)                                                                       \
    const ::host::MetaClass& Self::StaticClass() {                                                 \
        static const ::host::MetaClass cls(#Self, &inherited::StaticClass(),                       \
                                           ::host::FactoryOf<Self>(), nullptr);                    \
        return cls;                                                                                \
    }

// Defines the class identity of a class that describes its published properties in
// a static DescribeProperties(host::PropertyList&).
#define X_DEFINE_CLASS_PROPS(Self)                                                                 \
    const ::host::MetaClass& Self::StaticClass() {                                                 \
        static const ::host::MetaClass cls(#Self, &inherited::StaticClass(),                       \
                                           ::host::FactoryOf<Self>(), &Self::DescribeProperties);  \
        return cls;                                                                                \
    }

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const MetaClass& StaticClass();
    virtual const MetaClass& ClassType() const { return StaticClass(); }
    const QString& ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const MetaClass& cls) const { return ClassType().InheritsFrom(cls); }

    // Runs BeforeDestruction, then destroys the object. BeforeDestruction may refuse by
    // raising, in which case nothing is destroyed.
    void Free();

    // The object's own re-entrant monitor (created on first use).
    void MonitorEnter() const;
    void MonitorExit() const;

protected:
    Object() = default;
    friend struct ObjectAccess;
    // The construction steps that follow the C++ constructor; the base runs AfterConstruction.
    virtual void RunConstruction() { AfterConstruction(); }
    // Called when a construction step raised, before the half-built object is destroyed.
    virtual void ConstructionFailed() {}
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}

private:
    mutable std::atomic<std::recursive_mutex*> monitor_{nullptr};
};

// Makes an object: the constructor, then its construction steps. A step that raises
// destroys the half-built object and lets the exception pass on.
template <typename T, typename... A> T* Construct(A&&... args) {
    T* object = ObjectAccess::New<T>(std::forward<A>(args)...);
    try {
        ObjectAccess::Run(object);
    } catch (...) {
        ObjectAccess::Fail(object);
        delete object;
        throw;
    }
    return object;
}

// Runs the construction steps of an instance made by MetaClass::NewInstance.
Object* CompleteConstruction(Object* fresh);

// Frees an object (nullptr is allowed).
inline void FreeAndNil(Object*& o) {
    Object* p = o;
    o = nullptr;
    if (p)
        p->Free();
}

// RAII guard over an object's monitor.
class MonitorGuard {
public:
    explicit MonitorGuard(const Object& o) : o_(o) { o_.MonitorEnter(); }
    ~MonitorGuard() { o_.MonitorExit(); }
    MonitorGuard(const MonitorGuard&) = delete;
    MonitorGuard& operator=(const MonitorGuard&) = delete;

private:
    const Object& o_;
};

} // namespace host

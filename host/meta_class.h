#pragma once
// Class references: a small metaclass per class (name, parent, factory, published
// properties) and the registry that finds a class by its name.
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

namespace host {

class Object;
struct PropertyInfo;
class PropertyList;

class MetaClass {
public:
    using Factory = Object* (*)();
    using Describe = void (*)(PropertyList&);

    MetaClass(const char* name, const MetaClass* parent, Factory factory, Describe describe);
    ~MetaClass();

    const QString& ClassName() const { return name_; }
    const MetaClass* ClassParent() const { return parent_; }
    // True for this class and every class descending from it.
    bool InheritsFrom(const MetaClass& other) const;
    bool InheritsFrom(const MetaClass* other) const { return other && InheritsFrom(*other); }
    // A new instance made by the plain constructor, before the construction steps;
    // nullptr for an abstract class.
    Object* NewInstance() const { return factory_ ? factory_() : nullptr; }
    bool IsAbstract() const { return factory_ == nullptr; }

    // Published properties in declaration order, those of the ancestors first.
    const QList<PropertyInfo>& Properties() const;
    const PropertyInfo* FindProperty(const QString& name) const;

private:
    QString name_;
    const MetaClass* parent_;
    Factory factory_;
    Describe describe_;
    mutable std::once_flag propertiesOnce_;
    mutable std::unique_ptr<QList<PropertyInfo>> properties_;
};

// The registry of classes that may be created by name (streaming, persistence).
void RegisterClass(const MetaClass& cls);
void UnregisterClass(const MetaClass& cls);
// The registered class of that name (letters A-Z compared without case), nullptr when unknown.
const MetaClass* FindRegisteredClass(const QString& name);

} // namespace host

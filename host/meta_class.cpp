/*
 * Answers questions about a class and keeps the process-wide map from class name to metaclass. One
 * folding function serves both the map and property lookup. The map holds bare pointers under a
 * single mutex, so a class must be unregistered before it is destroyed. Property lists are built
 * on first use, ancestors first.
 */
#include "host/meta_class.h"

#include "host/property_info.h"

#include <QHash>

namespace host {

namespace {

// Class names compare with the letters A-Z folded, as the class library does.
QString registryKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return key;
}

struct Registry {
    std::mutex mutex;
    QHash<QString, const MetaClass*> classes;
};

Registry& registry() {
    static Registry* r = new Registry; // never destroyed: classes may be looked up at exit
    return *r;
}

} // namespace

MetaClass::MetaClass(const char* name, const MetaClass* parent, Factory factory, Describe describe)
    : name_(QString::fromLatin1(name)), parent_(parent), factory_(factory), describe_(describe) {}

// Defined here because the header only forward-declares PropertyInfo, and destroying the property
// list needs the full type.
MetaClass::~MetaClass() = default;

bool MetaClass::InheritsFrom(const MetaClass& other) const {
    for (const MetaClass* c = this; c; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

const QList<PropertyInfo>& MetaClass::Properties() const {
    // If the describe function throws, the flag stays unset and the next call starts again with a
    // fresh list. The parent has its own flag, so the nested call does not block on this one.
    std::call_once(propertiesOnce_, [this] {
        auto list = std::make_unique<QList<PropertyInfo>>();
        if (parent_)
            *list = parent_->Properties();
        if (describe_) {
            PropertyList builder(*list);
            describe_(builder);
        }
        properties_ = std::move(list);
    });
    return *properties_;
}

const PropertyInfo* MetaClass::FindProperty(const QString& name) const {
    const QString key = registryKey(name);
    for (const PropertyInfo& p : Properties())
        if (registryKey(p.name) == key)
            return &p;
    return nullptr;
}

void RegisterClass(const MetaClass& cls) {
    std::lock_guard lock(registry().mutex);
    // A later class with the same folded name replaces the earlier one.
    registry().classes.insert(registryKey(cls.ClassName()), &cls);
}

void UnregisterClass(const MetaClass& cls) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().classes.find(registryKey(cls.ClassName()));
    // Another class may have taken over the name since; its entry must stay.
    if (it != registry().classes.end() && it.value() == &cls)
        registry().classes.erase(it);
}

const MetaClass* FindRegisteredClass(const QString& name) {
    std::lock_guard lock(registry().mutex);
    return registry().classes.value(registryKey(name), nullptr);
}

} // namespace host

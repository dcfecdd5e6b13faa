#pragma once
// Published properties: one descriptor per property (name, kind, getter, setter, default,
// stored flag, enumeration names), declared in order by each class. Persistence reads and
// writes objects through these descriptors.
#include "host/object.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace host {

enum class PropertyKind {
    Integer,
    Cardinal,
    Int64,
    Boolean,
    Enumeration,
    Set,
    Float,
    DateTime,
    String,
    Bytes,
    Object,
    // Another component, named rather than held: its text is the component's name.
    Reference
};

struct PropertyInfo {
    QString name;
    PropertyKind kind = PropertyKind::Integer;
    std::function<QVariant(const Object&)> get;
    std::function<void(Object&, const QVariant&)> set; // empty for read-only properties
    std::optional<QVariant> defaultValue;              // the declared default, if any
    std::function<bool(const Object&)> stored;         // empty: always stored
    QStringList names;                                 // identifiers of enumerations and sets
    const MetaClass* objectClass = nullptr;            // class of object-valued properties

    bool IsStored(const Object& o) const { return !stored || stored(o); }
    // True when the value equals the declared default (ordinals without a default never do;
    // an empty text, a zero float or a zero 64-bit integer count as default).
    bool IsDefault(const Object& o) const;
    // The value as text: decimal numbers, True/False, identifiers, "[a,b]" for sets.
    QString Text(const Object& o) const;
    // Sets the value from text; false when the text does not fit the property. A reference
    // is looked up by name among the components of O's owners, nearest first (an empty name
    // clears it); a component of another class does not fit.
    bool SetText(Object& o, const QString& text) const;
    Object* ObjectValue(const Object& o) const;
};

// Text of a float as the system writes it: shortest round-trip form, '.' as separator.
QString FloatToText(double value);
bool TextToFloat(const QString& text, double& value);
// "True"/"False" (letters compared without case) or a number (nonzero is true).
bool TextToBool(const QString& text, bool& value);

class PropertyList {
public:
    explicit PropertyList(QList<PropertyInfo>& into) : list_(into) {}

    // Adds a property with a getter and an optional setter member function of class C.
    template <typename C, typename V, typename S = std::nullptr_t>
    PropertyInfo& Add(const char* name, V (C::*getter)() const, S setter = nullptr) {
        PropertyInfo p;
        p.name = QString::fromLatin1(name);
        using Plain = std::remove_cvref_t<V>;
        p.kind = kindOf<Plain>();
        p.get = [getter](const Object& o) {
            return toVariant((static_cast<const C&>(o).*getter)());
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            p.set = [setter](Object& o, const QVariant& v) {
                (static_cast<C&>(o).*setter)(fromVariant<Plain>(v));
            };
        }
        if constexpr (std::is_pointer_v<Plain>) {
            p.objectClass = &std::remove_pointer_t<Plain>::StaticClass();
        }
        list_.append(std::move(p));
        return list_.last();
    }

    template <typename C, typename V, typename S>
    PropertyInfo& AddEnum(const char* name, V (C::*getter)() const, S setter, QStringList names) {
        PropertyInfo& p = Add(name, getter, setter);
        p.kind = PropertyKind::Enumeration;
        p.names = std::move(names);
        return p;
    }

    // A property that refers to another component (held elsewhere, streamed by its name).
    template <typename C, typename V, typename S>
    PropertyInfo& AddReference(const char* name, V (C::*getter)() const, S setter) {
        static_assert(std::is_pointer_v<std::remove_cvref_t<V>>, "a reference is a pointer");
        PropertyInfo& p = Add(name, getter, setter);
        p.kind = PropertyKind::Reference;
        return p;
    }

    // Takes an inherited property off the list, so that a class can publish another
    // property of the same name (as a collection where its ancestor has a text).
    void Hide(const char* name) {
        const QString key = QString::fromLatin1(name);
        list_.removeIf([&](const PropertyInfo& p) { return p.name == key; });
    }
    // A set property: the value is a bit mask over the identifiers in names.
    template <typename C, typename S>
    PropertyInfo& AddSet(const char* name, quint64 (C::*getter)() const, S setter,
                         QStringList names) {
        PropertyInfo& p = Add(name, getter, setter);
        p.kind = PropertyKind::Set;
        p.names = std::move(names);
        return p;
    }

private:
    template <typename V> static constexpr PropertyKind kindOf() {
        if constexpr (std::is_same_v<V, bool>)
            return PropertyKind::Boolean;
        else if constexpr (std::is_enum_v<V>)
            return PropertyKind::Enumeration;
        else if constexpr (std::is_same_v<V, quint64>)
            return PropertyKind::Set;
        else if constexpr (std::is_same_v<V, qint64>)
            return PropertyKind::Int64;
        else if constexpr (std::is_same_v<V, quint32>)
            return PropertyKind::Cardinal;
        else if constexpr (std::is_integral_v<V>)
            return PropertyKind::Integer;
        else if constexpr (std::is_floating_point_v<V>)
            return PropertyKind::Float;
        else if constexpr (std::is_same_v<V, QString>)
            return PropertyKind::String;
        else if constexpr (std::is_same_v<V, QByteArray>)
            return PropertyKind::Bytes;
        else if constexpr (std::is_pointer_v<V>)
            return PropertyKind::Object;
        else
            static_assert(sizeof(V) == 0, "unsupported property type");
    }
    template <typename V> static QVariant toVariant(const V& v) {
        if constexpr (std::is_enum_v<V>)
            return QVariant::fromValue(qint64(v));
        else if constexpr (std::is_pointer_v<V>)
            return QVariant::fromValue(static_cast<Object*>(
                const_cast<std::remove_const_t<std::remove_pointer_t<V>>*>(v)));
        else
            return QVariant::fromValue(v);
    }
    template <typename V> static V fromVariant(const QVariant& v) {
        if constexpr (std::is_enum_v<V>)
            return V(v.toLongLong());
        else if constexpr (std::is_pointer_v<V>)
            return dynamic_cast<V>(v.value<Object*>());
        else
            return v.value<V>();
    }

    QList<PropertyInfo>& list_;
};

} // namespace host

Q_DECLARE_METATYPE(host::Object*)

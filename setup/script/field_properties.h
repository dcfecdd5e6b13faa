#pragma once
// Published properties over plain data members, so that the script classes, which carry
// many simple fields, describe each one in a line: the getter and setter are made from the
// member pointer.
#include "host/property_info.h"

#include <QStringList>
#include <type_traits>

namespace XInstall {

namespace detail {

// Lends PropertyList::Add a getter of the right value type; its get and set are replaced.
class TXFieldHost : public host::Object {
public:
    template <typename V> V Blank() const { return V(); }
};

template <typename V> QVariant FieldToVariant(const V& v) {
    if constexpr (std::is_enum_v<V>)
        return QVariant::fromValue(qint64(v));
    else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, QString>)
        return QVariant::fromValue(v);
    else
        return QVariant::fromValue(qint64(v));
}

template <typename V> V FieldFromVariant(const QVariant& v) {
    if constexpr (std::is_same_v<V, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<V, QString>)
        return v.toString();
    else
        return V(v.toLongLong());
}

// The value type Add classifies a member of type V by (enumerations as such).
template <typename V>
using PropertyType =
    std::conditional_t<std::is_same_v<V, uint8_t> || std::is_same_v<V, uint16_t>, int32_t, V>;

} // namespace detail

// A property over the member Field of class C.
template <typename C, typename V>
host::PropertyInfo& AddField(host::PropertyList& list, const char* name, V C::*field) {
    using Host = detail::TXFieldHost;
    host::PropertyInfo& p = list.Add(name, &Host::template Blank<detail::PropertyType<V>>, nullptr);
    p.get = [field](const host::Object& o) {
        return detail::FieldToVariant(static_cast<const C&>(o).*field);
    };
    p.set = [field](host::Object& o, const QVariant& v) {
        static_cast<C&>(o).*field = detail::FieldFromVariant<V>(v);
    };
    return p;
}

// An enumeration over the member Field, stored by the identifiers in Names.
template <typename C, typename V>
host::PropertyInfo& AddEnumField(host::PropertyList& list, const char* name, V C::*field,
                                 const QStringList& names) {
    host::PropertyInfo& p = AddField(list, name, field);
    p.kind = host::PropertyKind::Enumeration;
    p.names = names;
    return p;
}

// A set over the member Field (a bit mask), stored by the identifiers in Names.
template <typename C, typename V>
host::PropertyInfo& AddSetField(host::PropertyList& list, const char* name, V C::*field,
                                const QStringList& names) {
    host::PropertyInfo& p = AddField(list, name, field);
    p.kind = host::PropertyKind::Set;
    p.names = names;
    p.get = [field](const host::Object& o) {
        return QVariant::fromValue(quint64(static_cast<const C&>(o).*field));
    };
    p.set = [field](host::Object& o, const QVariant& v) {
        static_cast<C&>(o).*field = V(v.toULongLong());
    };
    return p;
}

} // namespace XInstall

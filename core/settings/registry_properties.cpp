/*
 * Stores an object's published properties as registry values and its object properties as subkeys,
 * and reads them back. Load and Save each handle one key and then call themselves for the children
 * with the full child path and a depth one higher. One Registry object serves the whole walk, so a
 * key's own values are dealt with before any child key is opened. Collections use one subkey for
 * each item, written as Item0, Item1 and so on.
 */
#include "core/settings/registry_properties.h"

#include "core/base/streamed_values.h"
#include "core/settings/property_paths.h"
#include "host/collection.h"
#include "host/property_info.h"

#include <algorithm>

namespace XCore {

namespace {

// The result ends with a backslash, so calls can be chained: "A" with "B" gives "A\B\", and that
// with "C" gives "A\B\C\". An empty key gives "B\" with no leading backslash.
QString SubKey(const QString& key, const QString& name) {
    QString result = key;
    if (!result.isEmpty() && !result.endsWith(u'\\'))
        result += u'\\';
    return result + name + u'\\';
}

// The value as the text a property takes.
QString ValueText(const host::RegistryValue& v) {
    switch (v.type) {
    case host::RegistryValueType::String:
        return v.text;
    case host::RegistryValueType::Integer:
        return QString::number(v.integer);
    case host::RegistryValueType::Boolean:
        return v.integer ? QStringLiteral("True") : QStringLiteral("False");
    case host::RegistryValueType::Binary:
        // Bytes become two hex digits each, so 0A FF reads "0aff".
        return QString::fromLatin1(v.bytes.toHex());
    default:
        return host::FloatToText(v.number);
    }
}

bool IsFloatProperty(host::Object* obj, const QString& name) {
    const host::PropertyInfo* p = obj->ClassType().FindProperty(name);
    return p && (p->kind == host::PropertyKind::Float || p->kind == host::PropertyKind::DateTime);
}

// "Item12" gives 12; -1 for any other name.
qint64 ItemNumber(const QString& name) {
    if (name.size() <= 4 || name.left(4).compare(QLatin1String("item"), Qt::CaseInsensitive) != 0)
        return -1;
    bool ok = false;
    const qint64 n = name.mid(4).toLongLong(&ok);
    // The digit test refuses forms that toLongLong accepts, such as "Item+5".
    return ok && n >= 0 && name.at(4).isDigit() ? n : -1;
}

// Item keys by their number, then any others in the store's order.
void SortItemKeys(QStringList& names) {
    // Numeric order puts Item2 before Item10, which a text sort would reverse. Names without a
    // number all compare equal at -1, and the stable sort then keeps their order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const qint64 x = ItemNumber(a), y = ItemNumber(b);
        if ((x < 0) != (y < 0))
            return x >= 0;
        return x < y;
    });
}

bool Load(host::Registry& reg, host::Object* obj, const QString& key, int depth) {
    // The depth limit ends the recursion even when object properties lead back to an object
    // already visited.
    if (!obj || depth > kMaxStreamingDepth)
        return false;
    QStringList subkeys;
    {
        if (!reg.OpenKeyReadOnly(key))
            return false;
        for (const QString& name : reg.GetValueNames()) {
            const std::optional<host::RegistryValue> v = reg.ReadValue(name);
            if (!v)
                continue;
            const QString text = ValueText(*v);
            // A decimal comma is tried only after the text was refused as it stands: "1,5" is
            // retried as "1.5" for a float or date property, while "1,234.5" is left alone because
            // it already has a point.
            if (!SetPropertyText(obj, name, text) && text.contains(u',') && !text.contains(u'.') &&
                IsFloatProperty(obj, name))
                SetPropertyText(obj, name, QString(text).replace(u',', u'.'));
        }
        // Taken while this key is still the open one, since the recursion below opens others on
        // the same Registry object.
        subkeys = reg.GetKeyNames();
    }
    if (auto* collection = dynamic_cast<host::Collection*>(obj)) {
        SortItemKeys(subkeys);
        // The item is added before its key is read, so it stays in the collection even if that
        // read fails. A child's failure does not change the answer here, unlike in Save.
        for (const QString& name : subkeys)
            Load(reg, collection->Add(), SubKey(key, name), depth + 1);
        return true;
    }
    for (const QString& name : subkeys) {
        const host::PropertyInfo* p = obj->ClassType().FindProperty(name);
        if (p && p->kind == host::PropertyKind::Object)
            if (host::Object* child = p->ObjectValue(*obj))
                Load(reg, child, SubKey(key, p->name), depth + 1);
    }
    return true;
}

bool Save(host::Registry& reg, host::Object* obj, const QString& key, int depth) {
    if (!obj || depth > kMaxStreamingDepth)
        return false;
    QList<const host::PropertyInfo*> objects;
    {
        if (!reg.OpenKey(key, true))
            return false;
        for (const host::PropertyInfo& p : obj->ClassType().Properties()) {
            if (!p.IsStored(*obj))
                continue;
            if (p.kind == host::PropertyKind::Object) {
                // The pointers are used after this loop, so the descriptors must outlive it.
                // Children wait until this key's values are written and the key is closed.
                objects << &p;
                continue;
            }
            try {
                reg.WriteString(p.name, p.Text(*obj));
            } catch (...) {
                // a value that cannot be read is left out
            }
        }
        reg.CloseKey();
    }
    bool ok = true;
    if (auto* collection = dynamic_cast<host::Collection*>(obj)) {
        // Save stands before "&& ok" so that the remaining items are still written after one has
        // failed.
        for (int i = 0; i < collection->Count(); ++i)
            ok = Save(reg, collection->Items(i), SubKey(key, QStringLiteral("Item%1").arg(i)),
                      depth + 1) &&
                 ok;
        return ok;
    }
    for (const host::PropertyInfo* p : objects) {
        host::Object* child = p->ObjectValue(*obj);
        if (!child)
            continue;
        const QString childKey = SubKey(key, p->name);
        // Removes items left from a longer collection: with five saved before and two now, Item2
        // to Item4 would otherwise come back at the next load.
        if (dynamic_cast<host::Collection*>(child))
            reg.DeleteKey(childKey);
        ok = Save(reg, child, childKey, depth + 1) && ok;
    }
    return ok;
}

} // namespace

bool LoadPropertiesFromRegistry(host::Object* obj, const QString& key, host::RegistryHive hive) {
    try {
        host::Registry reg(hive);
        return Load(reg, obj, key, 0);
    } catch (...) {
        return false;
    }
}

bool SavePropertiesToRegistry(host::Object* obj, const QString& key, host::RegistryHive hive) {
    try {
        host::Registry reg(hive);
        const bool ok = Save(reg, obj, key, 0);
        // Flush comes first in the expression, so what was written is flushed even when part of
        // the save failed.
        return reg.Flush() && ok;
    } catch (...) {
        return false;
    }
}

} // namespace XCore

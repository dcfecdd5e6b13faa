/*
 * Finds published properties by textual path and reads or sets them as text. ResolvePropertyPath
 * walks from the root to the object that holds the last property and shortens the path to that
 * property's name. The get and set routines then look this name up in the object's class, or pass
 * it to the object's event interface. They work on a copy of the path, because the walk consumes
 * it.
 */
#include "core/settings/property_paths.h"

#include "host/collection.h"
#include "host/component.h"
#include "host/property_info.h"

namespace XCore {

namespace {

// "Items[2]": Name "Items", Index 2; False for a step without brackets.
bool SplitIndexedStep(const QString& step, QString& name, int& index) {
    const qsizetype open = step.indexOf(u'[');
    if (open < 0 || !step.endsWith(u']'))
        return false;
    name = step.left(open);
    bool ok = false;
    // For "Items[2]" the bracket is at 5 and the size is 8, so mid(6, 1) gives "2". Both "Items[]"
    // and "Items[x]" end with index 0.
    index = step.mid(open + 1, step.size() - open - 2).toInt(&ok);
    if (!ok)
        index = 0;
    return true;
}

host::Object* ObjectProperty(host::Object* obj, const QString& name) {
    const host::PropertyInfo* p = obj->ClassType().FindProperty(name);
    if (!p || p->kind != host::PropertyKind::Object)
        return nullptr;
    return p->ObjectValue(*obj);
}

host::Object* Step(host::Object* obj, const QString& step) {
    QString name;
    int index = 0;
    if (!SplitIndexedStep(step, name, index))
        return ObjectProperty(obj, step);
    auto* collection = dynamic_cast<host::Collection*>(ObjectProperty(obj, name));
    // The index comes from text and may be anything: -1, or 3 in a collection of three items, ends
    // the walk here.
    if (!collection || index < 0 || index >= collection->Count())
        return nullptr;
    return collection->Items(index);
}

} // namespace

bool GetStoredPropertyNames(host::Object* obj, QStringList& simpleNames, QStringList& objectNames) {
    try {
        simpleNames.clear();
        objectNames.clear();
        // The lists are already empty at this point, so a null object leaves no names from an
        // earlier call.
        if (!obj)
            return false;
        for (const host::PropertyInfo& p : obj->ClassType().Properties()) {
            if (!p.IsStored(*obj))
                continue;
            (p.kind == host::PropertyKind::Object ? objectNames : simpleNames) << p.name;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// "Box:Items[2].Font.Size" first finds component Box, then item 2 of Items, then Font, and leaves
// "Size" in path. On failure the path may be partly consumed, so the caller should not reuse it.
host::Object* ResolvePropertyPath(host::Object* root, QString& path) {
    try {
        if (!root)
            return nullptr;
        host::Object* obj = root;
        if (const qsizetype colon = path.indexOf(u':'); colon >= 0) {
            auto* component = dynamic_cast<host::Component*>(root);
            obj = component ? component->FindComponent(path.left(colon)) : nullptr;
            if (!obj)
                return nullptr;
            path.remove(0, colon + 1);
        }
        // Only steps followed by a dot are walked. A final "Items[2]" therefore stays in path as a
        // plain name and is not resolved to the item.
        for (qsizetype dot; obj && (dot = path.indexOf(u'.')) >= 0;) {
            obj = Step(obj, path.left(dot));
            path.remove(0, dot + 1);
        }
        return obj;
    } catch (...) {
        return nullptr;
    }
}

bool GetPropertyText(host::Object* root, const QString& path, QString& value) {
    try {
        QString name = path;
        host::Object* obj = ResolvePropertyPath(root, name);
        const host::PropertyInfo* p = obj ? obj->ClassType().FindProperty(name) : nullptr;
        if (!p)
            return false;
        // Assigned only once the text has been read, so value keeps its former content when the
        // answer is False.
        value = p->Text(*obj);
        return true;
    } catch (...) {
        return false;
    }
}

bool SetPropertyText(host::Object* root, const QString& path, const QString& value) {
    try {
        QString name = path;
        host::Object* obj = ResolvePropertyPath(root, name);
        const host::PropertyInfo* p = obj ? obj->ClassType().FindProperty(name) : nullptr;
        return p && p->SetText(*obj, value);
    } catch (...) {
        return false;
    }
}

bool SetMethodPropertyByPath(host::Object* root, const QString& path,
                             const TXNotifyMethod& method) {
    try {
        QString name = path;
        // The cast goes across from host::Object to an unrelated interface, so it needs the
        // object's runtime type; a null object gives null and ends in False.
        auto* events = dynamic_cast<IXEventProperties*>(ResolvePropertyPath(root, name));
        return events && events->SetEventProperty(name, method);
    } catch (...) {
        return false;
    }
}

} // namespace XCore

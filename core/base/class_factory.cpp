/*
 * Wraps the class registry and published properties so that failures come back as nullptr or
 * false. The property functions look the name up in the object's own class on each call, and the
 * boolean reader is layered on the text reader.
 */
#include "core/base/class_factory.h"

#include "host/property_info.h"

namespace XCore {

const host::MetaClass* FindClassSafe(const QString& className) {
    return host::FindRegisteredClass(className);
}

host::Object* CreateInstanceOf(const host::MetaClass* cls) {
    if (!cls)
        return nullptr;
    try {
        return host::CompleteConstruction(cls->NewInstance());
    } catch (...) {
        return nullptr;
    }
}

bool GetPublishedPropText(const host::Object* object, const QString& propName, QString& text) {
    if (!object)
        return false;
    try {
        const host::PropertyInfo* p = object->ClassType().FindProperty(propName);
        if (!p)
            return false;
        // Assigned only once the property has been found and read, so the caller's text keeps its
        // old content whenever the result is false.
        text = p->Text(*object);
        return true;
    } catch (...) {
        return false;
    }
}

bool GetPublishedPropBool(const host::Object* object, const QString& propName, bool& value) {
    value = false;
    QString text;
    if (!GetPublishedPropText(object, propName, text))
        return false;
    bool parsed = false;
    // True means the property was read, not that it held a boolean: text that TextToBool declines
    // still returns true, with value left false.
    if (host::TextToBool(text, parsed))
        value = parsed;
    return true;
}

bool SetPublishedPropText(host::Object* object, const QString& propName, const QString& text) {
    if (!object)
        return false;
    try {
        const host::PropertyInfo* p = object->ClassType().FindProperty(propName);
        return p && p->SetText(*object, text);
    } catch (...) {
        return false;
    }
}

} // namespace XCore

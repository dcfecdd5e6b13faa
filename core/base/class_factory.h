#pragma once
// Creating objects from class references and class names, asking objects for interfaces,
// and reading and writing published properties as text. None of these raise.
#include "host/interface.h"
#include "host/meta_class.h"
#include "host/object.h"

#include <QString>

namespace XCore {

// The registered class of that name, nullptr when unknown.
const host::MetaClass* FindClassSafe(const QString& className);
// A fully constructed instance of the class, nullptr for nullptr, an abstract class, or
// a construction that raised.
host::Object* CreateInstanceOf(const host::MetaClass* cls);

// True when Obj answers interface I.
template <typename I> bool ObjectSupports(host::Object* obj, host::Ref<I>& intf) {
    intf = obj ? dynamic_cast<I*>(obj) : nullptr;
    return static_cast<bool>(intf);
}
template <typename I> bool ObjectSupports(host::Object* obj) {
    return obj && dynamic_cast<I*>(obj);
}

bool GetPublishedPropText(const host::Object* object, const QString& propName, QString& text);
bool GetPublishedPropBool(const host::Object* object, const QString& propName, bool& value);
bool SetPublishedPropText(host::Object* object, const QString& propName, const QString& text);

} // namespace XCore

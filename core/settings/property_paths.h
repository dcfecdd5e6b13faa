#pragma once
// Published properties reached by a textual path, as settings and interface code use them:
//   [Component ":"] { Property "." | Collection "[" Index "]" "." } Property
// The part before the first ":" names a component owned by the root; each dotted step names
// an object property, or an item of a collection property by its index (decimal, 0 when
// not a number); what is left names the property that is read or set. Every routine guards
// itself and answers False (or nullptr) on any failure.
#include "host/method.h"
#include "host/object.h"

#include <QStringList>

namespace XCore {

// Adds the names of the object's stored published properties: simple values (numbers,
// Booleans, enumerations, sets, texts, bytes) to SimpleNames, objects to ObjectNames. Both
// lists are cleared first.
bool GetStoredPropertyNames(host::Object* obj, QStringList& simpleNames, QStringList& objectNames);

// The object holding the last property of Path, whose name is left in Path; nullptr when a
// step cannot be followed.
host::Object* ResolvePropertyPath(host::Object* root, QString& path);

// The property's value as text (enumerations and sets by their identifiers).
bool GetPropertyText(host::Object* root, const QString& path, QString& value);
// Sets the property from text; False when there is no such property or the text does not fit.
bool SetPropertyText(host::Object* root, const QString& path, const QString& value);

// Event properties: the property descriptors hold values only, so a class with events that
// may be set by path answers this interface.
using TXNotifyMethod = host::Method<void(host::Object* sender)>;
class IXEventProperties {
public:
    virtual ~IXEventProperties() = default;
    // False when the object has no event of that name.
    virtual bool SetEventProperty(const QString& name, const TXNotifyMethod& method) = 0;
};

// Sets the event property named by Path to Method.
bool SetMethodPropertyByPath(host::Object* root, const QString& path, const TXNotifyMethod& method);

} // namespace XCore

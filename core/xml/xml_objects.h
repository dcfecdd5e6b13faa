#pragma once
// The XML object format: an object stored through its published properties.
//
//   <objects>                 the root; readers take its first "o"
//     <o name="...">          an object ("name": the component's name at the top, the
//                             property's name for a nested object)
//       <p name="Prop">text</p>       a value
//       <o name="Prop">...</o>        a nested object, recursively
//       <i name="...">...</i>         a collection item (its display name)
//       <i type="TClass">...</i>      an object-list entry (its class name)
//
// Values: integers of 32 bits and less as signed decimal (so an unsigned value of 2^31 or
// more is negative), 64-bit integers in decimal, enumerations and Booleans by identifier
// ("True"/"False"), floats and date-times in the general format with up to 15 significant
// digits and "." whatever the locale, sets as "[a,b]", strings as they are, byte values and
// the binary values a persistent streams itself in upper-case hexadecimal, 32 bytes a line
// with CR LF between lines, string lists as their lines each followed by CR LF. A value
// equal to its property's default is not written; stored object properties always are
// (streams and empty object properties never). Reading creates nothing but collection
// items and object-list entries; nested objects are read into the objects the properties
// already hold.
#include "host/object.h"

#include <QDomElement>

namespace XCore {

// Writes Obj into Element (an "o" or "i"). A property that fails is left out; False when a
// failure escaped the properties.
bool WriteObjectXML(host::Object* obj, QDomElement& element);
// Reads Element into Obj: "p" and "o" children set the published properties they name
// (others are ignored; a value that does not fit is skipped); a collection is emptied and
// gets one item per "i"; an object list gets one entry per "i" whose type is a registered
// class descending from the list's item class (others are skipped, existing entries kept);
// another persistent reads its binary values. False when a failure escaped.
bool ReadObjectXML(host::Object* obj, const QDomElement& element);

} // namespace XCore

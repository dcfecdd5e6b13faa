#pragma once
// What the persistence forms (XML objects, component text) share when they walk published
// properties: how an object-valued property is stored, the binary values a persistent
// streams itself, and the bounds on nesting.
#include "host/persistent.h"
#include "host/property_info.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace XCore {

// Objects nested deeper than this are neither written nor read.
inline constexpr int kMaxStreamingDepth = 64;

// How an object held by a property is stored.
enum class TXStreamedShape {
    Nothing,    // no object, or a stream: not stored
    Lines,      // a string list: its lines
    Collection, // its published properties, then one entry per item
    ObjectList, // its published properties, then one entry per object with its class name
    Object,     // its published properties, then its binary values
};
TXStreamedShape StreamedShapeOf(host::Object* value);

// A binary value that a persistent streams itself (host::Filer::DefineBinaryProperty).
struct TXBinaryValue {
    QString Name;
    std::function<void(host::Stream*)> ReadData;
    std::function<void(host::Stream*)> WriteData;
    bool HasData = false;
};
// The binary values Obj declares; none for an object that is not a persistent.
QList<TXBinaryValue> BinaryValuesOf(host::Object* obj);
// The bytes the value's writer produces.
QByteArray BinaryValueBytes(const TXBinaryValue& value);
// Hands Bytes to the value's reader in a stream positioned at 0.
void LoadBinaryValue(const TXBinaryValue& value, const QByteArray& bytes);

// Lines of a text, split at CR LF, CR or LF; a line break at the very end adds no line.
QStringList SplitTextLines(const QString& text);

} // namespace XCore

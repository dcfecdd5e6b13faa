#pragma once
// Documents of the XML object format: an XML declaration (version 1.0, UTF-8) and the root
// "objects" holding one "o" for the stored object. Parsing refuses a document type
// declaration (so no entity is ever defined or expanded) and nesting beyond a bound.
#include "host/object.h"
#include "host/stream.h"

#include <QByteArray>
#include <QDomDocument>

namespace XCore {

// Deepest element nesting a parsed document may have.
inline constexpr int kMaxXmlDepth = 256;

// An empty document: the declaration and the root "objects".
QDomDocument NewObjectsDocument();
// The root element of a document (null when it has none).
QDomElement GetObjectsRoot(const QDomDocument& document);
// Parses a document (encoding from its declaration or byte-order mark). Raises EReadError
// for malformed text, a document type declaration or nesting deeper than kMaxXmlDepth.
QDomDocument ParseObjectsDocument(const QByteArray& bytes);

// Writes Obj as a new document into Stream at its position: one "o", named after the
// component when Obj is one. Indent adds line breaks and indentation; otherwise the text
// has no white space of its own. False when the object could not be written.
bool SaveObjectToXMLStream(host::Object* obj, host::Stream* stream, bool indent);
// The same document's UTF-8 bytes.
bool SaveObjectToXMLText(host::Object* obj, bool indent, QByteArray& text);
// Reads the first "o" of the document held by the whole of Stream into Obj; an empty
// stream does nothing. Parse errors raise (EReadError); False when reading failed.
bool LoadObjectFromXMLStream(host::Object* obj, host::Stream* stream);
// The same from the document's bytes.
bool LoadObjectFromXMLText(host::Object* obj, const QByteArray& text);

} // namespace XCore

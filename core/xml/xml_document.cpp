/*
 * Builds, parses and serializes the XML documents that hold one object in an "o" element under the
 * "objects" root. Loading runs a streaming check before the document model is built, then hands
 * the element to ReadObjectXML. Saving fills an element through WriteObjectXML and turns the whole
 * document into bytes. Malformed XML raises EReadError, while the bool results come from the
 * object reader and writer.
 */
#include "core/xml/xml_document.h"

#include "core/text/stream_text.h"
#include "core/xml/xml_objects.h"
#include "host/component.h"
#include "host/exceptions.h"

#include <QXmlStreamReader>

namespace XCore {

namespace {

const QString kRoot = QStringLiteral("objects");

// A first pass with the streaming reader: refuses what the document model would act on
// unasked (a DTD with its entities) and nesting that could exhaust the stack.
void checkDocument(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            throw host::EReadError(QStringLiteral("XML: document type declarations are refused"));
        case QXmlStreamReader::StartElement:
            // The root counts as depth 1, so an element at exactly kMaxXmlDepth still passes.
            if (++depth > kMaxXmlDepth)
                throw host::EReadError(QStringLiteral("XML: elements nested too deeply"));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // The reader also reports atEnd after an error, so leaving the loop does not by itself mean
    // that the text was well formed.
    if (reader.hasError())
        throw host::EReadError(QStringLiteral("XML: %1 (line %2, column %3)")
                                   .arg(reader.errorString())
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber()));
}

} // namespace

QDomDocument NewObjectsDocument() {
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    document.appendChild(document.createElement(kRoot));
    return document;
}

QDomElement GetObjectsRoot(const QDomDocument& document) {
    return document.documentElement();
}

QDomDocument ParseObjectsDocument(const QByteArray& bytes) {
    // Has to come before setContent, which would otherwise process the refused content while
    // building the tree.
    checkDocument(bytes);
    QDomDocument document;
    QString error;
    int line = 0, column = 0;
    if (!document.setContent(bytes, &error, &line, &column))
        throw host::EReadError(
            QStringLiteral("XML: %1 (line %2, column %3)").arg(error).arg(line).arg(column));
    return document;
}

bool SaveObjectToXMLText(host::Object* obj, bool indent, QByteArray& text) {
    QDomDocument document = NewObjectsDocument();
    QDomElement root = GetObjectsRoot(document);
    QDomElement element = document.createElement(QStringLiteral("o"));
    if (auto* component = dynamic_cast<host::Component*>(obj))
        element.setAttribute(QStringLiteral("name"), component->Name());
    // QDom handles share their node, so what is written to the element after this append still
    // ends up in the document.
    root.appendChild(element);
    const bool ok = WriteObjectXML(obj, element);
    // An indent of -1 adds no white space at all. The text is produced even when the writer
    // returned false.
    text = document.toByteArray(indent ? 2 : -1);
    return ok;
}

bool SaveObjectToXMLStream(host::Object* obj, host::Stream* stream, bool indent) {
    QByteArray text;
    const bool ok = SaveObjectToXMLText(obj, indent, text);
    // Written whatever the result, so after false the stream still holds the text that was
    // produced.
    stream->WriteBuffer(text.constData(), text.size());
    return ok;
}

bool LoadObjectFromXMLText(host::Object* obj, const QByteArray& text) {
    // An empty text counts as nothing to load; the parser would reject it as an error.
    if (text.isEmpty())
        return true;
    const QDomDocument document = ParseObjectsDocument(text);
    const QDomElement element = GetObjectsRoot(document).firstChildElement(QStringLiteral("o"));
    // A document without an "o" element leaves the object unchanged and still succeeds; further
    // "o" elements after the first are ignored.
    return element.isNull() || ReadObjectXML(obj, element);
}

bool LoadObjectFromXMLStream(host::Object* obj, host::Stream* stream) {
    // Rewinds first, so the caller's current position in the stream does not matter.
    stream->SetPosition(0);
    return LoadObjectFromXMLText(obj, ReadStreamUTF8(stream, -1));
}

} // namespace XCore

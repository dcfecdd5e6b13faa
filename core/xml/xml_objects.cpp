/*
 * Turns live objects into DOM elements and back by walking their published properties. Both
 * directions work in two passes: first the properties, then what the object's streamed shape adds,
 * which is collection items, list entries or binary values. Nested objects recurse with a depth
 * that starts at 0. A standard exception inside one property is swallowed there so that the others
 * still go through, while one raised outside that guard travels up to an enclosing property or to
 * the two entry points, which return False.
 */
#include "core/xml/xml_objects.h"

#include "core/base/class_factory.h"
#include "core/base/object_list.h"
#include "core/base/streamed_values.h"
#include "core/base/text_compare.h"
#include "core/text/format_settings.h"
#include "core/text/hex_lines.h"
#include "core/text/text_convert.h"
#include "host/collection.h"
#include "host/component.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "host/strings.h"

#include <QDomDocument>

namespace XCore {

namespace {

const QString kObject = QStringLiteral("o");
const QString kValue = QStringLiteral("p");
const QString kItem = QStringLiteral("i");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");

// The floats' format: invariant, 15 significant digits.
QString floatText(double value) {
    return FloatToStrGeneral(value, 15, InvariantFormatSettings());
}

QString valueText(const host::Object& obj, const host::PropertyInfo& p) {
    const QVariant v = p.get(obj);
    switch (p.kind) {
    case host::PropertyKind::Integer:
    case host::PropertyKind::Cardinal:
        // Keeps the low 32 bits and reads them as signed: a Cardinal of 4294967295 is written as
        // -1 and 2147483648 as -2147483648, while values up to 2147483647 stay as they are.
        return QString::number(int32_t(uint32_t(v.toLongLong())));
    case host::PropertyKind::Float:
    case host::PropertyKind::DateTime:
        return floatText(v.toDouble());
    case host::PropertyKind::Bytes:
        return QString::fromLatin1(BytesToHexLines(v.toByteArray()));
    default:
        return p.Text(obj);
    }
}

// XML 1.0 cannot carry most control characters, nor unpaired surrogates: a text holding one
// is refused rather than written into a document that no reader accepts.
void checkXmlText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bool fits = c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
        // A high surrogate must be followed at once by a low one. The increment consumes that
        // second half, so the next round does not take it for an unpaired one: D83D DE00 passes as
        // a pair, DE00 alone is refused.
        if (QChar::isHighSurrogate(c))
            fits = i + 1 < text.size() && QChar::isLowSurrogate(text[++i].unicode());
        else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            fits = false;
        if (!fits)
            throw host::EWriteError(QStringLiteral("A text holds a character XML cannot carry"));
    }
}

// The last line is terminated too, so a list holding one empty line gives CR LF and stays distinct
// from an empty list, which gives no text.
QString linesText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

class Writer {
public:
    explicit Writer(QDomDocument document) : document_(std::move(document)) {}

    void writeObject(host::Object* obj, QDomElement& element, int depth) {
        // The top object has depth 0, so one at depth kMaxStreamingDepth is still written and the
        // next level down raises.
        if (depth > kMaxStreamingDepth)
            throw host::EWriteError(QStringLiteral("Objects nested too deeply"));
        // The path holds the objects whose writing has begun but not ended. A property or list
        // entry that leads back to one of them is left out, which breaks reference cycles. An
        // object that two finished branches share is written in each of them.
        path_.append(obj);
        for (const host::PropertyInfo& p : obj->ClassType().Properties()) {
            try {
                writeProperty(obj, p, element, depth);
            } catch (const std::exception&) {
                // the property is left out; the others are written
            }
        }
        // This step lies outside the guard around the properties, so a failure in an item or entry
        // leaves this call and is handled by whoever is writing the enclosing object.
        switch (StreamedShapeOf(obj)) {
        case TXStreamedShape::Collection:
            writeItems(static_cast<host::Collection*>(obj), element, depth);
            break;
        case TXStreamedShape::ObjectList:
            writeEntries(dynamic_cast<TXCustomObjectList*>(obj), element, depth);
            break;
        default:
            writeBinaryValues(obj, element);
        }
        path_.removeLast();
    }

private:
    // Names go into attributes, which have the same character limits as text, so display names and
    // class names are checked here as well.
    QDomElement child(const QString& tag, const QString& attribute, const QString& name) {
        checkXmlText(name);
        QDomElement e = document_.createElement(tag);
        e.setAttribute(attribute, name);
        return e;
    }

    void appendValue(QDomElement& element, const QString& name, const QString& text) {
        // Both checks, of the text here and of the name in child, come before anything is
        // attached, so a refused value leaves the element unchanged.
        checkXmlText(text);
        QDomElement p = child(kValue, kName, name);
        if (!text.isEmpty())
            p.appendChild(document_.createTextNode(text));
        element.appendChild(p);
    }

    void writeProperty(host::Object* obj, const host::PropertyInfo& p, QDomElement& element,
                       int depth) {
        if (!p.IsStored(*obj))
            return;
        if (p.kind != host::PropertyKind::Object) {
            if (!p.IsDefault(*obj))
                appendValue(element, p.name, valueText(*obj, p));
            return;
        }
        host::Object* value = p.ObjectValue(*obj);
        switch (StreamedShapeOf(value)) {
        case TXStreamedShape::Nothing:
            return;
        case TXStreamedShape::Lines:
            // A string list is stored as a plain "p" value and not as a nested "o"; readValue has
            // the matching case for object properties.
            appendValue(element, p.name,
                        linesText(dynamic_cast<host::Strings*>(value)->GetLines()));
            return;
        default:
            if (path_.contains(value))
                return; // a property that leads back to an object being written
            // The nested element joins its parent only after the object has been written in full.
            // If writing it raises, the property is missing altogether instead of being stored in
            // part.
            QDomElement nested = child(kObject, kName, p.name);
            writeObject(value, nested, depth + 1);
            element.appendChild(nested);
        }
    }

    void writeItems(host::Collection* collection, QDomElement& element, int depth) {
        for (int i = 0; i < collection->Count(); ++i) {
            host::CollectionItem* item = collection->Items(i);
            QDomElement e = child(kItem, kName, item->DisplayName());
            writeObject(item, e, depth + 1);
            element.appendChild(e);
        }
    }

    void writeEntries(TXCustomObjectList* list, QDomElement& element, int depth) {
        for (int i = 0; i < list->Count(); ++i) {
            host::Object* entry = list->Items(i);
            // Empty entries and those leading back to an object on the path are passed over, so
            // the document can hold fewer entries than the list.
            if (!entry || path_.contains(entry))
                continue;
            // An entry carries its class name because reading has to create the object. Collection
            // items need none, since the collection makes them itself.
            QDomElement e = child(kItem, kType, entry->ClassName());
            writeObject(entry, e, depth + 1);
            element.appendChild(e);
        }
    }

    void writeBinaryValues(host::Object* obj, QDomElement& element) {
        for (const TXBinaryValue& value : BinaryValuesOf(obj)) {
            if (!value.HasData)
                continue;
            // Each binary value has its own guard because this runs after the guarded property
            // loop; without it, one bad value would make the whole object fail.
            try {
                appendValue(element, value.Name,
                            QString::fromLatin1(BytesToHexLines(BinaryValueBytes(value))));
            } catch (const std::exception&) {
            }
        }
    }

    QDomDocument document_;
    QList<host::Object*> path_;
};

// Text that is not a number sets the property to 0 instead of leaving it alone, so an empty "p"
// also resets a numeric property. Floats are read with the same invariant settings they are
// written with, so "1.5" means the same in every locale.
void setNumber(host::Object* obj, const host::PropertyInfo& p, const QString& text) {
    switch (p.kind) {
    case host::PropertyKind::Float:
    case host::PropertyKind::DateTime:
        p.set(*obj, StrToFloatDef(text, 0, InvariantFormatSettings()));
        return;
    case host::PropertyKind::Int64:
        p.set(*obj, StrToInt64Def(text, 0));
        return;
    default:
        // Unsigned values come as signed decimal; both forms are taken.
        if (!p.SetText(*obj, text))
            p.SetText(*obj, QStringLiteral("0"));
    }
}

void readValue(host::Object* obj, const host::PropertyInfo& p, const QDomElement& element) {
    // Object properties pass even without a setter, because a string list is filled in place and
    // the property itself is not assigned.
    if (!p.set && p.kind != host::PropertyKind::Object)
        return;
    const QString text = element.text();
    switch (p.kind) {
    case host::PropertyKind::Integer:
    case host::PropertyKind::Cardinal:
    case host::PropertyKind::Int64:
    case host::PropertyKind::Float:
    case host::PropertyKind::DateTime:
        setNumber(obj, p, text);
        return;
    case host::PropertyKind::String:
        p.set(*obj, text);
        return;
    case host::PropertyKind::Bytes: {
        QByteArray bytes;
        // Text that is not valid hexadecimal leaves the property as it was, unlike the numbers,
        // which fall back to 0.
        if (HexLinesToBytes(text.toLatin1(), bytes))
            p.set(*obj, bytes);
        return;
    }
    case host::PropertyKind::Object:
        // The cast gives null for an empty property and for an object that is not a string list;
        // the text is then ignored.
        if (auto* lines = dynamic_cast<host::Strings*>(p.ObjectValue(*obj)))
            lines->SetLines(SplitTextLines(text));
        return;
    default:
        p.SetText(*obj, text); // an unknown identifier leaves the property as it was
    }
}

// Declared ahead because readItems and readEntries call it for their elements while it calls them.
void readObject(host::Object* obj, const QDomElement& element, int depth);

void readItems(host::Collection* collection, const QDomElement& element, int depth) {
    // Emptying first makes the document's items replace the old ones, so reading the same element
    // twice does not double them.
    collection->Clear();
    for (QDomElement e = element.firstChildElement(kItem); !e.isNull();
         e = e.nextSiblingElement(kItem)) {
        host::CollectionItem* item = collection->Add();
        // The display name is set before the item's properties are read, so a property in the
        // element that changes the name has the last word.
        item->SetDisplayNameText(e.attribute(kName));
        readObject(item, e, depth + 1);
    }
}

void readEntries(TXCustomObjectList* list, const QDomElement& element, int depth) {
    for (QDomElement e = element.firstChildElement(kItem); !e.isNull();
         e = e.nextSiblingElement(kItem)) {
        // Only registered classes of the list's own kind are ever created from the text.
        const host::MetaClass* cls = FindClassSafe(e.attribute(kType));
        if (!cls || !cls->InheritsFrom(list->ItemClass()))
            continue;
        // The holder owns the new entry until it has been read. The list receives it only then, so
        // an exception from readObject adds no half-read entry.
        host::Owned<host::Object> entry(CreateInstanceOf(cls));
        if (!entry)
            continue;
        readObject(entry.get(), e, depth + 1);
        list->Add(entry.release());
    }
}

void readBinaryValues(host::Object* obj, const QDomElement& element) {
    for (const TXBinaryValue& value : BinaryValuesOf(obj)) {
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (!SameTextAscii(e.attribute(kName), value.Name))
                continue;
            QByteArray bytes;
            const QString text = e.text();
            // Empty or malformed text loads nothing, and an exception while loading one value does
            // not stop the remaining ones.
            if (!text.isEmpty() && HexLinesToBytes(text.toLatin1(), bytes)) {
                try {
                    LoadBinaryValue(value, bytes);
                } catch (const std::exception&) {
                }
            }
            // The first element with the name decides, even when its text could not be used; later
            // ones with the same name are not looked at.
            break;
        }
    }
}

void readObject(host::Object* obj, const QDomElement& element, int depth) {
    if (depth > kMaxStreamingDepth)
        throw host::EReadError(QStringLiteral("Objects nested too deeply"));
    const host::MetaClass& cls = obj->ClassType();
    // Properties are set in document order, so when two "p" elements name the same one, the later
    // valid value stays. Unknown tags and names are passed over.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag != kValue && tag != kObject && tag != kItem)
            continue;
        const host::PropertyInfo* p = cls.FindProperty(e.attribute(kName));
        if (!p)
            continue;
        // A failure inside a nested object gives up the rest of that object only. What had been
        // set in it before stays set.
        try {
            if (tag != kObject)
                readValue(obj, *p, e);
            else if (host::Object* nested = p->ObjectValue(*obj))
                readObject(nested, e, depth + 1);
        } catch (const std::exception&) {
            // the property is skipped; the others are read
        }
    }
    switch (StreamedShapeOf(obj)) {
    case TXStreamedShape::Collection:
        readItems(static_cast<host::Collection*>(obj), element, depth);
        break;
    case TXStreamedShape::ObjectList:
        readEntries(dynamic_cast<TXCustomObjectList*>(obj), element, depth);
        break;
    default:
        readBinaryValues(obj, element);
    }
}

} // namespace

// Without an object the element is left untouched and the result is True. After False the element
// may already hold the parts written before the failure, so a caller should not store it.
bool WriteObjectXML(host::Object* obj, QDomElement& element) {
    if (!obj)
        return true;
    try {
        Writer(element.ownerDocument()).writeObject(obj, element, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reading works directly on the object and undoes nothing: after False, properties and items read
// before the failure remain.
bool ReadObjectXML(host::Object* obj, const QDomElement& element) {
    if (!obj)
        return true;
    try {
        readObject(obj, element, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace XCore

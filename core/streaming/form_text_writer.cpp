// The writer of the component text form (grammar in form_text.h).
#include "core/base/object_list.h"
#include "core/base/streamed_values.h"
#include "core/streaming/form_text.h"
#include "core/text/hex_lines.h"
#include "host/collection.h"
#include "host/exceptions.h"
#include "host/property_info.h"
#include "host/strings.h"

#include <cmath>

namespace XCore {

namespace {

// A quoted run or #n code longer than this ends the line and continues with "+".
constexpr qsizetype kStringLineLength = 64;

// It's, CR, LF, ok comes out as 'It''s'#13#10'ok'. The indent, in levels of two blanks, applies to
// the continuation lines; the caller places the first one.
QByteArray stringLiteral(const QString& text, int indent) {
    if (text.isEmpty())
        return "''";
    QByteArray out;
    qsizetype lineStart = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // Checked before a character is added, never after the last one, so a "+" is always
        // followed by another piece. A line may run slightly past the limit.
        if (out.size() - lineStart > kStringLineLength) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += " +\r\n" + QByteArray(indent * 2, ' ');
            lineStart = out.size();
        }
        const char16_t u = c.unicode();
        if (u >= 32 && u <= 126) {
            // Reopening the quotes also keeps a digit apart from a code before it: CR followed by
            // 5 is written #13'5', not #135.
            if (!quoted)
                out += '\'';
            quoted = true;
            out += char(u);
            if (u == '\'')
                out += '\'';
        } else {
            if (quoted)
                out += '\'';
            quoted = false;
            // Writes UTF-16 units, so a character outside the basic plane becomes two codes. The
            // reader appends unit by unit, and the pair survives even when a line break falls
            // between them.
            out += '#' + QByteArray::number(u);
        }
    }
    if (quoted)
        out += '\'';
    return out;
}

QByteArray setText(const host::PropertyInfo& p, quint64 mask) {
    QByteArray out = "[";
    // Bit i stands for names[i]: with the names xfA, xfB, xfC the mask 5 gives "[xfA, xfC]". The
    // limit of 64 keeps the shift within the width of the mask; bits without a name are not
    // written.
    for (qsizetype i = 0; i < p.names.size() && i < 64; ++i) {
        if (!(mask & (quint64(1) << i)))
            continue;
        if (out.size() > 1)
            out += ", ";
        out += p.names[i].toLatin1();
    }
    return out + ']';
}

class FormWriter {
public:
    QByteArray Out;

    // Properties of a nested object stay at the same indent and get a longer prefix, such as
    // "Inner."; depth counts the nesting regardless of the indent.
    void writeBody(host::Object* obj, const QByteArray& prefix, int indent, int depth) {
        // Comes before the object is put on path_, so the throw leaves the path as it was. The
        // enclosing writeBody catches it and omits the property that led too deep.
        if (depth > kMaxStreamingDepth)
            throw host::EWriteError(QStringLiteral("Objects nested too deeply"));
        path_.append(obj);
        for (const host::PropertyInfo& p : obj->ClassType().Properties()) {
            // A failure may come after several lines are out, for instance in the middle of a
            // collection. Cutting back to the mark removes the whole property, so no half-written
            // block is left that the reader would reject.
            const qsizetype mark = Out.size();
            try {
                writeProperty(obj, p, prefix, indent, depth);
            } catch (const std::exception&) {
                Out.truncate(mark); // the property is left out; the others are written
            }
        }
        if (StreamedShapeOf(obj) == TXStreamedShape::Object)
            writeBinaryValues(obj, prefix, indent);
        path_.removeLast();
    }

private:
    void line(int indent, const QByteArray& text) {
        Out += QByteArray(indent * 2, ' ') + text + "\r\n";
    }

    void binary(int indent, const QByteArray& name, const QByteArray& bytes) {
        QByteArray hex = BytesToHexLines(bytes);
        // Indents each line of digits after the first one, whose indent is added below. The brace
        // closes directly after the last digit.
        hex.replace("\r\n", "\r\n" + QByteArray((indent + 1) * 2, ' '));
        if (bytes.isEmpty())
            line(indent, name + " = {}");
        else
            line(indent, name + " = {\r\n" + QByteArray((indent + 1) * 2, ' ') + hex + '}');
    }

    void writeProperty(host::Object* obj, const host::PropertyInfo& p, const QByteArray& prefix,
                       int indent, int depth) {
        if (!p.IsStored(*obj))
            return;
        const QByteArray name = prefix + p.name.toLatin1();
        if (p.kind != host::PropertyKind::Object) {
            if (!p.IsDefault(*obj))
                writeValue(obj, p, name, indent);
            return;
        }
        host::Object* value = p.ObjectValue(*obj);
        const TXStreamedShape shape = StreamedShapeOf(value);
        // An object that is already being written further up would lead back into itself without
        // end, so it is skipped. One that is merely reached twice side by side is written both
        // times.
        if (shape == TXStreamedShape::Nothing || path_.contains(value))
            return;
        if (shape == TXStreamedShape::Lines)
            writeLines(name, dynamic_cast<host::Strings*>(value)->GetLines(), indent);
        // The object's own published properties come first, under dotted names, and its items or
        // entries follow as a separate value under the plain name.
        writeBody(value, name + '.', indent, depth + 1);
        if (shape == TXStreamedShape::Collection)
            writeItems(name, static_cast<host::Collection*>(value), indent, depth);
        else if (shape == TXStreamedShape::ObjectList)
            writeEntries(name, dynamic_cast<TXCustomObjectList*>(value), indent, depth);
    }

    void writeValue(host::Object* obj, const host::PropertyInfo& p, const QByteArray& name,
                    int indent) {
        const QVariant v = p.get(*obj);
        QByteArray text;
        switch (p.kind) {
        case host::PropertyKind::Integer:
        case host::PropertyKind::Cardinal:
            // The value is cut to 32 bits and then read as signed: 4294967295 is written as -1,
            // and -5 stays -5.
            text = QByteArray::number(int32_t(uint32_t(v.toLongLong())));
            break;
        case host::PropertyKind::Float:
        case host::PropertyKind::DateTime:
            // Infinities and NaN have no number token in the grammar. The throw makes writeBody
            // leave this property out.
            if (!std::isfinite(v.toDouble()))
                throw host::EWriteError(QStringLiteral("The form has no spelling for %1")
                                            .arg(host::FloatToText(v.toDouble())));
            text = host::FloatToText(v.toDouble()).toLatin1();
            break;
        case host::PropertyKind::String:
            text = stringLiteral(v.toString(), indent + 1);
            break;
        case host::PropertyKind::Set:
            text = setText(p, v.toULongLong());
            break;
        case host::PropertyKind::Bytes:
            binary(indent, name, v.toByteArray());
            // binary has already written the name and its lines, so the common line at the end
            // must not follow.
            return;
        default: // 64-bit integers, Booleans, enumerations and references by name
            text = p.Text(*obj).toLatin1();
        }
        line(indent, name + " = " + text);
    }

    void writeLines(const QByteArray& name, const QStringList& lines, int indent) {
        // An empty list leaves no trace in the text, so reading it back does not clear lines that
        // the target already has.
        if (lines.isEmpty())
            return;
        QByteArray text = name + ".Strings = (";
        for (const QString& l : lines)
            text += "\r\n" + QByteArray((indent + 1) * 2, ' ') + stringLiteral(l, indent + 2);
        line(indent, text + ')');
    }

    void writeItems(const QByteArray& name, host::Collection* collection, int indent, int depth) {
        if (collection->Count() == 0) {
            // Unlike empty lines, an empty collection is written, because "<>" is what makes the
            // reader clear the target's items.
            line(indent, name + " = <>");
            return;
        }
        line(indent, name + " = <");
        for (int i = 0; i < collection->Count(); ++i) {
            line(indent + 1, "item");
            // The prefix starts afresh: names inside an item are relative to the item, not to the
            // object that holds the collection.
            writeBody(collection->Items(i), QByteArray(), indent + 2, depth + 1);
            closeItem(indent, i + 1 == collection->Count());
        }
    }

    void writeEntries(const QByteArray& name, TXCustomObjectList* list, int indent, int depth) {
        // Null entries and objects already on the path are sorted out first, so that the last one
        // really written is known and gets the closing "end>".
        QList<host::Object*> entries;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Items(i) && !path_.contains(list->Items(i)))
                entries.append(list->Items(i));
        if (entries.isEmpty()) {
            line(indent, name + " = <>");
            return;
        }
        line(indent, name + " = <");
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The class is named for each entry, because the reader has to create the object and
            // takes its class from here.
            line(indent + 1, "item: " + entries[i]->ClassName().toLatin1());
            writeBody(entries[i], QByteArray(), indent + 2, depth + 1);
            closeItem(indent, i + 1 == entries.size());
        }
    }

    void closeItem(int indent, bool last) { line(indent + 1, last ? "end>" : "end"); }

    void writeBinaryValues(host::Object* obj, const QByteArray& prefix, int indent) {
        for (const TXBinaryValue& value : BinaryValuesOf(obj)) {
            // Each value has its own mark and catch, so one that fails is cut out without losing
            // the values before it.
            if (!value.HasData)
                continue;
            const qsizetype mark = Out.size();
            try {
                binary(indent, prefix + value.Name.toLatin1(), BinaryValueBytes(value));
            } catch (const std::exception&) {
                Out.truncate(mark);
            }
        }
    }

    // The objects now being written, from the root down to the current one; writeBody adds at its
    // start and removes at its end.
    QList<host::Object*> path_;
};

} // namespace

QByteArray WriteFormText(host::Object* root, const QString& name) {
    FormWriter writer;
    const QByteArray className = root->ClassName().toLatin1();
    // The lower-case "object" at the very start matters: ComponentFromText and LoadFromText
    // recognise this form by its first byte.
    writer.Out =
        "object " + (name.isEmpty() ? className : name.toLatin1() + ": " + className) + "\r\n";
    writer.writeBody(root, QByteArray(), 1, 0);
    writer.Out += "end\r\n";
    return writer.Out;
}

} // namespace XCore

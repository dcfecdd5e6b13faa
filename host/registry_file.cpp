/*
 * Turns a tree of keys and values into text and back. Writing walks the tree from the root, giving
 * a key's line, then its values, then its subkeys; reading goes line by line and hangs values on
 * the key named by the latest key line. Quoting keeps any name or string on one line, which lets
 * the reader split the text at line ends before it looks at quotes. Both directions share the
 * header and the table of type names, so a change to the writer needs its match in the reader.
 * Lines that cannot be read are counted and passed over, and the rest is still taken.
 */
#include "host/registry_file.h"

#include "host/ascii_case.h"
#include "host/property_info.h"

#include <cmath>

namespace host {

namespace {

// Compared exactly with the first line, so a changed header makes files already written
// unreadable.
const QByteArray kHeader = QByteArrayLiteral("CorvelloRegistry 1");

struct TypeName {
    RegistryValueType type;
    const char* name;
};
// Used for writing and for reading: a renamed entry turns the values stored under its old name
// into bad lines.
constexpr TypeName kTypeNames[] = {
    {RegistryValueType::String, "string"},     {RegistryValueType::Integer, "integer"},
    {RegistryValueType::Boolean, "boolean"},   {RegistryValueType::Float, "float"},
    {RegistryValueType::Date, "date"},         {RegistryValueType::Time, "time"},
    {RegistryValueType::DateTime, "datetime"}, {RegistryValueType::Binary, "binary"},
};

const char* NameOfType(RegistryValueType type) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type)
            return t.name;
    return "string";
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void AppendQuoted(QByteArray& out, const QString& text) {
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Control characters and lone surrogates would not survive UTF-8.
            if (u < 0x20 || u == 0x7F || c.isSurrogate())
                out += QByteArray("\\u") + QByteArray::number(u, 16).rightJustified(4, '0');
            else
                out += QString(c).toUtf8();
        }
    }
    out += '"';
}

// Reads a quoted text at Pos (which must hold the opening quote); Pos ends after the closing one.
bool ReadQuoted(const QString& line, qsizetype& pos, QString& text) {
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return true;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text counts as
        // unfinished.
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case '\\':
            text += u'\\';
            break;
        case '"':
            text += u'"';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            // Pos is on the "u" here, so the last of the four digits is at pos + 4 and must still
            // lie inside the line.
            if (pos + 4 >= line.size())
                return false;
            uint code = 0;
            for (qsizetype k = pos + 1; k <= pos + 4; ++k) {
                const int digit = HexDigit(line[k]);
                if (digit < 0)
                    return false;
                code = code * 16 + uint(digit);
            }
            text += QChar(char16_t(code));
            // Stops on the last digit; the loop's own step then moves past it.
            pos += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

void SkipBlanks(const QString& line, qsizetype& pos) {
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
}

bool ParseNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok); // the C locale: "." only
    return ok;
}

// Sets the type and the one field that goes with it; the name is already filled in by
// ParseValueLine. After False the value may be half set and must be dropped, as ParseRegistryFile
// does.
bool ParseData(RegistryValue& value, const QString& typeName, const QString& data) {
    bool found = false;
    for (const TypeName& t : kTypeNames)
        if (typeName == QLatin1String(t.name)) {
            value.type = t.type;
            found = true;
        }
    if (!found)
        return false;
    switch (value.type) {
    case RegistryValueType::String: {
        qsizetype pos = 0;
        // Text after the closing quote makes the line bad, so "a"b is not read as a.
        return ReadQuoted(data, pos, value.text) && pos == data.size();
    }
    case RegistryValueType::Integer: {
        bool ok = false;
        value.integer = data.toInt(&ok);
        return ok;
    }
    case RegistryValueType::Boolean:
        if (data != QLatin1String("true") && data != QLatin1String("false"))
            return false;
        // Booleans share the integer field, as 0 or 1, and FormatKey reads it from there.
        value.integer = data == QLatin1String("true") ? 1 : 0;
        return true;
    case RegistryValueType::Float:
    case RegistryValueType::Date:
    case RegistryValueType::Time:
    case RegistryValueType::DateTime:
        return ParseNumber(data, value.number);
    case RegistryValueType::Binary: {
        if (data.size() % 2 != 0)
            return false;
        // Checked beforehand because fromHex skips characters that are not hex digits: damaged
        // data would come back as other bytes instead of failing. Empty data passes and gives an
        // empty value.
        for (const QChar c : data)
            if (HexDigit(c) < 0)
                return false;
        value.bytes = QByteArray::fromHex(data.toLatin1());
        return true;
    }
    }
    return false;
}

// [ "a" "b" ]: the path's names.
bool ParseKeyLine(const QString& line, QStringList& names) {
    // Starts after the "[", which the caller has already seen. "[]" gives no names, which stands
    // for the root.
    qsizetype pos = 1;
    names.clear();
    for (;;) {
        SkipBlanks(line, pos);
        if (pos >= line.size())
            return false;
        if (line[pos] == u']') {
            ++pos;
            SkipBlanks(line, pos);
            return pos == line.size();
        }
        QString name;
        // A name with a backslash could not be reached, since SplitRegistryPath would cut it in
        // two, and an empty one would be dropped there. The size is tested before adding, so a
        // path may hold kRegistryDepthLimit names but not one more.
        if (!ReadQuoted(line, pos, name) || name.isEmpty() || name.contains(u'\\') ||
            names.size() >= kRegistryDepthLimit)
            return false;
        names << name;
    }
}

bool ParseValueLine(const QString& line, RegistryValue& value) {
    qsizetype pos = 0;
    if (!ReadQuoted(line, pos, value.name))
        return false;
    SkipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != u'=')
        return false;
    ++pos;
    SkipBlanks(line, pos);
    // The first colon ends the type name, so a string may hold colons itself: in "a" =
    // string:"x:y" the data is "x:y" with its quotes.
    const qsizetype colon = line.indexOf(u':', pos);
    if (colon < 0)
        return false;
    QString data = line.mid(colon + 1);
    // Blanks that belong to a string stand inside its quotes, so this takes nothing from the
    // value.
    while (data.endsWith(u' ') || data.endsWith(u'\t'))
        data.chop(1);
    return ParseData(value, line.mid(pos, colon - pos), data);
}

// Path holds the names from the root down to this node; it is lengthened for each child and
// restored after it, so the caller gets it back unchanged. The key's line is written even when the
// key holds nothing, which is how empty keys last through a save.
void FormatKey(QByteArray& out, const RegistryKeyNode& node, QStringList& path) {
    out += '[';
    for (const QString& name : path) {
        out += ' ';
        AppendQuoted(out, name);
    }
    out += path.isEmpty() ? "]\n" : " ]\n";
    // Values must come before the subkeys: the reader gives a value to the latest key line, so one
    // written after a child would land in that child.
    for (const RegistryValue& v : node.values) {
        AppendQuoted(out, v.name);
        out += " = ";
        out += NameOfType(v.type);
        out += ':';
        switch (v.type) {
        case RegistryValueType::String:
            AppendQuoted(out, v.text);
            break;
        case RegistryValueType::Integer:
            out += QByteArray::number(v.integer);
            break;
        case RegistryValueType::Boolean:
            out += v.integer ? "true" : "false";
            break;
        case RegistryValueType::Float:
        case RegistryValueType::Date:
        case RegistryValueType::Time:
        case RegistryValueType::DateTime:
            out += FloatToText(v.number).toLatin1();
            break;
        case RegistryValueType::Binary:
            out += v.bytes.toHex();
            break;
        }
        out += '\n';
    }
    for (const auto& child : node.subkeys) {
        path << child->name;
        FormatKey(out, *child, path);
        path.removeLast();
    }
}

} // namespace

// The form under which names are stored and looked up; the name as written is kept apart in the
// node or value. Letters outside a-z stay as they are, so "é" and "É" are different names.
QString RegistryNameKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        c = QChar(UpperAscii(c.unicode()));
    return key;
}

// Null when there is no such subkey. The node stays owned by this one, so the pointer must not
// outlive its entry here.
RegistryKeyNode* RegistryKeyNode::Find(const QString& name) const {
    auto it = subkeys.constFind(RegistryNameKey(name));
    return it == subkeys.constEnd() ? nullptr : it->get();
}

RegistryKeyNode* RegistryKeyNode::FindOrAdd(const QString& name) {
    // The lookup itself adds an empty entry when there is none, and it is filled at once. A key
    // found under another case keeps its first name.
    std::shared_ptr<RegistryKeyNode>& slot = subkeys[RegistryNameKey(name)];
    if (!slot) {
        slot = std::make_shared<RegistryKeyNode>();
        slot->name = name;
    }
    return slot.get();
}

// Counts this node too: a root with two subkeys, one of which has a subkey of its own, gives 4.
qint64 RegistryKeyNode::KeyCount() const {
    qint64 n = 1;
    for (const auto& child : subkeys)
        n += child->KeyCount();
    return n;
}

QStringList SplitRegistryPath(const QString& path) {
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// Adds to what Root already holds, so pass an empty node to get the file alone. With a wrong
// header it returns before headerOk is set and leaves Root untouched.
RegistryParseResult ParseRegistryFile(const QByteArray& text, RegistryKeyNode& root) {
    RegistryParseResult result;
    const QByteArray limited = text.left(kRegistryFileLimit);
    // Text beyond the limit is cut off and counted as one bad line, so an oversized file does not
    // pass as read whole.
    if (limited.size() < text.size())
        ++result.badLines;
    const QList<QByteArray> lines = limited.split('\n');
    QByteArray first = lines.value(0);
    if (first.endsWith('\r'))
        first.chop(1);
    if (first != kHeader)
        return result;
    result.headerOk = true;
    RegistryKeyNode* current = nullptr;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = QString::fromUtf8(lines[i]);
        // The writer escapes a carriage return inside a name or string, so a bare one at the end
        // belongs to the line ending.
        if (line.endsWith(u'\r'))
            line.chop(1);
        qsizetype start = 0;
        SkipBlanks(line, start);
        line = line.mid(start);
        // Lines starting with ";" are not bad, but they are not kept in the tree either, so
        // writing it out again drops them.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            QStringList names;
            if (!ParseKeyLine(line, names)) {
                ++result.badLines;
                current = nullptr; // its values would land in the wrong key
                continue;
            }
            // Starts again from the root, since a key line holds the whole path. Missing parents
            // are made on the way, and a key listed twice gathers the values of both places.
            current = &root;
            for (const QString& name : names)
                current = current->FindOrAdd(name);
            continue;
        }
        RegistryValue value;
        // Values before the first key line, or after a bad one, count as bad too: a bad key line
        // with three values under it adds 4.
        if (!current || !ParseValueLine(line, value)) {
            ++result.badLines;
            continue;
        }
        // When a name comes twice in a key, the later line wins, with its own spelling of the
        // name.
        current->values[RegistryNameKey(value.name)] = value;
    }
    return result;
}

QByteArray FormatRegistryFile(const RegistryKeyNode& root) {
    QByteArray out = kHeader + '\n';
    QStringList path;
    FormatKey(out, root, path);
    return out;
}

} // namespace host

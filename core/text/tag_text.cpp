/*
 * Builds and reads simple tagged texts in a QString and a QByteArray form, the latter marked by a
 * final A. The builders put a value between the results of the open and close tag functions, and
 * the readers search for the same delimiters, so both sides agree on the spelling of a tag.
 * Escaping works from two tables matched by position. Of the builders, only MakeTag escapes its
 * value; the block builders insert it as given, so it can hold nested tags.
 */
#include "core/text/tag_text.h"

#include "core/text/text_convert.h"
#include "core/text/text_replace.h"
#include "core/text/text_search.h"

namespace XCore {

namespace {

// Entry n here belongs to entry n of PlainForms, so both tables must keep the same order and
// length.
const TXStringArray& EscapedForms() {
    static const TXStringArray table{QStringLiteral("&lt;"), QStringLiteral("&gt;"),
                                     QStringLiteral("&amp;"), QStringLiteral("&apos;"),
                                     QStringLiteral("&quot;")};
    return table;
}

const TXStringArray& PlainForms() {
    static const TXStringArray table{QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("&"),
                                     QStringLiteral("'"), QStringLiteral("\"")};
    return table;
}

TXRawStringArray Raw(const TXStringArray& table) {
    TXRawStringArray raw;
    for (const QString& s : table)
        raw.append(s.toLatin1());
    return raw;
}

const QByteArray kLineBreak("\r\n");

} // namespace

QString XmlEscape(const QString& s) {
    // This needs a single pass over the text. Replacing one entry after another would turn "<"
    // into "&lt;" and then, at the "&" entry, into "&amp;lt;".
    return ReplaceMulti(s, PlainForms(), EscapedForms());
}

QString XmlUnescape(const QString& s) {
    return ReplaceMulti(s, EscapedForms(), PlainForms());
}

QByteArray XmlUnescapeA(const QByteArray& s) {
    // The raw tables are built once, on the first call; Latin-1 loses nothing because the entries
    // are plain ASCII.
    static const TXRawStringArray escaped = Raw(EscapedForms()), plain = Raw(PlainForms());
    return ReplaceMultiA(s, escaped, plain);
}

QString OpenTag(const QString& name) {
    return u'<' + name + u'>';
}

QString CloseTag(const QString& name) {
    return QStringLiteral("</") + name + u'>';
}

// The whole bare tag is the delimiter, so an opening tag with an attribute, as OpenTagNamedA
// writes it, is not the text searched for.
QString TagValue(const QString& name, const QString& s, int start) {
    return TextBetween(OpenTag(name), CloseTag(name), s, start);
}

int TagValueInt(const QString& name, const QString& s, int start) {
    // An empty or unreadable value gives 0, so a caller cannot tell it from a stored 0.
    return StrToIntDef(TagValue(name, s, start), 0);
}

qint64 TagValueInt64(const QString& name, const QString& s, int start) {
    return StrToInt64Def(TagValue(name, s, start), 0);
}

// Only the value is escaped, the name goes in as it is: name "a" and value "x<y" give
// "<a>x&lt;y</a>".
QString MakeTag(const QString& name, const QString& value) {
    return OpenTag(name) + XmlEscape(value) + CloseTag(name);
}

QString MakeTagInt64(const QString& name, qint64 value) {
    return OpenTag(name) + QString::number(value) + CloseTag(name);
}

QString MakeTagUInt(const QString& name, quint32 value) {
    return OpenTag(name) + QString::number(value) + CloseTag(name);
}

// The line breaks stand inside the tags, so they are part of the value when the block is read
// back.
QString MakeTagBlock(const QString& name, const QString& value) {
    return OpenTag(name) + QStringLiteral("\r\n") + value + QStringLiteral("\r\n") + CloseTag(name);
}

QByteArray OpenTagA(const QByteArray& name) {
    return '<' + name + '>';
}

QByteArray CloseTagA(const QByteArray& name) {
    return "</" + name + '>';
}

// The name is put between the quotation marks unescaped, so it must not contain one itself.
QByteArray OpenTagNamedA(const QByteArray& tag, const QByteArray& name) {
    if (name.isEmpty())
        return OpenTagA(tag);
    return '<' + tag + " name=\"" + name + "\">";
}

QByteArray TagValueA(const QByteArray& name, const QByteArray& s, int start) {
    return TextBetweenA(OpenTagA(name), CloseTagA(name), s, start);
}

// Suits a block that holds tags of its own name: "<a>1<a>2</a>3</a>" gives "1<a>2</a>3".
QByteArray TagValueLastA(const QByteArray& name, const QByteArray& s, int start) {
    return TextBetweenLastA(OpenTagA(name), CloseTagA(name), s, start);
}

QByteArray MakeTagBlockA(const QByteArray& name, const QByteArray& value) {
    return OpenTagA(name) + kLineBreak + value + kLineBreak + CloseTagA(name);
}

QByteArray MakeNamedTagBlockA(const QByteArray& tag, const QByteArray& name,
                              const QByteArray& value) {
    // The name appears in the opening tag alone; the closing tag is the plain one for Tag.
    return OpenTagNamedA(tag, name) + kLineBreak + value + kLineBreak + CloseTagA(tag);
}

} // namespace XCore

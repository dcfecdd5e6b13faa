#pragma once
// Tag texts of the system's simple tagged formats (the image trailer, the news list, the
// network replies) and escaping of the five XML entities. Values read with TagValue are
// returned as they stand; XmlUnescape turns them back into plain text.
#include <QByteArray>
#include <QString>

namespace XCore {

QString XmlEscape(const QString& s);
// One pass over the five entities; numeric character references stay as they are.
QString XmlUnescape(const QString& s);
QByteArray XmlUnescapeA(const QByteArray& s);

QString OpenTag(const QString& name);
QString CloseTag(const QString& name);
QString TagValue(const QString& name, const QString& s, int start = 1);
int TagValueInt(const QString& name, const QString& s, int start = 1);
qint64 TagValueInt64(const QString& name, const QString& s, int start = 1);
// The open tag, the escaped value and the close tag.
QString MakeTag(const QString& name, const QString& value);
QString MakeTagInt64(const QString& name, qint64 value);
QString MakeTagUInt(const QString& name, quint32 value);
// The open tag, CR LF, Value (not escaped), CR LF, the close tag.
QString MakeTagBlock(const QString& name, const QString& value);

QByteArray OpenTagA(const QByteArray& name);
QByteArray CloseTagA(const QByteArray& name);
// <Tag name="Name"> when Name is not empty, else <Tag>.
QByteArray OpenTagNamedA(const QByteArray& tag, const QByteArray& name);
QByteArray TagValueA(const QByteArray& name, const QByteArray& s, int start = 1);
// From after the first open tag to the last close tag in S.
QByteArray TagValueLastA(const QByteArray& name, const QByteArray& s, int start = 1);
QByteArray MakeTagBlockA(const QByteArray& name, const QByteArray& value);
QByteArray MakeNamedTagBlockA(const QByteArray& tag, const QByteArray& name,
                              const QByteArray& value);

} // namespace XCore

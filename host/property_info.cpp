/*
 * Converts published property values to text and back, and decides whether a value equals its
 * default. Each operation switches on the property's kind and reaches the object only through the
 * get and set accessors, with a QVariant in between. SetText parses and checks the text completely
 * before it calls set, so refused text leaves the object unchanged. Names compare with only the
 * letters A-Z folded.
 */
#include "host/property_info.h"

#include "host/component.h"

#include <charconv>
#include <cmath>

namespace host {

namespace {

bool sameIdentifier(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x >= QLatin1Char('a') && x <= QLatin1Char('z'))
            x = QChar(x.unicode() - 32);
        if (y >= QLatin1Char('a') && y <= QLatin1Char('z'))
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}

qsizetype identifierIndex(const QStringList& names, const QString& text) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (sameIdentifier(names[i], text))
            return i;
    return -1;
}

// The component named Name among those of From's owners, the nearest owner first.
Component* referencedComponent(Object& from, const QString& name) {
    // The search begins at the owner, so an object that is no Component, or has no owner, resolves
    // nothing.
    auto* component = dynamic_cast<Component*>(&from);
    for (Component* owner = component ? component->Owner() : nullptr; owner; owner = owner->Owner())
        if (Component* found = owner->FindComponent(name))
            return found;
    return nullptr;
}

} // namespace

QString FloatToText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // independent of the locale: 0.1 gives "0.1" and 1e30 gives "1E+30" after the replacement.
    // That form fits the buffer easily.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer)
        .replace(QLatin1Char('e'), QLatin1Char('E'));
}

bool TextToFloat(const QString& text, double& value) {
    bool ok = false;
    // Parsed into a local first, so the caller's value is untouched when the text is no number.
    double v = text.trimmed().toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

bool TextToBool(const QString& text, bool& value) {
    const QString t = text.trimmed();
    if (sameIdentifier(t, QStringLiteral("True"))) {
        value = true;
        return true;
    }
    if (sameIdentifier(t, QStringLiteral("False"))) {
        value = false;
        return true;
    }
    // Numbers are accepted too: "0" is false and "2" is true, while "yes" fails.
    bool ok = false;
    qlonglong n = t.toLongLong(&ok);
    if (ok)
        value = n != 0;
    return ok;
}

bool PropertyInfo::IsDefault(const Object& o) const {
    const QVariant v = get(o);
    switch (kind) {
    case PropertyKind::String:
        // An empty string is the default unless a non-empty default is declared.
        return v.toString().isEmpty() && (!defaultValue || defaultValue->toString().isEmpty());
    case PropertyKind::Bytes:
        return v.toByteArray().isEmpty();
    case PropertyKind::Float:
    case PropertyKind::DateTime:
        // Without a declared default, zero counts as the default; the Int64 case follows the same
        // rule.
        return defaultValue ? v.toDouble() == defaultValue->toDouble() : v.toDouble() == 0.0;
    case PropertyKind::Int64:
        return defaultValue ? v.toLongLong() == defaultValue->toLongLong() : v.toLongLong() == 0;
    case PropertyKind::Object:
    case PropertyKind::Reference:
        return v.value<Object*>() == nullptr;
    default:
        // The remaining kinds need a declared default. Without one, even an Integer of 0 is
        // reported as not default.
        return defaultValue && v.toLongLong() == defaultValue->toLongLong();
    }
}

Object* PropertyInfo::ObjectValue(const Object& o) const {
    // A Reference yields nullptr here, although its value is an object pointer as well.
    return kind == PropertyKind::Object ? get(o).value<Object*>() : nullptr;
}

QString PropertyInfo::Text(const Object& o) const {
    const QVariant v = get(o);
    switch (kind) {
    case PropertyKind::Integer:
    case PropertyKind::Int64:
        return QString::number(v.toLongLong());
    case PropertyKind::Cardinal:
        return QString::number(v.toULongLong());
    case PropertyKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case PropertyKind::Enumeration: {
        const qint64 i = v.toLongLong();
        // A value outside the names is written as its number. With three names, 5 becomes "5",
        // which SetText would refuse.
        return i >= 0 && i < names.size() ? names[i] : QString::number(i);
    }
    case PropertyKind::Set: {
        // Bit i stands for names[i]. With names A, B, C a mask of 5 gives "[A,C]", and 0 gives
        // "[]". Bits without a name are left out, and the bound of 64 keeps the shift within the
        // mask's width.
        const quint64 mask = v.toULongLong();
        QStringList parts;
        for (qsizetype i = 0; i < names.size() && i < 64; ++i)
            if (mask & (quint64(1) << i))
                parts << names[i];
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case PropertyKind::Float:
    case PropertyKind::DateTime:
        return FloatToText(v.toDouble());
    case PropertyKind::String:
        return v.toString();
    case PropertyKind::Bytes:
        return QString::fromLatin1(v.toByteArray().toHex());
    case PropertyKind::Object: {
        const Object* obj = v.value<Object*>();
        return obj ? obj->ClassName() : QString();
    }
    case PropertyKind::Reference: {
        const auto* component = dynamic_cast<const Component*>(v.value<Object*>());
        return component ? component->Name() : QString();
    }
    }
    return QString();
}

bool PropertyInfo::SetText(Object& o, const QString& text) const {
    if (!set)
        return false;
    bool ok = true;
    QVariant value;
    switch (kind) {
    case PropertyKind::Integer: {
        const int n = text.trimmed().toInt(&ok);
        value = n;
        break;
    }
    case PropertyKind::Int64:
        value = text.trimmed().toLongLong(&ok);
        break;
    case PropertyKind::Cardinal: {
        // Unsigned values are also accepted in their signed decimal form.
        const QString t = text.trimmed();
        // "4294967295" parses directly. "-1" fails as unsigned, is read as int and wraps to the
        // same 4294967295.
        quint32 n = t.toUInt(&ok);
        if (!ok) {
            const int s = t.toInt(&ok);
            n = quint32(s);
        }
        value = n;
        break;
    }
    case PropertyKind::Boolean: {
        bool b = false;
        ok = TextToBool(text, b);
        value = b;
        break;
    }
    case PropertyKind::Enumeration: {
        // Names are tried first, then an index: with three names "2" is accepted and "3" is
        // refused.
        qsizetype i = identifierIndex(names, text.trimmed());
        if (i < 0) {
            i = text.trimmed().toLongLong(&ok);
            ok = ok && i >= 0 && i < names.size();
        }
        value = qint64(i);
        break;
    }
    case PropertyKind::Set: {
        QString t = text.trimmed();
        if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
            return false;
        // With names A, B, C the text "[A, C]" sets bits 0 and 2, giving 5; "[]" gives 0. One
        // unknown name refuses the whole text.
        quint64 mask = 0;
        const QStringList parts =
            t.mid(1, t.size() - 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const qsizetype i = identifierIndex(names, part.trimmed());
            if (i < 0 || i >= 64)
                return false;
            mask |= quint64(1) << i;
        }
        value = mask;
        break;
    }
    case PropertyKind::Float:
    case PropertyKind::DateTime: {
        double d = 0;
        ok = TextToFloat(text, d);
        value = d;
        break;
    }
    case PropertyKind::String:
        value = text;
        break;
    case PropertyKind::Bytes:
        // fromHex skips characters that are not hex digits, so this case does not fail.
        value = QByteArray::fromHex(text.toLatin1());
        break;
    case PropertyKind::Object:
        return false;
    case PropertyKind::Reference: {
        Object* component = nullptr;
        // Blank text clears the reference. Otherwise the name must be found through the owners,
        // and the component must descend from objectClass when one is set.
        if (!text.trimmed().isEmpty()) {
            component = referencedComponent(o, text.trimmed());
            if (!component || (objectClass && !component->ClassType().InheritsFrom(*objectClass)))
                return false;
        }
        // The variable is typed Object* because the readers extract exactly that type from the
        // QVariant; one holding a Component* would be a different type.
        value = QVariant::fromValue(component);
        break;
    }
    }
    if (!ok)
        return false;
    set(o, value);
    return true;
}

} // namespace host

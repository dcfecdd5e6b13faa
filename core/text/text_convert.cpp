#include "core/text/text_convert.h"

#include <limits>
#include <optional>

namespace XCore {

namespace {

std::optional<qint64> ParseInteger(const QString& s, qint64 min, qint64 max) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return std::nullopt;
    quint64 magnitude = 0;
    // Hexadecimal may fill the unsigned width of the type (eight digits for 32 bits).
    const quint64 limit = base == 16 ? quint64(max) * 2 + 1 : quint64(max) + (negative ? 1 : 0);
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (base == 16 && magnitude > quint64(max)) {
        // Two's complement of the type's width, as the runtime reads "$FFFFFFFF" as -1.
        const qint64 wrapped = qint64(magnitude - (quint64(max) * 2 + 2));
        return negative ? -wrapped : wrapped;
    }
    const qint64 value = negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

int StrToIntDef(const QString& s, int def) {
    return int(ParseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                   .value_or(def));
}

qint64 StrToInt64Def(const QString& s, qint64 def) {
    return ParseInteger(s, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
        .value_or(def);
}

double StrToFloatDef(const QString& s, double def, const TXFormatSettings& settings) {
    const QString trimmed = s.trimmed();
    if (trimmed.isEmpty())
        return def;
    QString plain;
    for (QChar c : trimmed) {
        if (c == settings.DecimalSeparator)
            plain += u'.';
        else if (c == u'.' || !(c.isDigit() || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return def;
        else
            plain += c;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : def;
}

} // namespace XCore

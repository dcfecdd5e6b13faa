/*
 * Converts text to numbers with a fallback value, and floating-point numbers to text, without
 * using the C locale. Both integer readers go through ParseInteger, which is given the range of
 * the target type and reports failure as an empty optional. The floating-point functions take the
 * decimal separator from the settings passed in, so they do not touch the shared current settings.
 */
#include "core/text/text_convert.h"

#include "host/property_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace XCore {

namespace {

// Expects a two's complement range, with min equal to -max - 1. The whole rest of the text must be
// digits, so a trailing blank makes it fail, and so does a leading tab, since only U+0020 is
// skipped.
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
    // Catches an empty text as well as a sign or prefix with no digits after it, such as "-" or
    // "$".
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
        // Tests before multiplying, so the magnitude itself cannot overflow. For a 32-bit decimal
        // the limit is 2147483647: after 214748364 a digit 7 passes, as (limit - 7) / 10 is
        // 214748364, while a digit 8 gives 214748363 and fails.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (base == 16 && magnitude > quint64(max)) {
        // Two's complement of the type's width, as the runtime reads "$FFFFFFFF" as -1.
        const qint64 wrapped = qint64(magnitude - (quint64(max) * 2 + 2));
        return negative ? -wrapped : wrapped;
    }
    // Negating in unsigned arithmetic lets the lowest value through, whose magnitude does not fit
    // the signed type.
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

bool StrToBoolDef(const QString& s, bool def) {
    bool value = def;
    // The default is returned on failure whatever the call may have left in value.
    return host::TextToBool(s, value) ? value : def;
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

QString FloatToStrGeneral(double value, int precision, const TXFormatSettings& settings) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    precision = std::clamp(precision, 1, 17);
    // The rounded digits and the decimal exponent, "d.ddde[+-]x", free of the C locale.
    char buffer[64];
    // Rounding comes before the choice of notation, so a carry is already in the exponent: 999.96
    // at precision 4 becomes "1.000e+03" and is then written as "1000".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    int exponent = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
    // for it to read.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    // The exponent keeps the magnitude, so zeros dropped from a whole number are filled in again
    // below.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString result = negative ? QStringLiteral("-") : QString();
    const QChar separator = settings.DecimalSeparator;
    // At precision 15, 1e14 stays fixed and 1e15 becomes "1E15"; 0.00000125 has exponent -6 and
    // becomes "1.25E-6".
    if (exponent >= precision || exponent < -5) {
        result += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            result += separator + QString::fromLatin1(digits.substr(1));
        return result + u'E' + QString::number(exponent);
    }
    if (exponent < 0) {
        result += u'0';
        result += separator;
        // For 0.05 the exponent is -2 and the digits are "5", so one zero follows the separator.
        result += QString(-exponent - 1, u'0') + QString::fromLatin1(digits);
        return result;
    }
    // Digits before the separator: 1200 has digits "12" and whole 4, so two zeros are added;
    // 123.45 has whole 3 and splits into "123" and "45".
    const size_t whole = size_t(exponent) + 1;
    if (digits.size() <= whole)
        return result + QString::fromLatin1(digits) + QString(int(whole - digits.size()), u'0');
    return result + QString::fromLatin1(digits.substr(0, whole)) + separator +
           QString::fromLatin1(digits.substr(whole));
}

} // namespace XCore

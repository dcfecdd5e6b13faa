/*
 * Expands a format text with typed arguments. FormatSafe runs a Formatter over it: Run copies
 * plain characters and hands each "%" field to Specifier, which reads index, width and precision,
 * takes the argument and has Convert check its kind and render it. These steps share one position
 * in the text and one argument cursor, so the order in which they read matters. A nullopt from any
 * step travels up to FormatSafe, which then returns the format text itself.
 */
#include "core/text/format_safe.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace XCore {

namespace {

// Widths and precisions beyond this are refused: a hostile format must not make us
// allocate at will.
constexpr int kMaxWidth = 4096;
// Also taken when e or g is given an explicit precision of 0.
constexpr int kDefaultFloatPrecision = 15;
// Larger precisions are lowered to this, not refused.
constexpr int kMaxFloatPrecision = 18;

QString Digits(quint64 value, int base) {
    return QString::number(value, base).toUpper();
}

// Expects digits without a sign: the d conversion puts the minus in front afterwards, so -5 with
// precision 3 becomes -005.
QString ZeroPad(QString digits, int precision) {
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), u'0'));
    return digits;
}

// The value printed by the C library from a format we build ourselves.
QString PrintFloat(const char* conversion, int precision, double value) {
    char format[8];
    std::snprintf(format, sizeof format, "%%.*%s", conversion);
    // Holds the longest fixed text of a double: a sign, 309 integer digits, a point and 18
    // decimals.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
    return n > 0 && n < int(sizeof buffer) ? QString::fromLatin1(buffer, n) : QString();
}

QString NonFinite(double value) {
    // Tested first because every ordered comparison with NaN is false, which would yield INF
    // below.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString WithSeparator(QString text, const TXFormatSettings& settings) {
    return text.replace(u'.', settings.DecimalSeparator);
}

// Takes the sign and the fraction off before grouping. With the sign left on, -123456 would become
// "-,123,456". The fraction is localized on its own, so a thousand separator that is itself a
// point is not turned into the decimal separator.
QString GroupThousands(const QString& fixed, const TXFormatSettings& settings) {
    const bool negative = fixed.startsWith(u'-');
    QString intPart = fixed.mid(negative ? 1 : 0);
    QString rest;
    if (const qsizetype dot = intPart.indexOf(u'.'); dot >= 0) {
        rest = intPart.mid(dot);
        intPart.truncate(dot);
    }
    // Working from the right keeps the remaining insert positions valid.
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
        intPart.insert(i, settings.ThousandSeparator);
    return (negative ? QStringLiteral("-") : QString()) + intPart + WithSeparator(rest, settings);
}

// Mantissa and an exponent of at least three digits: 1.5E+003.
QString Scientific(double value, int significant) {
    QString text = PrintFloat("E", significant - 1, value);
    const qsizetype e = text.indexOf(u'E');
    if (e < 0)
        return text;
    const QString sign = text.mid(e + 1, 1);
    // The C library prints at least two exponent digits, so the "03" of 1.5E+03 is padded to
    // "003".
    const QString exponent = ZeroPad(text.mid(e + 2), 3);
    return text.left(e + 1) + sign + exponent;
}

QString StripFractionZeros(QString text) {
    // Without a point the trailing zeros belong to the integer: 100 must not become 1.
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString General(double value, int significant) {
    // The exponent is read from the rounded text, not computed from the value: 9.9996 with 4
    // significant digits prints as 1.000E+01, so the exponent is 1 and the result is 10.
    const QString sci = PrintFloat("E", significant - 1, value);
    const qsizetype e = sci.indexOf(u'E');
    const int exponent = e < 0 ? 0 : sci.mid(e + 1).toInt();
    // With 15 digits, 0.000012 (exponent -5) stays fixed, while 0.0000012 (exponent -6) becomes
    // 1.2E-006.
    if (exponent < -5 || exponent >= significant) {
        const QString full = Scientific(value, significant);
        const qsizetype mark = full.indexOf(u'E');
        return StripFractionZeros(full.left(mark)) + full.mid(mark);
    }
    return StripFractionZeros(PrintFloat("f", std::max(significant - 1 - exponent, 0), value));
}

// Serves a single Run, since the cursors are not reset. It holds references to the format,
// arguments and settings, which must outlive it.
class Formatter {
public:
    Formatter(const QString& fmt, const TXFormatArgs& args, const TXFormatSettings& settings)
        : fmt_(fmt), args_(args), settings_(settings) {}

    std::optional<QString> Run() {
        QString out;
        while (pos_ < fmt_.size()) {
            const QChar c = fmt_[pos_++];
            if (c != u'%') {
                out += c;
                continue;
            }
            if (pos_ < fmt_.size() && fmt_[pos_] == u'%') {
                out += u'%';
                ++pos_;
                continue;
            }
            const std::optional<QString> field = Specifier();
            // One bad field discards the whole output, including fields already converted.
            if (!field)
                return std::nullopt;
            out += *field;
        }
        return out;
    }

private:
    // A decimal number or "*" (an integer argument); nullopt when malformed; -1 when absent.
    std::optional<int> Number() {
        if (pos_ < fmt_.size() && fmt_[pos_] == u'*') {
            ++pos_;
            const TXFormatArg* arg = NextArg();
            if (!arg || arg->GetKind() == TXFormatArg::Kind::Float ||
                arg->GetKind() == TXFormatArg::Kind::Text || arg->Int() < 0 ||
                arg->Int() > kMaxWidth)
                return std::nullopt;
            return int(arg->Int());
        }
        int value = -1;
        // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        while (pos_ < fmt_.size() && fmt_[pos_].isDigit() && fmt_[pos_].unicode() < 128) {
            value = std::max(value, 0) * 10 + (fmt_[pos_++].unicode() - '0');
            // Checked after each digit, so a long run of digits cannot overflow the int.
            if (value > kMaxWidth)
                return std::nullopt;
        }
        return value;
    }

    const TXFormatArg* NextArg() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

    std::optional<QString> Specifier() {
        std::optional<int> first = Number();
        if (!first)
            return std::nullopt;
        // The first number is an index or a width, and only the colon tells which. In "%1:5d" the
        // 1 moves the argument cursor and 5 is read as the width below; in "%5d" the 5 is the
        // width. Later fields without an index continue from the moved cursor.
        if (pos_ < fmt_.size() && fmt_[pos_] == u':') {
            ++pos_;
            if (*first < 0)
                return std::nullopt;
            next_ = *first;
            first = -1;
        }
        bool left = false;
        int width = *first;
        if (width < 0) {
            if (pos_ < fmt_.size() && fmt_[pos_] == u'-') {
                left = true;
                ++pos_;
            }
            const std::optional<int> w = Number();
            if (!w)
                return std::nullopt;
            width = *w;
        }
        int precision = -1;
        if (pos_ < fmt_.size() && fmt_[pos_] == u'.') {
            ++pos_;
            const std::optional<int> p = Number();
            // A point needs a number after it: "%.d" is refused, whereas C reads it as precision
            // 0.
            if (!p || *p < 0)
                return std::nullopt;
            precision = *p;
        }
        if (pos_ >= fmt_.size())
            return std::nullopt;
        const char16_t type = fmt_[pos_++].toLower().unicode();
        // The value comes after any "*" arguments: "%*.*f" with 8, 2 and 3.14159 takes the width,
        // then the precision, then the number.
        const TXFormatArg* arg = NextArg();
        if (!arg)
            return std::nullopt;
        const std::optional<QString> text = Convert(type, precision, *arg);
        if (!text)
            return std::nullopt;
        // Also covers an absent width (-1). Longer text is not cut.
        if (width <= text->size())
            return text;
        // The fill is spaces even for a width written with a leading zero: "%05d" of 42 gives
        // three spaces and 42.
        const QString fill(width - text->size(), u' ');
        return left ? *text + fill : fill + *text;
    }

    std::optional<QString> Convert(char16_t type, int precision, const TXFormatArg& arg) const {
        using K = TXFormatArg::Kind;
        const bool isInt = arg.GetKind() == K::Int32 || arg.GetKind() == K::Int64;
        // Narrowing to 32 bits first makes an Int32 of -1 print as FFFFFFFF under x, not as
        // sixteen Fs.
        const quint64 bits =
            arg.GetKind() == K::Int32 ? quint64(quint32(arg.Int())) : quint64(arg.Int());
        switch (type) {
        case u'd': {
            if (!isInt)
                return std::nullopt;
            const qint64 v = arg.Int();
            // Negated as unsigned, because the lowest 64-bit integer has no positive counterpart
            // in qint64.
            const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
            return (v < 0 ? QStringLiteral("-") : QString()) +
                   ZeroPad(Digits(magnitude, 10), precision);
        }
        case u'u':
            return isInt ? std::optional(ZeroPad(Digits(bits, 10), precision)) : std::nullopt;
        case u'x':
            return isInt ? std::optional(ZeroPad(Digits(bits, 16), precision)) : std::nullopt;
        case u's':
            if (arg.GetKind() != K::Text)
                return std::nullopt;
            return precision >= 0 ? arg.Text().left(precision) : arg.Text();
        case u'f':
        case u'n':
        case u'e':
        case u'g':
            // Integers are not converted: an integer argument for f, n, e or g is a mismatch.
            return arg.GetKind() == K::Float
                       ? std::optional(FloatText(type, precision, arg.Float()))
                       : std::nullopt;
        default:
            return std::nullopt;
        }
    }

    QString FloatText(char16_t type, int precision, double value) const {
        // Precision and separators do not apply to these texts, but Specifier still pads them to
        // the width.
        if (!std::isfinite(value))
            return NonFinite(value);
        switch (type) {
        case u'f':
            return WithSeparator(
                PrintFloat("f", precision < 0 ? 2 : std::min(precision, kMaxFloatPrecision), value),
                settings_);
        case u'n':
            return GroupThousands(
                PrintFloat("f", precision < 0 ? 2 : std::min(precision, kMaxFloatPrecision), value),
                settings_);
        default: {
            // Unlike f and n, where precision 0 means no decimals, 0 here selects the default,
            // since at least one significant digit is needed.
            const int significant =
                precision <= 0 ? kDefaultFloatPrecision : std::min(precision, kMaxFloatPrecision);
            return WithSeparator(type == u'e' ? Scientific(value, significant)
                                              : General(value, significant),
                                 settings_);
        }
        }
    }

    const QString& fmt_;
    const TXFormatArgs& args_;
    const TXFormatSettings& settings_;
    qsizetype pos_ = 0;
    qsizetype next_ = 0;
};

} // namespace

QString FormatSafe(const QString& fmt, const TXFormatArgs& args, const TXFormatSettings& settings) {
    Formatter formatter(fmt, args, settings);
    return formatter.Run().value_or(fmt);
}

QString FormatSafe(const QString& fmt, const TXFormatArgs& args) {
    return FormatSafe(fmt, args, CurrentFormatSettings());
}

// A zero divisor yields the text INF, -INF or NAN.
QString RatioToStr(double value, double divisor) {
    return FormatSafe(QStringLiteral("%0.2f"), {value / divisor});
}

QString ByteSizeToStr(qint64 size) {
    // The f specifier refuses integer arguments, so the size must be passed as a double.
    const double s = double(size);
    if (size < 1024)
        return FormatSafe(QStringLiteral("%0.0f bytes"), {s});
    // The unit is chosen before rounding, so 1,048,575 bytes show as "1024.00 KB".
    if (size < 1048576)
        return FormatSafe(QStringLiteral("%0.2f KB"), {s / 1024});
    if (size < 1073741824)
        return FormatSafe(QStringLiteral("%0.2f MB"), {s / 1048576});
    return FormatSafe(QStringLiteral("%0.2f GB"), {s / 1073741824});
}

} // namespace XCore

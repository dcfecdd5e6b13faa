#pragma once
// The system's own type-checked formatter. Format texts come from language files, so they
// are data: every specifier is checked against the type of its argument, and a malformed
// format or a mismatch gives the format text back unchanged. No printf-family call ever
// sees a format text from outside.
//
// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, with "*" taking width,
// precision or index from the next argument and "%%" for a percent sign. Types:
//   d  decimal integer (precision: minimum digits)     u  unsigned decimal integer
//   x  upper-case hexadecimal integer                   s  text (precision: maximum length)
//   f  fixed (precision: decimals, default 2)           n  as f with thousand separators
//   e  scientific (precision: significant digits, default 15, exponent of three digits)
//   g  shortest of fixed and scientific (precision: significant digits, default 15)
#include "core/text/format_settings.h"

#include <QList>
#include <QString>
#include <concepts>
#include <initializer_list>

namespace XCore {

class TXFormatArg {
public:
    enum class Kind { Int32, Int64, Float, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TXFormatArg(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            kind_ = Kind::Int32;
            int_ = value;
        } else {
            kind_ = Kind::Int64;
            int_ = qint64(value);
        }
    }
    TXFormatArg(double value) : kind_(Kind::Float), float_(value) {}
    TXFormatArg(QString value) : kind_(Kind::Text), text_(std::move(value)) {}
    TXFormatArg(const char* utf8) : kind_(Kind::Text), text_(QString::fromUtf8(utf8)) {}
    TXFormatArg(QChar value) : kind_(Kind::Text), text_(value) {}
    TXFormatArg(bool) = delete;

    Kind GetKind() const { return kind_; }
    qint64 Int() const { return int_; }
    double Float() const { return float_; }
    const QString& Text() const { return text_; }

private:
    Kind kind_;
    qint64 int_ = 0;
    double float_ = 0;
    QString text_;
};

using TXFormatArgs = QList<TXFormatArg>;

QString FormatSafe(const QString& fmt, const TXFormatArgs& args);
QString FormatSafe(const QString& fmt, const TXFormatArgs& args, const TXFormatSettings& settings);
inline QString FormatSafe(const QString& fmt, std::initializer_list<TXFormatArg> args) {
    return FormatSafe(fmt, TXFormatArgs(args));
}

// Value / Divisor with two decimals.
QString RatioToStr(double value, double divisor);
// "1023 bytes", "1.50 KB", "2.00 MB", "3.25 GB" (binary units, the current decimal separator).
QString ByteSizeToStr(qint64 size);

} // namespace XCore

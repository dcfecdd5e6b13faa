#pragma once
// The installer's font description: colour, height in pixels (negative for the character
// height), orientation, weight, style, character set, name, aliasing and pitch, for the
// screen's pixels per inch taken at creation. The size in points is derived from the height.
// Every change drops the made font and tells the change handler.
#include "setup/base/window_metrics.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace XInstall {

enum class TXFontAliasing { Default, None, Antialiased };
enum class TXFontPitch { Default, Variable, Fixed };
enum TXFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TXFont {
public:
    // The name that stands for the system's interface font.
    static inline const QString DefaultName = QStringLiteral("Default");

    explicit TXFont(int pixelsPerInch = 96);

    QColor Color() const { return color_; }
    void SetColor(const QColor& value);
    int Height() const { return height_; }
    void SetHeight(int value);
    int Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
    void SetSize(int points) { SetHeight(-MulDiv(points, pixelsPerInch_, 72)); }
    int Orientation() const { return orientation_; }
    void SetOrientation(int value);
    // 0 lets the style decide (700 bold, else 400); other values are kept within 0..1000.
    int Weight() const;
    void SetWeight(int value);
    unsigned Style() const { return style_; }
    void SetStyle(unsigned value);
    int Charset() const { return charset_; }
    void SetCharset(int value);
    QString Name() const { return name_; }
    void SetName(const QString& value);
    TXFontAliasing Aliasing() const { return aliasing_; }
    void SetAliasing(TXFontAliasing value);
    TXFontPitch Pitch() const { return pitch_; }
    void SetPitch(TXFontPitch value);
    int PixelsPerInch() const { return pixelsPerInch_; }

    void Assign(const TXFont& other);
    void Assign(const QFont& font, const QColor& color);
    // The font to draw with (made on first use after a change).
    const QFont& Handle() const;

    std::function<void()> OnChange;

private:
    void changed();

    QColor color_ = Qt::black;
    int height_ = 0;
    int orientation_ = 0;
    int weight_ = 0;
    unsigned style_ = 0;
    int charset_ = 1;
    QString name_ = DefaultName;
    TXFontAliasing aliasing_ = TXFontAliasing::Default;
    TXFontPitch pitch_ = TXFontPitch::Default;
    int pixelsPerInch_;
    mutable std::optional<QFont> handle_;
};

// A rectangle with its text form "left,top,right,bottom".
struct TXRect {
    QRect Rect;
    QString sRect() const;
    void SetSRect(const QString& text);
};

} // namespace XInstall

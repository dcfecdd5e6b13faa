/*
 * Keeps a font as plain values and turns them into a QFont on demand. The setters store their
 * value and end in changed(), which drops the cached QFont and calls OnChange; Handle() builds a
 * new one at the next request. Both Assign methods write the fields directly, so a copy of many
 * values is announced once. TXRect at the end converts a rectangle to and from text.
 */
#include "setup/graphics/x_font.h"

#include "setup/base/xstring.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

namespace XInstall {

TXFont::TXFont(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96) {
    // The palette needs a QGuiApplication; without one the colour stays black.
    if (QGuiApplication::instance())
        color_ = QGuiApplication::palette().color(QPalette::WindowText);
    // Eight points: at 96 pixels per inch 8 * 96 / 72 is 10.67, a character height of about 11
    // pixels, stored as a negative number.
    height_ = -MulDiv(8, pixelsPerInch_, 72);
}

void TXFont::changed() {
    // Dropped before the handler runs, so a handler that calls Handle() gets the new font.
    handle_.reset();
    if (OnChange)
        OnChange();
}

void TXFont::SetColor(const QColor& value) {
    color_ = value;
    changed();
}

void TXFont::SetHeight(int value) {
    height_ = value;
    changed();
}

void TXFont::SetOrientation(int value) {
    orientation_ = value;
    changed();
}

int TXFont::Weight() const {
    // A set weight wins over the style: 400 stays 400 even with fsBold.
    if (weight_ != 0)
        return weight_;
    return (style_ & fsBold) ? 700 : 400;
}

void TXFont::SetWeight(int value) {
    weight_ = std::clamp(value, 0, 1000);
    changed();
}

void TXFont::SetStyle(unsigned value) {
    style_ = value & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    changed();
}

void TXFont::SetCharset(int value) {
    charset_ = value;
    changed();
}

void TXFont::SetName(const QString& value) {
    name_ = value;
    changed();
}

void TXFont::SetAliasing(TXFontAliasing value) {
    aliasing_ = value;
    changed();
}

void TXFont::SetPitch(TXFontPitch value) {
    pitch_ = value;
    changed();
}

// OnChange and the pixels per inch stay this font's own. Height -12 at 96 is size 9, which on a
// font at 144 becomes -(9 * 144 / 72) = -18.
void TXFont::Assign(const TXFont& other) {
    color_ = other.color_;
    orientation_ = other.orientation_;
    weight_ = other.weight_;
    style_ = other.style_;
    charset_ = other.charset_;
    name_ = other.name_;
    aliasing_ = other.aliasing_;
    pitch_ = other.pitch_;
    // The same size in points on this font's screen.
    height_ = other.pixelsPerInch_ == pixelsPerInch_ ? other.height_
                                                     : -MulDiv(other.Size(), pixelsPerInch_, 72);
    changed();
}

void TXFont::Assign(const QFont& font, const QColor& color) {
    color_ = color;
    name_ = font.family();
    weight_ = std::clamp(int(font.weight()), 0, 1000);
    style_ = (font.bold() ? unsigned(fsBold) : 0u) | (font.italic() ? unsigned(fsItalic) : 0u) |
             (font.underline() ? unsigned(fsUnderline) : 0u) |
             (font.strikeOut() ? unsigned(fsStrikeOut) : 0u);
    // pixelSize() is -1 for a font given in points; the height is then worked out from the points.
    if (font.pixelSize() > 0)
        height_ = -font.pixelSize();
    else
        height_ = -MulDiv(qRound(font.pointSizeF()), pixelsPerInch_, 72);
    pitch_ = font.fixedPitch() ? TXFontPitch::Fixed : TXFontPitch::Default;
    changed();
}

// The reference points into the cache and holds until the next change, so a caller that keeps the
// font longer must copy it. A height of 20 gives 16 pixels, and 0 is raised to 1 because QFont
// refuses smaller pixel sizes.
const QFont& TXFont::Handle() const {
    if (!handle_) {
        QFont f = name_ == DefaultName ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                       : QFont(name_);
        // A negative height is the character height; a positive one the cell height, of which
        // the character takes about four fifths.
        f.setPixelSize(std::max(1, height_ < 0 ? -height_ : height_ * 4 / 5));
        f.setWeight(QFont::Weight(std::clamp(Weight(), 1, 1000)));
        f.setItalic(style_ & fsItalic);
        f.setUnderline(style_ & fsUnderline);
        f.setStrikeOut(style_ & fsStrikeOut);
        if (pitch_ == TXFontPitch::Fixed)
            f.setFixedPitch(true);
        if (aliasing_ == TXFontAliasing::None)
            f.setStyleStrategy(QFont::NoAntialias);
        else if (aliasing_ == TXFontAliasing::Antialiased)
            f.setStyleStrategy(QFont::PreferAntialias);
        handle_ = f;
    }
    return *handle_;
}

QString TXRect::sRect() const {
    return RectToText(Rect);
}

void TXRect::SetSRect(const QString& text) {
    Rect = TextToRect(text);
}

} // namespace XInstall

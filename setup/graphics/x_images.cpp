/*
 * Draws pictures of an image collection by index, decoding them at each call or taking them from a
 * prepared strip. In TXCustomImages the whole-picture methods use Decode(), and the DrawPart
 * methods use Bitmap24(), which flattens a picture to 24 bits. TXSkinImages adds a cached mode:
 * Rebuild() paints the pictures side by side into one strip, with a mask for the transparent
 * colour and a separate image per icon, and drawing cuts its picture out of these. rects_ and
 * icons_ share the collection's indexes, so Rebuild() must run again after pictures or settings
 * change.
 */
#include "setup/graphics/x_images.h"

#include "setup/graphics/x_font.h"

#include "appframe/images/image_drawing.h"
#include "host/owned.h"

#include <QBuffer>

namespace XInstall {

// The collection is owned here and freed in the destructor. Its OnChange is connected at once, so
// that later changes to the pictures reach this set.
TXCustomImages::TXCustomImages() : images_(host::Construct<TXImageCollection>()) {
    images_->OnChange = host::NotifyEvent(this, &TXCustomImages::collectionChanged);
}

TXCustomImages::~TXCustomImages() {
    images_->Free();
}

void TXCustomImages::SetTransparentColor(uint32_t value) {
    transparentColor_ = value;
    Changed();
}

QRgb TXCustomImages::TransparentRgb() const {
    // The lowest byte is red: 0x804020 gives red 0x20, green 0x40 and blue 0x80. clNone is not a
    // colour to convert, so callers test for it first.
    return qRgb(transparentColor_ & 0xFF, (transparentColor_ >> 8) & 0xFF,
                (transparentColor_ >> 16) & 0xFF);
}

// Index must be valid: Decode checks it before calling, and Rebuild counts within the collection.
bool TXCustomImages::IsIcon(int index) const {
    return images_->Items(index)->Data()->DataClass() == TXImageObject::IconClass;
}

QImage TXCustomImages::Decode(int index) const {
    if (!ValidIndex(index))
        return {};
    const TXImageObject* image = images_->Items(index)->Data();
    if (image->IsEmpty())
        return {};
    if (IsIcon(index)) {
        // An icon without a stored width or height gets 32 for it.
        const QSize size(image->Width() > 0 ? image->Width() : 32,
                         image->Height() > 0 ? image->Height() : 32);
        QImage icon(size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        XMedia::DrawIconStream(painter, icon.rect(), image->Data());
        return icon;
    }
    return image->ToImage();
}

namespace {

// Picture without the pixels of Colour.
QImage WithoutColor(const QImage& picture, QRgb color) {
    // Colours are compared without alpha and exactly, so a pixel one step off stays. Matching
    // pixels become 0, fully transparent, which needs a format with an alpha channel.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (color & 0xFFFFFF))
                line[x] = 0;
    }
    return result;
}

// Gives False for any exception in f, so a picture that fails to decode or draw is reported like a
// missing one.
template <typename F> bool Guarded(F&& f) {
    try {
        return f();
    } catch (...) {
        return false;
    }
}

} // namespace

bool TXCustomImages::Draw(QPainter& painter, int index, int x, int y) {
    return Guarded([&] {
        const QImage picture = Decode(index);
        if (picture.isNull())
            return false;
        painter.drawImage(QPoint(x, y), picture);
        return true;
    });
}

bool TXCustomImages::DrawTransparent(QPainter& painter, int index, int x, int y) {
    return Guarded([&] {
        QImage picture = Decode(index);
        if (picture.isNull())
            return false;
        // With clNone no pixel is removed, and the picture's own alpha alone decides what shows
        // through.
        if (transparentColor_ != clNone)
            picture = WithoutColor(picture, TransparentRgb());
        painter.drawImage(QPoint(x, y), picture);
        return true;
    });
}

bool TXCustomImages::DrawStretched(QPainter& painter, int index, const QRect& rect,
                                   const TXFilterKernel* kernel) {
    return Guarded([&] {
        const QImage picture = Decode(index);
        if (picture.isNull())
            return false;
        XMedia::DrawGraphicResampled(painter, rect, picture, kernel);
        return true;
    });
}

bool TXCustomImages::DrawStretchedTransparent(QPainter& painter, int index, const QRect& rect) {
    return Guarded([&] {
        QImage picture = Decode(index);
        if (picture.isNull())
            return false;
        // The colour is removed before stretching, since smoothing could mix it into neighbouring
        // pixels that would then no longer match exactly.
        if (transparentColor_ != clNone)
            picture = WithoutColor(picture, TransparentRgb());
        painter.drawImage(rect, picture);
        return true;
    });
}

bool TXCustomImages::DrawBestFit(QPainter& painter, int index, const QRect& rect,
                                 const TXFilterKernel* kernel, int opacity) {
    return Guarded([&] {
        // Checked here because the item is read directly below, before Decode could reject the
        // index.
        if (!ValidIndex(index))
            return false;
        const TXImageObject* image = images_->Items(index)->Data();
        QImage picture;
        // Opacity takes effect on PNG data alone; pictures of other classes go through Decode()
        // without it. A value of 255 skips the pass over the pixels, and negative values count as
        // 0.
        if (opacity < 255 && image->DataClass() == TXImageObject::PngClass)
            picture = SetPngOpacity(image->Data(), uint8_t(std::max(0, opacity)));
        else
            picture = Decode(index);
        if (picture.isNull())
            return false;
        XMedia::DrawGraphicBestFit(painter, rect, picture, kernel);
        return true;
    });
}

QImage TXCustomImages::Bitmap24(int index) const {
    if (!ValidIndex(index))
        return {};
    const TXImageObject* image = images_->Items(index)->Data();
    if (image->DataClass() == TXImageObject::BitmapClass)
        return image->ToImage().convertToFormat(QImage::Format_RGB888);
    const QImage picture = Decode(index);
    if (picture.isNull())
        return {};
    QImage bitmap(picture.size(), QImage::Format_RGB888);
    // Transparent pixels take on the transparent colour here, so DrawPartTransparent can remove
    // them again; partly transparent ones blend with it and stay.
    bitmap.fill(transparentColor_ == clNone ? QColor(Qt::white) : QColor(TransparentRgb()));
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    return bitmap;
}

namespace {

// Draw(Bitmap) with the 24-bit bitmap of Index, when there is one and both rectangles have area.
template <typename F>
bool DrawFromBitmap(const TXCustomImages& set, int index, const QRect& rect, const QRect& source,
                    const F& draw) {
    return Guarded([&] {
        const QImage bitmap = set.Bitmap24(index);
        if (bitmap.isNull() || rect.isEmpty() || source.isEmpty())
            return false;
        return draw(bitmap);
    });
}

} // namespace

bool TXCustomImages::DrawPart(QPainter& painter, int index, const QRect& rect,
                              const QRect& source) {
    return DrawFromBitmap(*this, index, rect, source, [&](const QImage& bitmap) {
        painter.drawImage(rect, bitmap, source);
        return true;
    });
}

bool TXCustomImages::DrawPartTransparent(QPainter& painter, int index, const QRect& rect,
                                         const QRect& source) {
    return DrawFromBitmap(*this, index, rect, source, [&](const QImage& bitmap) {
        // Cut out first, so that just the source part is searched for the colour and stretched.
        QImage part = bitmap.copy(source);
        if (transparentColor_ != clNone)
            part = WithoutColor(part, TransparentRgb());
        painter.drawImage(rect, part);
        return true;
    });
}

bool TXCustomImages::DrawPartTiled(QPainter& painter, int index, const QRect& rect,
                                   const QRect& source) {
    return DrawFromBitmap(*this, index, rect, source, [&](const QImage& bitmap) {
        // The copies keep the size of the source part and are cut off at the edges of Rect,
        // instead of one copy being stretched over it.
        const QImage tiled = TileBitmapRect(rect.width(), rect.height(), bitmap, source);
        if (tiled.isNull())
            return false;
        painter.drawImage(rect.topLeft(), tiled);
        return true;
    });
}

bool TXCustomImages::Render(int index, QImage& bitmap) {
    return Guarded([&] {
        // Rendered into a local image first, so the caller's bitmap keeps its content when the
        // result is False.
        QImage rendered = Bitmap24(index);
        if (rendered.isNull())
            return false;
        bitmap = std::move(rendered);
        return true;
    });
}

void TXSkinImages::SetCached(bool value) {
    cached_ = value;
    Rebuild();
}

void TXSkinImages::SetScaleIcons(bool value) {
    scaleIcons_ = value;
    Rebuild();
}

void TXSkinImages::Rebuild() {
    // Everything is dropped first, so no rectangle outlives the strip it refers to. Without
    // caching the method ends in this empty state.
    strip_ = QImage();
    mask_ = QImage();
    rects_.clear();
    icons_.clear();
    if (!cached_)
        return;
    const int n = Count();
    // Entries that are skipped below keep an empty rectangle and a null icon, which
    // cachedPicture() reports as nothing to draw.
    rects_.resize(size_t(n));
    icons_.resize(size_t(n));
    int x = 0, height = 0;
    // Pictures of 16 x 16 and 24 x 20 with an icon between them are placed at x = 0 and x = 16 in
    // a strip of 40 x 20; the icon takes no room in it.
    for (int i = 0; i < n; ++i) {
        const TXImageObject* image = Images()->Items(i)->Data();
        if (!image || image->IsEmpty()) // an item still joining has no image yet
            continue;
        if (IsIcon(i)) {
            int w = image->Width(), h = image->Height();
            if (scaleIcons_) {
                // An icon 32 wide becomes 48 at 144 pixels per inch.
                w = MulDiv(w, pixelsPerInch_, 96);
                h = MulDiv(h, pixelsPerInch_, 96);
            }
            rects_[size_t(i)] = QRect(0, 0, w, h);
            // At least 1 x 1, since a null image in icons_ would mark the entry as a strip
            // picture.
            QImage icon(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::transparent);
            QPainter painter(&icon);
            XMedia::DrawIconStream(painter, icon.rect(), image->Data());
            icons_[size_t(i)] = icon;
            continue;
        }
        rects_[size_t(i)] = QRect(x, 0, image->Width(), image->Height());
        x += image->Width();
        height = std::max(height, image->Height());
    }
    // With icons alone, or no pictures, there is no strip and no mask; the icons are already
    // stored.
    if (x <= 0 || height <= 0)
        return;
    strip_ = QImage(x, height, QImage::Format_RGB888);
    // Black shows below pictures that are lower than the strip and through their transparent
    // pixels, as RGB888 keeps no alpha.
    strip_.fill(Qt::black);
    {
        // The inner block ends the painter before the strip is read for the mask. Icons are left
        // out, as their rectangles start at 0 and would cover the first picture.
        QPainter painter(&strip_);
        for (int i = 0; i < n; ++i)
            if (!rects_[size_t(i)].isEmpty() && icons_[size_t(i)].isNull())
                painter.drawImage(rects_[size_t(i)], Decode(i));
    }
    // MaskOutColor gives matching pixels the mask value 0, which is what cachedPicture() looks
    // for.
    if (TransparentColor() != clNone)
        mask_ = strip_.createMaskFromColor(TransparentRgb(), Qt::MaskOutColor);
}

// For an icon the rectangle gives its size, not a place in the strip.
QRect TXSkinImages::StripRect(int index) const {
    return index >= 0 && size_t(index) < rects_.size() ? rects_[size_t(index)] : QRect();
}

QImage TXSkinImages::Bitmap24(int index) const {
    // Icons are not in the strip, so they go to the base method, which decodes them onto the
    // transparent colour or white. The range tests must come before icons_ is read.
    if (!cached_ || size_t(index) >= rects_.size() || index < 0 || !icons_[size_t(index)].isNull())
        return TXCustomImages::Bitmap24(index);
    const QRect r = rects_[size_t(index)];
    return r.isEmpty() ? QImage() : strip_.copy(r);
}

QImage TXSkinImages::cachedPicture(int index, bool masked) const {
    if (index < 0 || size_t(index) >= rects_.size())
        return {};
    // Icons carry their own alpha, so they are returned whole whether or not a masked picture is
    // asked for.
    if (!icons_[size_t(index)].isNull())
        return icons_[size_t(index)];
    const QRect r = rects_[size_t(index)];
    if (r.isEmpty())
        return {};
    QImage part = strip_.copy(r);
    if (masked && !mask_.isNull()) {
        // The strip's format has no alpha, so the part is converted before pixels can be made
        // transparent.
        part = part.convertToFormat(QImage::Format_ARGB32);
        // Cut with the same rectangle as the part, so both have the same coordinates.
        const QImage m = mask_.copy(r);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (m.pixelIndex(x, y) == 0)
                    part.setPixel(x, y, 0);
    }
    return part;
}

bool TXSkinImages::drawCached(QPainter& painter, int index, int x, int y, bool masked) {
    const QImage picture = cachedPicture(index, masked);
    if (picture.isNull())
        return false;
    painter.drawImage(QPoint(x, y), picture);
    return true;
}

bool TXSkinImages::Draw(QPainter& painter, int index, int x, int y) {
    if (!cached_)
        return TXCustomImages::Draw(painter, index, x, y);
    return drawCached(painter, index, x, y, false);
}

bool TXSkinImages::DrawTransparent(QPainter& painter, int index, int x, int y) {
    if (!cached_)
        return TXCustomImages::DrawTransparent(painter, index, x, y);
    return drawCached(painter, index, x, y, true);
}

bool TXSkinImages::DrawStretched(QPainter& painter, int index, const QRect& rect,
                                 const TXFilterKernel* kernel) {
    if (!cached_)
        return TXCustomImages::DrawStretched(painter, index, rect, kernel);
    // From the strip the part is stretched without resampling.
    const QImage picture = cachedPicture(index, false);
    if (picture.isNull())
        return false;
    painter.drawImage(rect, picture);
    return true;
}

bool TXSkinImages::DrawStretchedTransparent(QPainter& painter, int index, const QRect& rect) {
    if (!cached_)
        return TXCustomImages::DrawStretchedTransparent(painter, index, rect);
    // The mask has the strip's scale, so its pixels are cleared in the unscaled part and the
    // result is stretched afterwards.
    const QImage picture = cachedPicture(index, true);
    if (picture.isNull())
        return false;
    painter.drawImage(rect, picture);
    return true;
}

} // namespace XInstall

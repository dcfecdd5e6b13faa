#pragma once
// The installer's image sets: a collection of image items drawn by index, and the skin set
// that keeps its pictures side by side in one strip (with icons kept apart at their size)
// and draws from it. Every drawing routine catches what goes wrong and reports False; an
// invalid index draws nothing.
#include "setup/graphics/x_graphics.h"

#include "setup/graphics/image_items.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace XInstall {

// The colour value that means "no colour".
constexpr uint32_t clNone = 0x1FFFFFFF;

class TXCustomImages {
public:
    TXCustomImages();
    virtual ~TXCustomImages();
    TXCustomImages(const TXCustomImages&) = delete;
    TXCustomImages& operator=(const TXCustomImages&) = delete;

    TXImageCollection* Images() const { return images_; }
    // clNone, or a colour as 0x00BBGGRR.
    uint32_t TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(uint32_t value);
    int Count() const { return images_->Count(); }

    virtual bool Draw(QPainter& painter, int index, int x, int y);
    // Pixels of TransparentColor are left out.
    virtual bool DrawTransparent(QPainter& painter, int index, int x, int y);
    virtual bool DrawStretched(QPainter& painter, int index, const QRect& rect,
                               const TXFilterKernel* kernel);
    virtual bool DrawStretchedTransparent(QPainter& painter, int index, const QRect& rect);
    // Fitted and centred; an opacity below 255 makes a PNG that much transparent.
    bool DrawBestFit(QPainter& painter, int index, const QRect& rect, const TXFilterKernel* kernel,
                     int opacity = 255);
    // The image decoded; a null image for an invalid index or a picture that cannot be read.
    QImage Decode(int index) const;

    // Part copies: the image as a 24-bit bitmap (a bitmap copied, any other picture drawn on
    // a bitmap filled with TransparentColor, white when there is none), its Source rectangle
    // stretched into Rect; with TransparentColor left out; or repeated to fill Rect.
    bool DrawPart(QPainter& painter, int index, const QRect& rect, const QRect& source);
    bool DrawPartTransparent(QPainter& painter, int index, const QRect& rect, const QRect& source);
    bool DrawPartTiled(QPainter& painter, int index, const QRect& rect, const QRect& source);
    // Bitmap := the image as that 24-bit bitmap. False (Bitmap untouched) when there is none.
    bool Render(int index, QImage& bitmap);
    // The image as that 24-bit bitmap; a null image when there is none.
    virtual QImage Bitmap24(int index) const;

    // The collection changed (it calls this itself); nothing happens in this class.
    virtual void Changed() {}

protected:
    // The colour as a Qt colour value.
    QRgb TransparentRgb() const;
    // An item still joining the collection has no image yet.
    bool ValidIndex(int index) const {
        return index >= 0 && index < images_->Count() && images_->Items(index)->Data();
    }
    bool IsIcon(int index) const;

private:
    void collectionChanged(host::Object*) { Changed(); }

    TXImageCollection* images_;
    uint32_t transparentColor_ = clNone;
};

class TXSkinImages : public TXCustomImages {
public:
    explicit TXSkinImages(int pixelsPerInch = 96) : pixelsPerInch_(pixelsPerInch) {}

    bool Cached() const { return cached_; }
    void SetCached(bool value);
    bool ScaleIcons() const { return scaleIcons_; }
    void SetScaleIcons(bool value);

    // Empties the strip, the mask and the icons; with Cached, lays every image out again.
    void Rebuild();
    void Changed() override { Rebuild(); }

    const QImage& Strip() const { return strip_; }
    const QImage& Mask() const { return mask_; }
    QRect StripRect(int index) const;
    // From the strip when Cached.
    QImage Bitmap24(int index) const override;

    bool Draw(QPainter& painter, int index, int x, int y) override;
    bool DrawTransparent(QPainter& painter, int index, int x, int y) override;
    bool DrawStretched(QPainter& painter, int index, const QRect& rect,
                       const TXFilterKernel* kernel) override;
    bool DrawStretchedTransparent(QPainter& painter, int index, const QRect& rect) override;

private:
    // The cached picture of Index (its icon, or its part of the strip, masked when asked).
    QImage cachedPicture(int index, bool masked) const;
    // Draws the cached picture (masked or not) at X, Y; False when there is none.
    bool drawCached(QPainter& painter, int index, int x, int y, bool masked);

    int pixelsPerInch_;
    bool cached_ = false;
    bool scaleIcons_ = false;
    QImage strip_;
    QImage mask_;
    std::vector<QRect> rects_;
    std::vector<QImage> icons_;
};

} // namespace XInstall

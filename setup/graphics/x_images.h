#pragma once
// The installer's image sets: a collection of image items drawn by index, and the skin set
// that keeps its pictures side by side in one strip (with icons kept apart at their size)
// and draws from it. Every drawing routine catches what goes wrong and reports False; an
// invalid index draws nothing.
#include "setup/graphics/x_graphics.h"

#include "appframe/images/image_containers.h"
#include "appframe/images/image_object.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace XInstall {

using XMedia::TXImageCollection;
using XMedia::TXImageItem;
using XMedia::TXImageObject;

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
    // Call after the collection changed; nothing happens in this class.
    virtual void Changed() {}

protected:
    // The colour as a Qt colour value.
    QRgb TransparentRgb() const;
    bool ValidIndex(int index) const { return index >= 0 && index < images_->Count(); }
    bool IsIcon(int index) const;

private:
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

#pragma once
// The installer's picture routines. Resampling and drawing are the program's own (the same
// kernels, fitting and resampler); what differs is the Lanczos kernel's rounding, the
// halving draw, PNG opacity, tiling and text drawn with an installer font.
#include "setup/graphics/x_font.h"

#include "appframe/images/data_maps.h"
#include "appframe/images/drawing.h"
#include "appframe/images/filter_kernels.h"

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPainter>

namespace XInstall {

using XMedia::TXFilterKernel;

// The two-dimensional maps are the program's: the resampler that builds its weight map for
// every call is the program's, and nothing else of the installer reads a map.
using TXByteDataMap = XMedia::TXByteMap;
using TXPixContributorDataMap = XMedia::TXPixWeightMap;
using TXRGBTripleDataMap = XMedia::TXRGBMap;
using TXRGBQuadDataMap = XMedia::TXRGBAMap;

// Lanczos with pi at full precision and |x| * pi rounded to single precision.
class TXLanczosKernel : public XMedia::TXSizableFilterKernel {
    X_OBJECT(TXLanczosKernel, XMedia::TXSizableFilterKernel)
public:
    float Evaluate(float x) const override;

protected:
    TXLanczosKernel() = default;
};

// The Lanczos kernel of radius 3 that the controls resample with, made on first use.
const TXLanczosKernel* LanczosKernel3();

// The picture routines' shared objects (main thread only), made on first use: the screen's
// pixels per inch, two 32-bit work bitmaps and a 24-bit one (emptied again after each use),
// a blank 1 x 1 RGBA work PNG, the work font of the text routines and the checker brush.
struct TXGraphicsWork {
    int ScreenPixelsPerInch = 96;
    QImage Bitmap32[2];
    QImage Bitmap24;
    QImage Png;
    TXFont Font;
    QBrush Checker;
};
TXGraphicsWork& GraphicsWork();

// A brush with an 8 x 8 pattern of 4 x 4 squares, 0xC0C0C0 at the top left and 0x808080 beside
// it, the background that shows what is transparent.
QBrush MakeCheckerBrush();

// Stretched at once without a kernel or at the graphic's own size, else resampled: as the
// program draws.
using XMedia::DrawGraphicResampled;
// Halves the graphic (rounded) in the work bitmaps until Rect is at least a fifth of it in
// width and more than a fifth in height, then stretches the last half into Rect.
void DrawGraphicSmooth(QPainter& painter, const QRect& rect, const QImage& graphic);

// The colour type byte of a PNG's header; -1 when Png is not a PNG.
int PngColorType(const QByteArray& png);
// PNG with opacity A: an image without an alpha channel (palette, grey, RGB) gets alpha 0 on
// its transparent pixels and A elsewhere; in one with alpha (grey with alpha, RGBA) every
// alpha value v becomes round(v / 256 * (A + 1)). A null image when Png cannot be read.
QImage SetPngOpacity(const QByteArray& png, uint8_t opacity);

// Fills a Width x Height bitmap with copies of the source rectangle of Source, left to right
// and top to bottom.
QImage TileBitmapRect(int width, int height, const QImage& source, const QRect& sourceRect);

enum class TXHAlign { Left, Right, Center };
enum class TXVAlign { Top, Bottom, Center };

// Draws Text into Rect with Font (its colour, and its aliasing when Aliasing is set), aligned
// as asked, word-wrapped when WordBreak is set, right to left when RightToLeft is set. With
// CalcOnly nothing is drawn. Returns the rectangle the text takes.
QRect DrawTextWithFont(QPainter* painter, const QRect& rect, const QString& text,
                       const TXFont& font, TXHAlign hAlign, TXVAlign vAlign, bool wordBreak,
                       bool rightToLeft = false, bool calcOnly = false,
                       std::optional<TXFontAliasing> aliasing = std::nullopt);

} // namespace XInstall

/*
 * Computes filter weights, scales, tiles and fades pictures, and draws text with installer fonts.
 * The object behind GraphicsWork() is shared state: DrawGraphicSmooth borrows its two 32-bit
 * bitmaps, and DrawTextWithFont borrows its font when an aliasing is given, so nothing may be kept
 * there between calls. SetPngOpacity first asks PngColorType how the PNG stores alpha, then
 * rewrites the alpha of the decoded pixels.
 */
#include "setup/graphics/x_graphics.h"

#include "host/screen_metrics.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <cmath>
#include <numbers>

namespace XInstall {

X_DEFINE_CLASS(TXLanczosKernel)

float TXLanczosKernel::Evaluate(float x) const {
    // The formula below divides by t * t, so the limit at 0 is returned directly.
    if (x == 0)
        return 1;
    const float a = std::fabs(x);
    const float r = Radius();
    if (a >= r)
        return 0;
    const auto t = float(double(a) * std::numbers::pi);
    // This is sinc(x) * sinc(x / r) as one fraction. For r = 3 and x = 1.5, t is 4.712, the sines
    // are -1 and 1, and the weight is -3 / 22.2, about -0.135.
    return std::sin(t) * r * std::sin(t / r) / (t * t);
}

const TXLanczosKernel* LanczosKernel3() {
    static const TXLanczosKernel* kernel = [] {
        auto* k = host::Construct<TXLanczosKernel>();
        k->SetRadius(3);
        return k;
    }(); // never freed, as the other shared picture objects
    return kernel;
}

QBrush MakeCheckerBrush() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, ((x / 4) + (y / 4)) % 2 == 0 ? 0xFFC0C0C0u : 0xFF808080u);
    return QBrush(pattern);
}

TXGraphicsWork& GraphicsWork() {
    static TXGraphicsWork* work = [] {
        const int ppi = host::PrimaryScreenResolution().Y;
        // The values must follow the member order of TXGraphicsWork, as this is aggregate
        // initialization.
        auto* w = new TXGraphicsWork{ppi, {}, {}, {}, TXFont(ppi), MakeCheckerBrush()};
        w->Png = QImage(1, 1, QImage::Format_RGBA8888);
        w->Png.fill(Qt::transparent);
        return w;
    }(); // never destroyed: pictures must not outlive the GUI application's teardown
    return *work;
}

void DrawGraphicSmooth(QPainter& painter, const QRect& rect, const QImage& graphic) {
    if (graphic.isNull() || rect.isEmpty())
        return;
    QImage* work = GraphicsWork().Bitmap32;
    int current = 0;
    // Premultiplied pixels keep the hidden colour of transparent ones from bleeding into the
    // halved picture.
    work[0] = graphic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // For a 1000 x 1000 graphic and a 60 x 60 Rect the limit is 300, so it is halved to 500 and
    // 250 and then drawn. At exactly 300 x 300 the strict test on the height asks for one more
    // halving, to 150.
    while (!(rect.width() * 5 >= work[current].width() &&
             rect.height() * 5 > work[current].height())) {
        const int w = std::max(1, int(std::lround(work[current].width() / 2.0)));
        const int h = std::max(1, int(std::lround(work[current].height() / 2.0)));
        if (w == work[current].width() && h == work[current].height())
            break;
        work[1 - current] =
            work[current].scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        current = 1 - current;
    }
    painter.drawImage(rect, work[current]);
    // The work bitmaps are static, so they are emptied here to release their pixels.
    work[0] = QImage();
    work[1] = QImage();
}

int PngColorType(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // Signature, the IHDR chunk's length and name, width, height, bit depth, colour type.
    if (png.size() < 26 || !png.startsWith(signature) || png.mid(12, 4) != "IHDR")
        return -1;
    // The signature takes 8 bytes, the chunk's length and name 8, width and height 8 and the bit
    // depth 1, which puts the colour type at offset 25.
    return uchar(png[25]);
}

QImage SetPngOpacity(const QByteArray& png, uint8_t opacity) {
    const int colorType = PngColorType(png);
    if (colorType < 0)
        return {};
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // ARGB32 is not premultiplied, so alpha can be replaced without touching the colours.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const bool hasAlpha = colorType == 4 || colorType == 6;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = qAlpha(line[x]);
            int alpha;
            // With opacity 127 an alpha of 128 becomes 128 / 256 * 128 = 64; with opacity 255
            // alpha stays as it is.
            if (hasAlpha)
                alpha = int(std::nearbyint(v / 256.0 * (opacity + 1)));
            else
                alpha = v == 0 ? 0 : opacity; // decoded transparent-colour pixels carry 0
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), std::min(alpha, 255));
        }
    }
    return image;
}

QImage TileBitmapRect(int width, int height, const QImage& source, const QRect& sourceRect) {
    QImage target(std::max(0, width), std::max(0, height), QImage::Format_RGB888);
    // The loops below step by the size of this part, so an empty one has to end the call before
    // them or they would not advance.
    const QRect part = sourceRect.intersected(source.rect());
    if (target.isNull() || part.isEmpty())
        return target;
    target.fill(Qt::white);
    QPainter painter(&target);
    // A part 40 wide in a width of 100 lands at 0, 40 and 80, and the last copy is cut off at the
    // target's edge.
    for (int y = 0; y < height; y += part.height())
        for (int x = 0; x < width; x += part.width())
            painter.drawImage(QPoint(x, y), source, part);
    return target;
}

QRect DrawTextWithFont(QPainter* painter, const QRect& rect, const QString& text,
                       const TXFont& font, TXHAlign hAlign, TXVAlign vAlign, bool wordBreak,
                       bool rightToLeft, bool calcOnly, std::optional<TXFontAliasing> aliasing) {
    int flags = 0;
    switch (hAlign) {
    case TXHAlign::Left:
        flags |= Qt::AlignLeft;
        break;
    case TXHAlign::Right:
        flags |= Qt::AlignRight;
        break;
    case TXHAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    }
    switch (vAlign) {
    case TXVAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case TXVAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    case TXVAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    }
    if (wordBreak)
        flags |= Qt::TextWordWrap;
    QFont qfont = font.Handle();
    if (aliasing) {
        // The aliasing is changed on the shared work font, so the caller's font keeps its own
        // setting and its cached QFont.
        TXFont& work = GraphicsWork().Font;
        work.Assign(font);
        work.SetAliasing(*aliasing);
        qfont = work.Handle();
    }
    if (calcOnly || !painter)
        return QFontMetrics(qfont).boundingRect(rect, flags, text);
    painter->save();
    painter->setFont(qfont);
    painter->setPen(font.Color());
    painter->setBrush(Qt::NoBrush);
    painter->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QRect used;
    painter->drawText(rect, flags, text, &used);
    painter->restore();
    return used;
}

} // namespace XInstall

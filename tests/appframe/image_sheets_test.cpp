// Writes the standard image sets and a sheet of the drawing routines to PNG files under the
// build's screens folder, for people to look at.
#include "appframe/images/graphics_stock.h"
#include "appframe/images/icon_file.h"
#include "appframe/images/image_drawing.h"
#include "appframe/images/resample.h"
#include "appframe/skin/skin_pictures.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/skin/standard_skin_images.h"
#include "picture_fixtures.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <gtest/gtest.h>

using namespace XMedia;
using namespace XLoom;

namespace {

const QColor kPaper(0xF4, 0xF5, 0xF7), kInk(0x2B, 0x2F, 0x36), kPanel(0xFF, 0xFF, 0xFF);
const QColor kDarkPanel(0x2D, 0x31, 0x38), kFrameLight(0xD5, 0xD9, 0xE0),
    kFrameDark(0x8A, 0x93, 0xA3);

QString ScreensFolder() {
    const QString folder = QStringLiteral(CORVELLO_SCREENS_DIR);
    QDir().mkpath(folder);
    return folder;
}

// A small landscape: sky, sun and two hills.
QImage Landscape(int w, int h) {
    // A new QImage holds undefined pixels; the sky fill below covers the whole picture, so none
    // remain.
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x6F, 0xA8, 0xDC));
    sky.setColorAt(1, QColor(0xD6, 0xE9, 0xF7));
    p.fillRect(picture.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xC3, 0x43));
    // Both radii come from the height, so the sun stays round at any proportions: at 320 x 200 its
    // centre is (240, 56) and its radius 24.
    p.drawEllipse(QPointF(w * 0.75, h * 0.28), h * 0.12, h * 0.12);
    QPainterPath far;
    far.moveTo(0, h * 0.7);
    far.cubicTo(w * 0.3, h * 0.45, w * 0.5, h * 0.55, w, h * 0.6);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(QColor(0x5E, 0x9E, 0x7A));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, h * 0.85);
    near.cubicTo(w * 0.4, h * 0.7, w * 0.7, h * 0.95, w, h * 0.8);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(QColor(0x3E, 0x7E, 0x5A));
    p.drawPath(near);
    return picture;
}

host::Owned<TXImageObject> ImageOf(const QImage& picture) {
    host::Owned<TXImageObject> image(host::Construct<TXImageObject>());
    image->LoadFromPngImage(picture);
    return image;
}

// A sheet of captioned tiles, Columns across.
class Sheet {
public:
    // A tile's size is the distance from one tile to the next and includes one gap; the extra kGap
    // closes the right and bottom edges. Four columns of 240 by three rows of 170 give 972 x 522.
    Sheet(int columns, int rows, QSize tile) : tile_(tile), columns_(columns) {
        image_ = QImage(columns * tile.width() + kGap, rows * tile.height() + kGap,
                        QImage::Format_RGB32);
        image_.fill(kPaper);
    }

    // Draw paints into a painter whose origin is the tile's drawing area, of Area's size.
    void Tile(const QString& caption, const std::function<void(QPainter&, const QRect&)>& draw) {
        // Tiles fill the rows from left to right: in four columns the sixth has count_ 5, so
        // column 1 and row 1, and starts at (252, 182). The row is not bounded here, so callers
        // must keep to columns times rows; a further tile would fall below the image and not show.
        const QPoint origin(kGap + (count_ % columns_) * tile_.width(),
                            kGap + (count_ / columns_) * tile_.height());
        ++count_;
        QPainter p(&image_);
        p.setPen(kInk);
        QFont font = p.font();
        font.setPixelSize(12);
        p.setFont(font);
        const QRect box(origin, tile_ - QSize(kGap, kGap));
        p.fillRect(box, kPanel);
        p.setPen(kFrameLight);
        // A one-pixel outline from drawRect reaches one pixel past the rectangle's width and
        // height, hence the smaller rectangle.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(kInk);
        p.drawText(box.adjusted(8, 6, -8, 0), Qt::AlignLeft | Qt::AlignTop, caption);
        const QRect area(0, 0, box.width() - 16, box.height() - 34);
        p.translate(box.left() + 8, box.top() + 26);
        // Set after the translation, because the clip is read in the tile's own coordinates. A 240
        // x 170 tile leaves an area of 212 x 124.
        p.setClipRect(area);
        // Runs before Tile returns, so a lambda may capture locals and loop variables by
        // reference.
        draw(p, area);
    }

    bool Save(const QString& name) const { return image_.save(ScreensFolder() + "/" + name); }

private:
    static constexpr int kGap = 12;
    QImage image_;
    QSize tile_;
    int columns_;
    int count_ = 0;
};

} // namespace

TEST(Screens, DrawingRoutines) {
    StartupGraphicsStock();
    StartupGraphicsFilters();
    // Against the 3:2 target, wide (8:5) is limited by its width and tall (3:5) by its height,
    // while small fits without scaling.
    const auto wide = ImageOf(Landscape(320, 200));
    const auto tall = ImageOf(Landscape(120, 200));
    const auto small = ImageOf(Landscape(60, 40));
    const QByteArray icon = SkinPictureResource(QStringLiteral("MAINICON"));
    const QRect target(37, 15, 150, 100);
    auto outline = [&](QPainter& p) {
        p.setPen(QPen(kFrameDark, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The line runs one pixel outside target on all four sides and hides none of the picture;
        // a brush left on would paint over it.
        p.drawRect(target.adjusted(-1, -1, 0, 0));
    };

    Sheet sheet(4, 3, QSize(240, 170));
    sheet.Tile("Best fit, resampled", [&](QPainter& p, const QRect&) {
        p.setBrush(kPaper);
        DrawImageObjectBestFit(p, target, wide.get(), LanczosKernel3());
        outline(p);
    });
    sheet.Tile("Best fit, tall picture", [&](QPainter& p, const QRect&) {
        p.setBrush(kPaper);
        DrawImageObjectBestFit(p, target, tall.get(), LanczosKernel3());
        outline(p);
    });
    sheet.Tile("Best fit, never enlarged", [&](QPainter& p, const QRect&) {
        p.setBrush(kPaper);
        DrawImageObjectBestFit(p, target, small.get(), nullptr);
        outline(p);
    });
    sheet.Tile("Stretched (no kernel)", [&](QPainter& p, const QRect&) {
        // Filling target takes 120 x 200 to 1.25 times its width and half its height, so the sun
        // of radius 24 should come out with radii of 30 and 12.
        DrawImageObjectStretched(p, target, tall.get(), nullptr);
        outline(p);
    });
    sheet.Tile("Fill, clipped by the caller", [&](QPainter& p, const QRect&) {
        // The outline lies just outside target, so this clip has to be undone before it is drawn.
        p.save();
        p.setClipRect(target);
        p.setBrush(kPaper);
        DrawImageObjectFill(p, target, tall.get(), LanczosKernel3());
        p.restore();
        outline(p);
    });
    sheet.Tile("Fill, reaching beyond", [&](QPainter& p, const QRect&) {
        p.setBrush(kPaper);
        // At the target's width of 150 the picture is 250 high against 60; the clip set by Tile is
        // what bounds it here.
        DrawImageObjectFill(p, QRect(37, 35, 150, 60), tall.get(), nullptr);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(36, 34, 151, 61));
    });
    sheet.Tile("Framed", [&](QPainter& p, const QRect&) {
        p.setBrush(kPaper);
        DrawImageObjectFramed(p, target, wide.get(), kFrameLight, kFrameDark, LanczosKernel3());
    });
    sheet.Tile("Framed thumbnails (72 x 72)", [&](QPainter& p, const QRect&) {
        int x = 0;
        for (const TXImageObject* image : {wide.get(), tall.get(), small.get()}) {
            QImage thumbnail;
            RenderImageObjectFramed(thumbnail, 72, 72, image, kFrameLight, kFrameDark,
                                    LanczosKernel3(), kPanel);
            p.drawImage(x, 30, thumbnail);
            x += 76;
        }
    });
    sheet.Tile("Icon stream at 16, 24, 32, 48", [&](QPainter& p, const QRect&) {
        int x = 10;
        for (int side : {16, 24, 32, 48}) {
            // The icons stand on one base line at y = 80, with their left edges at 10, 42, 82 and
            // 130.
            DrawIconStream(p, QRect(x, 80 - side, side, side), icon);
            x += side + 16;
        }
    });
    sheet.Tile("Double lines and bevels", [&](QPainter& p, const QRect& area) {
        p.fillRect(area, kPaper);
        DrawDoubleLine(p, QPoint(10, 20), QPoint(190, 20), kFrameDark, Qt::white);
        DrawDoubleLine(p, QPoint(10, 40), QPoint(190, 40), kInk, kInk);
        DrawBevelRect(p, QRect(10, 60, 80, 50), Qt::white, kFrameDark);
        // The same bevel with its colours exchanged, to compare raised and sunken edges.
        DrawBevelRect(p, QRect(110, 60, 80, 50), kFrameDark, Qt::white);
    });
    sheet.Tile("Transparency over a colour", [&](QPainter& p, const QRect&) {
        p.fillRect(QRect(0, 0, 200, 130), QColor(0xCF, 0x3E, 0x35));
        // White at alpha 140 over this red blends to about (233, 168, 164); both squares should
        // show that colour, scaled or not.
        const QImage glass = fixtures::Solid(80, 80, QColor(255, 255, 255, 140));
        DrawGraphicResampled(p, QRect(20, 25, 60, 60), glass, LanczosKernel3());
        DrawGraphicResampled(p, QRect(110, 25, 80, 80), glass, nullptr);
    });
    sheet.Tile("Resampled and stretched", [&](QPainter& p, const QRect&) {
        const QImage photo = Landscape(320, 200);
        // 90 x 56 nearly keeps the proportions of 320 x 200, so what differs between the two
        // pictures is the kernel.
        DrawGraphicResampled(p, QRect(5, 30, 90, 56), photo, LanczosKernel3());
        DrawGraphicResampled(p, QRect(105, 30, 90, 56), photo, nullptr);
    });
    ASSERT_TRUE(sheet.Save("drawing_routines.png"));
    ShutdownGraphicsFilters();
    ShutdownGraphicsStock();
}

TEST(Screens, StandardImageSets) {
    // The image sets are fetched after these steps, and the same list goes to RunShutdownSteps
    // once the sheet is saved.
    XCore::RunStartupSteps(SkinStartupSteps());
    const struct {
        const char* caption;
        TXImageCollection* set;
    } sets[] = {{"Information", SkinInfoImages()},
                {"Question", SkinQuestionImages()},
                {"Error", SkinErrorImages()},
                {"Warning", SkinWarningImages()}};
    Sheet sheet(2, 3, QSize(440, 130));
    for (const auto& entry : sets)
        sheet.Tile(entry.caption, [&](QPainter& p, const QRect& area) {
            // Subtracting the half, rather than using it twice, leaves no bare column when the
            // width is odd.
            p.fillRect(QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()),
                       kDarkPanel);
            // The same row is drawn on the light and on the dark half, so that edges and
            // transparency can be judged on both.
            for (int half = 0; half < 2; ++half) {
                int x = half * (area.width() / 2) + 6;
                for (int size : kSkinSetSizes) {
                    const TXImageItem* item = entry.set->FindByName(QString::number(size));
                    DrawImageObject(p, x, 78 - size, item ? item->Data() : nullptr);
                    // Advances for a missing size too, so the others keep their places.
                    x += size + 6;
                }
            }
        });
    sheet.Tile("Program icons 16, 32 and 48", [&](QPainter& p, const QRect& area) {
        p.fillRect(QRect(area.width() / 2, 0, area.width() - area.width() / 2, area.height()),
                   kDarkPanel);
        for (int half = 0; half < 2; ++half) {
            int x = half * (area.width() / 2) + 10;
            for (const char* name : {"Application16", "Application", "Application48"}) {
                const TXImageItem* item = SkinAppImages()->FindByName(name);
                // Inside a lambda this leaves the lambda alone: the test is marked as failed, but
                // the remaining tile and the save still run.
                ASSERT_NE(item, nullptr);
                DrawImageObject(p, x, 78 - item->Data()->Height(), item->Data());
                x += item->Data()->Width() + 14;
            }
        }
    });
    sheet.Tile("Program icon, its largest entry scaled down", [&](QPainter& p, const QRect& area) {
        const TXImageItem* item = SkinAppImages()->FindByName("Application");
        const QImage largest = ReadBestIconEntry(item->Data()->Data(), QSize(256, 256));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // As large as the tile holds with a small margin all round.
        const int side = qMin(96, area.height() - 8);
        p.drawImage(QRect((area.width() - side) / 2, (area.height() - side) / 2, side, side),
                    largest);
    });
    ASSERT_TRUE(sheet.Save("skin_image_sets.png"));
    XCore::RunShutdownSteps(SkinStartupSteps());
}

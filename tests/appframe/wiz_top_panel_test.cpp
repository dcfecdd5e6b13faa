// The wizard header: its background from the two pictures, its progress bar after a resize
// and how it looks.
#include "appframe/controls/align_layout.h"
#include "appframe/controls/labels.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace XLoom;
using XMedia::TXImageObject;

// Makes a solid picture 60 pixels high. With a width of 0 or less nothing is loaded, so the caller
// holds a picture object without an image, which is not the same case as having no picture at all.
host::Owned<TXImageObject> Picture(int width, QColor color) {
    host::Owned<TXImageObject> picture(host::Construct<TXImageObject>());
    if (width > 0) {
        QImage image(width, 60, QImage::Format_ARGB32);
        image.fill(color);
        picture->LoadFromPngImage(image);
    }
    return picture;
}

// One strip to paint: its width, the widths of the two pictures and the colours expected at three
// points. A picture width of 0 stands for an object without an image, -1 for a null pointer.
struct HeaderRow {
    const char* name;
    int width;
    int tileWidth; // -1: no tile picture
    int topWidth;  // -1: no top picture
    // Colour expected at x = 1, at the middle and at the right edge: r(ed top), b(lue
    // tile), g(rey panel), '-' for no background at all.
    const char* colours;
};

class HeaderBackground : public ui_testing::UiTest,
                         public ::testing::WithParamInterface<HeaderRow> {};

// Pins how the two pictures share the strip. In a strip of 400 with a top picture of 300 the
// picture covers x = 100 to 399, so x = 1 shows the tile and x = 200 and 398 show the top picture:
// "brr".
TEST_P(HeaderBackground, PicturesCoverTheStripFromTheRight) {
    const HeaderRow& row = GetParam();
    auto tile = Picture(row.tileWidth, Qt::blue);
    auto top = Picture(row.topWidth, Qt::red);
    // Picture returns an object even for -1, so the width decides here whether the builder sees a
    // null pointer. The row with tile width 0 does pass its empty tile, and must come out as if
    // there were none: "grr".
    const QImage background =
        BuildWizardHeaderBackground(QSize(row.width, 60), row.tileWidth >= 0 ? tile.get() : nullptr,
                                    row.topWidth >= 0 ? top.get() : nullptr, Qt::gray, 96);
    std::string seen;
    // One pixel inside each edge and the middle, all on row 30, half way down the strip.
    for (int x : {1, row.width / 2, row.width - 2}) {
        // With neither picture the builder returns a null image, which has no pixels to read; the
        // three dashes record that.
        if (background.isNull()) {
            seen += '-';
            continue;
        }
        const QColor c = background.pixelColor(x, 30);
        // The thresholds leave room around the fill colours. Qt::gray is (160, 160, 164), so red
        // and blue differ by 4 and pass the test for 10. A '?' matches no row, so an unexpected
        // colour fails the comparison.
        seen += c.red() > 200 && c.blue() < 60                       ? 'r'
                : c.blue() > 200 && c.red() < 60                     ? 'b'
                : std::abs(c.red() - c.blue()) < 10 && c.red() > 100 ? 'g'
                                                                     : '?';
    }
    EXPECT_EQ(seen, row.colours);
}

INSTANTIATE_TEST_SUITE_P(Rows, HeaderBackground,
                         ::testing::Values(HeaderRow{"TopWiderThanStrip", 100, 50, 300, "rrr"},
                                           HeaderRow{"TopThenTiles", 400, 50, 300, "brr"},
                                           HeaderRow{"TileOnlyCutAtTheLeft", 120, 50, -1, "bbb"},
                                           HeaderRow{"TopOnlyOnPanelColour", 400, -1, 300, "grr"},
                                           HeaderRow{"NoPictures", 400, -1, -1, "---"},
                                           HeaderRow{"EmptyTileEnds", 400, 0, 300, "grr"}),
                         [](const auto& info) { return std::string(info.param.name); });

using HeaderPanel = ui_testing::UiTest;

// Checks the bar's place in a new panel, then that its width follows a resize while its left edge
// and the margin of 8 at the right stay the same.
TEST_F(HeaderPanel, ProgressFollowsTheWidth) {
    TXWizTopPanel panel;
    // A new panel is 480 wide: the bar starts at x = 220 and leaves 8 pixels at the right, which
    // makes it 252 wide.
    EXPECT_EQ(panel.SubProgress()->geometry(), QRect(220, 21, 480 - 220 - 8, 17));
    EXPECT_FALSE(panel.ShowProgress());
    panel.show(); // the header stands in a shown window; Qt holds back a hidden one's resize
    panel.resize(700, 60);
    EXPECT_EQ(panel.SubProgress()->width(), 700 - 220 - 8);
    // The position is kept and read back even though the bar has not been switched on.
    panel.SetProgress(400);
    EXPECT_EQ(panel.Progress(), 400);
}

TEST_F(HeaderPanel, StandsAcrossTheTopOfItsWindow) {
    QWidget window;
    // The layout and the header are created with the window as parent and are not deleted here.
    // The layout is put on the window before the header, then found again through AlignLayoutOf.
    new TXAlignLayout(&window);
    window.resize(700, 400);
    auto* header = new TXWizTopPanel(&window);
    window.show();
    // Realigning directly puts the header in place before the check, without waiting for events.
    // The header then has the window's width of 700 and its bar the matching 472.
    AlignLayoutOf(&window)->Realign();
    EXPECT_EQ(header->geometry(), QRect(0, 0, 700, 60));
    EXPECT_EQ(header->SubProgress()->width(), 700 - 220 - 8);
}

// Saves a picture of the header in three states. Only the picture's size and the caption's colour
// are checked by the code; the rest is there to be looked at.
TEST_F(HeaderPanel, Renders) {
    auto tile = Picture(0, Qt::blue);
    // Blue rises from 140 to 189 across the tile and starts again at the next one, so the seams
    // between tiles can be seen in the saved picture, which a flat colour would hide.
    QImage tileImage(50, 60, QImage::Format_ARGB32);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 60; ++y)
            tileImage.setPixelColor(x, y, QColor(30, 70 + y, 140 + x));
    tile->LoadFromPngImage(tileImage);
    // Here red runs from 30 to 129 from left to right and green from 100 to 159 downwards, so a
    // shifted or stretched top picture would look different.
    QImage topImage(300, 60, QImage::Format_ARGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 60; ++y)
            topImage.setPixelColor(x, y, QColor(30 + x / 3, 100 + y, 190));
    auto top = Picture(0, Qt::red);
    top->LoadFromPngImage(topImage);

    struct Shot {
        const char* name;
        bool tile, top, progress;
    };
    for (const Shot& shot : {Shot{"wizard_header", true, true, false},
                             Shot{"wizard_header_progress", true, true, true},
                             Shot{"wizard_header_plain", false, false, false}}) {
        // Each shot gets a new panel, so no caption colour or picture carries over from the one
        // before. The pictures are owned outside the loop and outlive every panel that points to
        // them.
        TXWizTopPanel panel;
        panel.TilePicture = shot.tile ? tile.get() : nullptr;
        panel.TopPicture = shot.top ? top.get() : nullptr;
        panel.SetPageCaption(shot.progress ? "Scanning..." : "Select the memory card");
        panel.SetShowProgress(shot.progress);
        // The position is set in all three shots, but only the second one switches the bar on.
        panel.SetProgress(350);
        panel.resize(640, 60);
        const QImage picture = ui_testing::RenderPicture(&panel);
        ui_testing::SaveScreen(picture, shot.name);
        EXPECT_EQ(picture.size(), QSize(640, 60));
        // Without pictures the caption is not white on the light panel colour.
        EXPECT_EQ(panel.SubLabel()->FontColor() == QColor(Qt::white), shot.tile || shot.top)
            << shot.name;
    }
}

} // namespace

// A caption longer than the room before the bar pushes the bar to its right.
TEST_F(HeaderPanel, ALongCaptionKeepsTheBarClearOfIt) {
    TXWizTopPanel panel;
    panel.show();
    panel.resize(640, 60);
    panel.SetShowProgress(true);
    panel.SetPageCaption(QStringLiteral("Short"));
    // A short caption leaves the bar at its usual left edge of 220.
    EXPECT_EQ(panel.SubProgress()->x(), 220);
    panel.SetPageCaption(QStringLiteral("Reading, please wait..."));
    EXPECT_GT(panel.SubProgress()->x(), panel.SubLabel()->geometry().right());
    // QRect::right() is the last pixel inside, so 631 leaves the 8 pixels from 632 to 639 free.
    // The long caption moves only the bar's left edge: the bar gets narrower and does not slide
    // out of the panel.
    EXPECT_EQ(panel.SubProgress()->geometry().right(), 640 - 8 - 1);
}

namespace {

// The caption's width at full size, the room there is for it, and the pixel size expected for a
// full size of 21 and a least size of 14.
struct CaptionSizeRow {
    const char* name;
    int fullWidth, room, size;
};

// GoogleTest calls this to describe a parameter, so a failure shows the row's name and not its raw
// bytes.
void PrintTo(const CaptionSizeRow& row, std::ostream* os) {
    *os << row.name;
}

class CaptionSize : public ::testing::TestWithParam<CaptionSizeRow> {};

// A caption that fits, even exactly, keeps 21. One of 540 in a room of 458 gets 21 * 458 / 540 =
// 17.8, cut to 17. One of 900 in 300 would get 7 and is held at 14, and a negative room gives 14
// as well.
TEST_P(CaptionSize, ShrinksOnlyWhatDoesNotFit) {
    const CaptionSizeRow& row = GetParam();
    EXPECT_EQ(FittedCaptionSize(row.fullWidth, row.room, 21, 14), row.size);
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionSize,
                         ::testing::Values(CaptionSizeRow{"fits", 300, 458, 21},
                                           CaptionSizeRow{"justFits", 458, 458, 21},
                                           CaptionSizeRow{"inProportion", 540, 458, 17},
                                           CaptionSizeRow{"neverBelowTheLeast", 900, 300, 14},
                                           CaptionSizeRow{"noRoomAtAll", 540, -20, 14},
                                           CaptionSizeRow{"empty", 0, 100, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// In a window of the least width the found files' caption ends before the pictures at the
// right; once the window is wide enough it takes its full size again.
TEST_F(HeaderPanel, ALongCaptionStaysClearOfThePictures) {
    auto top = Picture(0, Qt::red);
    QImage topImage(473, 60, QImage::Format_ARGB32);
    topImage.fill(Qt::darkRed);
    top->LoadFromPngImage(topImage);
    TXWizTopPanel panel;
    panel.TopPicture = top.get();
    panel.show();
    panel.resize(624, 60);
    panel.SetPageCaption(QStringLiteral("Scan complete: check the files you want back"));
    // 473 / 3 is 157, so the caption has to end before x = 467. It may lie over the left part of
    // the top picture; only the picture's right third is kept clear.
    EXPECT_LT(panel.SubLabel()->geometry().right(), 624 - 473 / 3);
    EXPECT_LT(panel.SubLabel()->font().pixelSize(), 21);
    // The resize alone has to bring back the full size, as the caption is not set again. That
    // needs the size to be worked out from 21 each time, not from the size it was last shrunk to.
    panel.resize(1200, 60);
    EXPECT_EQ(panel.SubLabel()->font().pixelSize(), 21);
}

// The file-type icons: both collections always hold 76 entries in line with the extension
// list, each extension's label over its group's generic picture, the group's generic picture
// where the label is missing or damaged, blanks on the list colour; and the icon of a file
// found by its extension without regard to case; small icons for a screen that scales the
// list fitted from the pictures drawn for twice the pixels. The sheet of every icon of the
// program's skin, in both skins, goes to build/screens/type_icons.png.
#include "appframe/images/icon_writer.h"
#include "appframe/images/image_drawing.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/view/qv_vcl_view_gear.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace XQV;
using XMedia::TXImageCollection;

namespace {

const QColor kSimage(0xC0, 0x20, 0x20), kSvideo(0x20, 0xA0, 0x20), kSaudio(0x20, 0x20, 0xC0);
const QColor kImage(0xE0, 0x80, 0x10), kVideo(0x60, 0x20, 0x90), kAudio(0x10, 0x90, 0x90);
const QColor kLabel(0xF0, 0xE0, 0x10);

QImage Solid(QSize size, const QColor& colour) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Transparent but for a block of the label colour at the bottom right.
QImage Label(QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(QRect(size.width() - 6, size.height() - 6, 4, 4), kLabel);
    return picture;
}

void AddPng(TXImageCollection* images, const QString& name, const QImage& picture) {
    XMedia::TXImageItem* item = images->AddItem();
    item->SetDisplayName(name);
    ASSERT_TRUE(item->Data()->LoadFromPngImage(picture));
}

// A picture item whose PNG file is cut off after its first 40 bytes.
void AddDamagedPng(TXImageCollection* images, const QString& name, QSize size) {
    XMedia::TXImageItem* item = images->AddItem();
    item->SetDisplayName(name);
    ASSERT_TRUE(item->Data()->LoadFromPngImage(Label(size)));
    const QByteArray cut = item->Data()->Data().left(40);
    item->Data()->DataStream()->SetSize(0);
    item->Data()->DataStream()->Write(cut.constData(), cut.size());
}

// A skin of plain colours: the generic pictures solid, labels for ".jpg", ".avi" and ".mp3"
// only, and ".png" damaged.
class FixtureSkin {
public:
    FixtureSkin() : skin_(host::Construct<TXCustomQVSkinData>()) {
        TXImageCollection* images = skin_->GetImages();
        AddPng(images, QStringLiteral("simage"), Solid({22, 16}, kSimage));
        AddPng(images, QStringLiteral("svideo"), Solid({22, 16}, kSvideo));
        AddPng(images, QStringLiteral("saudio"), Solid({22, 16}, kSaudio));
        AddPng(images, QStringLiteral("image"), Solid({72, 72}, kImage));
        AddPng(images, QStringLiteral("video"), Solid({72, 72}, kVideo));
        AddPng(images, QStringLiteral("audio"), Solid({72, 72}, kAudio));
        for (const auto& [box, size] : {std::pair{skin_->GetSmallExtImages(), QSize(22, 16)},
                                        std::pair{skin_->GetLargeExtImages(), QSize(72, 72)}}) {
            for (const char* arrow : {"ascend", "descend"}) {
                XMedia::TXImageItem* item = box->AddItem();
                item->SetDisplayName(QLatin1String(arrow));
                item->Data()->LoadFromData(
                    XMedia::TXImageObject::IconClass,
                    XMedia::WriteIconFile({Solid({22, 16}, QColor(0x40, 0x40, 0x40))}));
            }
            for (const char* ext : {".jpg", ".avi", ".mp3"})
                AddPng(box, QLatin1String(ext), Label(size));
            AddDamagedPng(box, QStringLiteral(".png"), size);
        }
    }
    TXCustomQVSkinData* Get() const { return skin_.get(); }

private:
    host::Owned<TXCustomQVSkinData> skin_;
};

class TypeIcons : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gear_.reset(host::Construct<TXQVVCLViewGear>(nullptr));
    }
    void TearDown() override {
        gear_.reset();
        UiTest::TearDown();
    }
    TXQVVCLViewGear* Gear() const { return gear_.get(); }
    QImage Small(int index) const { return Icon(Gear()->GetSmallTypeImages(), index); }
    QImage Large(int index) const { return Icon(Gear()->GetLargeTypeImages(), index); }
    int Index(const char* extension) const {
        return Gear()->TypeImageIndex(QLatin1String(extension));
    }

private:
    static QImage Icon(TXImageCollection* icons, int index) {
        return icons->Items(index)->Data()->ToImage().convertToFormat(QImage::Format_RGB32);
    }
    host::Owned<TXQVVCLViewGear> gear_;
};

bool AllOf(const QImage& picture, const QColor& colour) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).rgb() != colour.rgb())
                return false;
    return true;
}

} // namespace

TEST_F(TypeIcons, EveryExtensionHasItsEntryOverItsGroupsGenericPicture) {
    FixtureSkin skin;
    Gear()->Skin = skin.Get();
    Gear()->BuildSmallTypeImages(22, 16);
    Gear()->BuildLargeTypeImages(72, 72);
    ASSERT_EQ(Gear()->GetSmallTypeImages()->Count(), 76);
    ASSERT_EQ(Gear()->GetLargeTypeImages()->Count(), 76);
    ASSERT_EQ(Gear()->Extensions().size(), 76);

    // Entry 2 is the generic picture; a label shows over its group's picture.
    EXPECT_TRUE(AllOf(Small(2), kSimage));
    EXPECT_TRUE(AllOf(Large(2), kImage));
    const struct {
        const char* Extension;
        QColor Generic, LargeGeneric;
        bool Labelled;
    } cases[] = {
        {".jpg", kSimage, kImage, true},  {".cr2", kSimage, kImage, false},
        {".png", kSimage, kImage, false}, {".x3f", kSimage, kImage, false},
        {".avi", kSvideo, kVideo, true},  {".mov", kSvideo, kVideo, false},
        {".mp3", kSaudio, kAudio, true},  {".wav", kSaudio, kAudio, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extension);
        const int i = Index(c.Extension);
        const QImage small = Small(i), large = Large(i);
        EXPECT_EQ(small.pixelColor(2, 2), c.Generic);
        EXPECT_EQ(large.pixelColor(10, 10), c.LargeGeneric);
        EXPECT_EQ(small.pixelColor(17, 11), c.Labelled ? kLabel : c.Generic);
        EXPECT_EQ(large.pixelColor(67, 67), c.Labelled ? kLabel : c.LargeGeneric);
        if (!c.Labelled) {
            EXPECT_TRUE(AllOf(small, c.Generic) && AllOf(large, c.LargeGeneric));
        }
    }
    // The small list starts with the sort arrows as the skin has them; the large with blanks
    // on the list colour.
    EXPECT_EQ(Gear()->GetSmallTypeImages()->Items(0)->Data()->DataClass(),
              XMedia::TXImageObject::IconClass);
    EXPECT_EQ(Gear()->GetSmallTypeImages()->Items(1)->GetDisplayName(), QStringLiteral("descend"));
    for (int i : {0, 1})
        EXPECT_TRUE(AllOf(Large(i), TypeIconBackground()));
}

TEST_F(TypeIcons, GroundIsTheListColourOfTheSkinInUse) {
    for (const QString& name : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(XLoom::SelectSkin(name));
        const QColor list = XLoom::StyleRegistry().ActiveStyle()->Palette().color(QPalette::Base);
        EXPECT_EQ(TypeIconBackground(), list);
        // Without a skin every entry is still there, blank.
        Gear()->BuildSmallTypeImages(22, 16);
        Gear()->BuildLargeTypeImages(72, 72);
        ASSERT_EQ(Gear()->GetSmallTypeImages()->Count(), 76);
        ASSERT_EQ(Gear()->GetLargeTypeImages()->Count(), 76);
        for (int i : {0, 2, 40, 75}) {
            EXPECT_TRUE(AllOf(Small(i), list)) << i;
            EXPECT_TRUE(AllOf(Large(i), list)) << i;
        }
    }
}

TEST_F(TypeIcons, BuildingAgainStartsAfresh) {
    FixtureSkin skin;
    Gear()->Skin = skin.Get();
    Gear()->BuildSmallTypeImages(22, 16);
    Gear()->BuildSmallTypeImages(22, 16);
    EXPECT_EQ(Gear()->GetSmallTypeImages()->Count(), 76);
    // Any size asked for.
    Gear()->BuildLargeTypeImages(48, 48);
    EXPECT_EQ(Large(2).size(), QSize(48, 48));
    EXPECT_EQ(Large(2).pixelColor(24, 24), kImage);
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           12;
}

// Small icons for a screen that scales the list by 1.5 are drawn in its pixels: from the
// pictures the skin has for twice the pixels, fitted; from the small pictures, fitted, when
// it has none.
TEST_F(TypeIcons, SmallIconsLargerThanTheirPicturesFitThePicturesForTwiceThePixels) {
    const QColor kSimage2x(0xD0, 0x60, 0x60);
    for (bool doubled : {true, false}) {
        SCOPED_TRACE(doubled);
        FixtureSkin skin;
        if (doubled) {
            AddPng(skin.Get()->GetImages(), QStringLiteral("simage@2x"),
                   Solid({44, 32}, kSimage2x));
            AddPng(skin.Get()->GetSmallExtImages(), QStringLiteral(".jpg@2x"), Label({44, 32}));
        }
        Gear()->Skin = skin.Get();
        Gear()->BuildSmallTypeImages(33, 24);
        const QColor generic = doubled ? kSimage2x : kSimage;
        const QImage jpg = Small(Index(".jpg")), cr2 = Small(Index(".cr2"));
        EXPECT_EQ(jpg.size(), QSize(33, 24));
        EXPECT_TRUE(Near(jpg.pixelColor(4, 4), generic));
        EXPECT_TRUE(Near(cr2.pixelColor(4, 4), generic));
        EXPECT_TRUE(Near(cr2.pixelColor(29, 20), generic));
        // The label's block, fitted from twice its size or from its own (the kernel
        // sharpens its colour a little).
        const QColor label = doubled ? jpg.pixelColor(30, 21) : jpg.pixelColor(28, 19);
        EXPECT_TRUE(label.red() > 0xC0 && label.green() > 0xC0 && label.blue() < 0x40);
    }
}

TEST_F(TypeIcons, FileFindsItsIconByExtension) {
    const struct {
        const char* Extension;
        int Index;
    } cases[] = {
        {".jpg", 3},  {".JPG", 3},  {".Jpg", 3},  {"", 0},      {".xyz", 2},  {"jpg", 2},
        {".avi", 49}, {".AVI", 49}, {".mp3", 66}, {".WAV", 75}, {".x3f", 48}, {".MOV", 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Index(c.Extension), c.Index) << c.Extension;
    EXPECT_EQ(Gear()->Extensions()[Index(".MOV")], QStringLiteral(".mov"));
}

// The sheet

namespace {

// Every icon of both collections on the list colour: the large ones with their extension
// below, the small ones as the rows of a list show them, and once more as they are
// stretched at 120 pixels per inch.
QImage TypeIconSheet(TXQVVCLViewGear* gear, const QString& title) {
    constexpr int columns = 13, cell = 86, margin = 16, smallColumns = 8, smallCell = 140;
    const QStringList& extensions = gear->Extensions();
    const auto caption = [&extensions](int i) {
        return i < 3 ? QString::number(i) : extensions[i];
    };
    const int largeRows = (76 + columns - 1) / columns;
    const int smallRows = (76 + smallColumns - 1) / smallColumns;
    const int width = margin * 2 + columns * cell;
    const int height =
        margin + 24 + largeRows * (cell + 4) + 2 * 24 + smallRows * (22 + 26) + margin;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(TypeIconBackground());
    QPainter p(&sheet);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(margin, margin / 2, width, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
    int top = margin + 24;
    for (int i = 0; i < 76; ++i) {
        const QPoint at(margin + (i % columns) * cell, top + (i / columns) * (cell + 4));
        XMedia::DrawImageObject(p, at.x() + (cell - 72) / 2, at.y(),
                                gear->GetLargeTypeImages()->Items(i)->Data());
        p.drawText(QRect(at.x(), at.y() + 72, cell, 16), Qt::AlignCenter, caption(i));
    }
    top += largeRows * (cell + 4);
    for (int scale : {100, 125}) {
        p.drawText(QRect(margin, top, width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   scale == 100 ? QStringLiteral("22 x 16") : QStringLiteral("at 120 ppi"));
        top += 24;
        const QSize size(22 * scale / 100, 16 * scale / 100);
        const int row = size.height() + 6;
        for (int i = 0; i < 76; ++i) {
            const QPoint at(margin + (i % smallColumns) * smallCell,
                            top + (i / smallColumns) * row);
            XMedia::DrawImageObjectStretched(p, QRect(at, size),
                                             gear->GetSmallTypeImages()->Items(i)->Data(), nullptr);
            p.drawText(QRect(at.x() + size.width() + 4, at.y(), smallCell, size.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, caption(i));
        }
        top += smallRows * row;
    }
    return sheet;
}

} // namespace

TEST_F(TypeIcons, SheetOfTheProgramsIconsInBothSkins) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    Gear()->Skin = skin.get();
    QList<QImage> sheets;
    for (const QString& name : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        ASSERT_TRUE(XLoom::SelectSkin(name));
        Gear()->BuildSmallTypeImages(22, 16);
        Gear()->BuildLargeTypeImages(72, 72);
        ASSERT_EQ(Gear()->GetSmallTypeImages()->Count(), 76);
        // Every extension's icon differs from the generic picture: its label is drawn.
        for (int i = 3; i < 76; ++i)
            EXPECT_TRUE(Large(i) != Large(2)) << Gear()->Extensions()[i].toStdString();
        sheets.append(TypeIconSheet(Gear(), name));
    }
    QImage sheet(sheets[0].width(), sheets[0].height() + sheets[1].height(), QImage::Format_RGB32);
    QPainter p(&sheet);
    p.drawImage(0, 0, sheets[0]);
    p.drawImage(0, sheets[0].height(), sheets[1]);
    p.end();
    EXPECT_FALSE(ui_testing::SaveScreen(sheet, QStringLiteral("type_icons")).isEmpty());
}

// Image objects: stored pictures accepted only by the graphic class they name, loaded from
// files, objects and graphics, and converted back into pictures and image lists.
#include "appframe/images/converters.h"
#include "appframe/images/image_object.h"
#include "appframe/images/jpeg_image.h"
#include "jpeg_fixtures.h"
#include "picture_fixtures.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XMedia;
using fixtures::Encode;
using fixtures::Solid;
using host::Owned;

namespace {

Owned<TXImageObject> MakeImage() {
    return Owned<TXImageObject>(host::Construct<TXImageObject>());
}

// The right half is partly transparent, which is why the load table expects this picture to count
// as transparent.
const QByteArray kPng = Encode(fixtures::Halves(40, 30, Qt::red, QColor(0, 0, 255, 128)), "png");
// Converted to a format without an alpha channel before encoding, so the bitmap is expected to
// count as opaque.
const QByteArray kBmp =
    Encode(Solid(33, 17, Qt::green).convertToFormat(QImage::Format_RGB32), "bmp");
const QByteArray kJpeg = fixtures::WriteJpeg({64, 48});
// Three entries with sides 16, 32 and 48, each in its own colour, so a test can tell from a pixel
// which entry was drawn.
const QByteArray kIcon =
    fixtures::WriteIcon({{16, 32, Qt::red}, {32, 32, Qt::green}, {48, 0, Qt::blue}});

// The width, height and transparency are the values expected after loading. The class name and the
// data are what goes in.
struct LoadCase {
    const char* name;
    QString className;
    QByteArray data;
    int width, height;
    bool transparent;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageLoad : public ::testing::TestWithParam<LoadCase> {};

} // namespace

TEST_P(ImageLoad, KeepsClassSizeAndBytes) {
    const LoadCase& c = GetParam();
    auto image = MakeImage();
    ASSERT_TRUE(image->LoadFromData(c.className, c.data));
    EXPECT_EQ(image->DataClass(), c.className);
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
    // The object keeps the encoded bytes as they were given. Size on the next line is the number
    // of those bytes and has nothing to do with the picture's width and height.
    EXPECT_EQ(image->Data(), c.data);
    EXPECT_EQ(image->Size(), c.data.size());
    EXPECT_EQ(IsTransparentImage(image.get()), c.transparent);
    EXPECT_EQ(IsIconImage(image.get()), c.className == "TIcon");
    // Decoding must give the same size that the object reports without decoding. For the icon,
    // both have to choose the same entry.
    EXPECT_EQ(image->ToImage().size(), QSize(c.width, c.height));
}

// The same JPEG bytes are loaded under two class names, and each name is kept as given. This
// differs from loading a JPEG graphic object, where the common name is stored.
INSTANTIATE_TEST_SUITE_P(Table, ImageLoad,
                         ::testing::Values(LoadCase{"Png", "TPngImage", kPng, 40, 30, true},
                                           LoadCase{"Bitmap", "TBitmap", kBmp, 33, 17, false},
                                           LoadCase{"Jpeg", "TJPEGImage", kJpeg, 64, 48, false},
                                           LoadCase{"ProgramJpegClass", "TXJPEGImage", kJpeg, 64,
                                                    48, false},
                                           // The entry for the system icon size, in its own size.
                                           LoadCase{"Icon", "TIcon", kIcon, 32, 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct RefusalCase {
    const char* name;
    QString className;
    QByteArray data;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageRefusal : public ::testing::TestWithParam<RefusalCase> {};

} // namespace

TEST_P(ImageRefusal, LeavesTheObjectEmpty) {
    const RefusalCase& c = GetParam();
    auto image = MakeImage();
    // Fills the object with a good picture first. The checks below then show that a refused load
    // clears the old picture, not merely that an untouched object is empty.
    ASSERT_TRUE(image->LoadFromData("TPngImage", kPng));
    EXPECT_FALSE(image->LoadFromData(c.className, c.data));
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_TRUE(image->DataClass().isEmpty());
    EXPECT_EQ(image->Width(), 0);
    EXPECT_TRUE(image->ToImage().isNull());
}

// The rows cover class names that are not accepted, sound data under the wrong class, and broken
// data. The last two declare 100000 by 100000 pixels, ten thousand million in all, or about 40 GB
// at four bytes per pixel, so they have to be refused before memory is reserved for the picture.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageRefusal,
    ::testing::Values(
        RefusalCase{"Metafile", "TMetafile", kPng}, RefusalCase{"UnknownClass", "TGIFImage", kPng},
        RefusalCase{"PngNamedBitmap", "TBitmap", kPng},
        RefusalCase{"BitmapNamedPng", "TPngImage", kBmp},
        RefusalCase{"PngNamedJpeg", "TJPEGImage", kPng},
        RefusalCase{"JpegNamedIcon", "TIcon", kJpeg},
        RefusalCase{"Empty", "TPngImage", QByteArray()},
        RefusalCase{"Garbage", "TPngImage", QByteArray(300, 'x')},
        RefusalCase{"TruncatedPng", "TPngImage", kPng.left(kPng.size() / 2)},
        RefusalCase{"TruncatedBitmap", "TBitmap", kBmp.left(60)},
        RefusalCase{"PngDeclaringHugeSize", "TPngImage", fixtures::PngDeclaring(100000, 100000)},
        RefusalCase{"BitmapDeclaringHugeSize", "TBitmap", fixtures::BmpDeclaring(100000, 100000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageObject, LoadsFromAStreamFromItsStart) {
    Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(kPng));
    // Leaves the stream ten bytes in. Loading from there would miss the PNG signature, so success
    // shows that the object goes back to the start by itself.
    stream->SetPosition(10);
    auto image = MakeImage();
    ASSERT_TRUE(image->LoadFromStream("TPngImage", stream.get()));
    EXPECT_EQ(image->Data(), kPng);
    // A null stream is refused with False and is a permitted argument.
    EXPECT_FALSE(image->LoadFromStream("TPngImage", nullptr));
}

TEST(ImageObject, LoadsAFileByItsExtension) {
    QTemporaryDir dir;
    // The extension selects the class and its case does not matter, as "b.BMP" shows. The content
    // must then fit that class: "f.png" holds a JPEG and is refused. "e.wmf" and "g" hold a sound
    // PNG and are refused because of their names.
    const struct {
        const char* file;
        QByteArray data;
        const char* dataClass; // nullptr: refused
    } rows[] = {
        {"a.png", kPng, "TPngImage"}, {"b.BMP", kBmp, "TBitmap"}, {"c.jpeg", kJpeg, "TJPEGImage"},
        {"d.ico", kIcon, "TIcon"},    {"e.wmf", kPng, nullptr},   {"f.png", kJpeg, nullptr},
        {"g", kPng, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = dir.filePath(row.file);
        ASSERT_TRUE(testing_support::WriteWholeFile(path, row.data));
        // A new object for each row, so the empty class name expected after a refusal cannot be
        // affected by the row before it.
        auto image = MakeImage();
        EXPECT_EQ(image->LoadFromFile(path), row.dataClass != nullptr);
        EXPECT_EQ(image->DataClass(), QString(row.dataClass ? row.dataClass : ""));
        TXPicture picture;
        // A picture follows the same rules for files as an image object, so both are checked
        // against the same row.
        EXPECT_EQ(picture.LoadFromFile(path), row.dataClass != nullptr);
        if (row.dataClass) {
            EXPECT_EQ(picture.Graphic()->StoredClassName(), row.dataClass);
        }
    }
    auto image = MakeImage();
    EXPECT_FALSE(image->LoadFromFile(dir.filePath("missing.png")));
}

TEST(ImageObject, LoadsFromObjectsItemsAndGraphics) {
    auto source = MakeImage();
    ASSERT_TRUE(source->LoadFromData("TBitmap", kBmp));

    auto image = MakeImage();
    ASSERT_TRUE(image->LoadFromObject(source.get()));
    // Loading from another image object takes over its class, bytes and size together, so the copy
    // is complete without decoding the picture.
    EXPECT_EQ(image->DataClass(), "TBitmap");
    EXPECT_EQ(image->Data(), kBmp);
    EXPECT_EQ(image->Width(), 33);

    // A JPEG of the program's own class is stored under the common JPEG class name.
    Owned<TXJPEGImage> jpeg(host::Construct<TXJPEGImage>());
    ASSERT_TRUE(jpeg->LoadFromData(kJpeg));
    ASSERT_TRUE(image->LoadFromObject(jpeg.get()));
    EXPECT_EQ(image->DataClass(), "TJPEGImage");
    EXPECT_EQ(image->Data(), kJpeg);
    EXPECT_EQ(image->Height(), 48);

    Owned<TXPngGraphic> png(host::Construct<TXPngGraphic>());
    ASSERT_TRUE(png->SetImage(Solid(5, 7, Qt::red)));
    // The graphic was made from a plain image and not from file bytes, so the object has to get
    // PNG data out of it. The pixel (4, 6) is the last one of the 5 by 7 picture.
    ASSERT_TRUE(image->LoadFromObject(png.get()));
    EXPECT_EQ(image->DataClass(), "TPngImage");
    EXPECT_EQ(image->ToImage().pixelColor(4, 6), QColor(Qt::red));

    // An empty graphic or an object that holds no picture gives False and an empty object.
    png->Clear();
    EXPECT_FALSE(image->LoadFromObject(png.get()));
    EXPECT_TRUE(image->IsEmpty());
    // Loads a good picture again before the next refusal, so that the emptiness checked afterwards
    // is caused by that refusal and not left over from the previous one.
    ASSERT_TRUE(image->LoadFromObject(source.get()));
    Owned<host::MemoryStream> notAPicture(host::Construct<host::MemoryStream>());
    EXPECT_FALSE(image->LoadFromObject(notAPicture.get()));
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_FALSE(image->LoadFromObject(nullptr));
}

TEST(ImageConverters, PictureTakesTheStoredClass) {
    auto image = MakeImage();
    ASSERT_TRUE(image->LoadFromData("TJPEGImage", kJpeg));
    TXPicture picture;
    // The converter is given the image object and Convert writes into the picture passed to it.
    // The graphic it creates follows the stored class name, here the program's own JPEG class.
    TXImageObjectToPictureConverter(image.get()).Convert(picture);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_TRUE(picture.Graphic()->InheritsFrom(TXJPEGImage::StaticClass()));
    EXPECT_EQ(picture.Image().size(), QSize(64, 48));

    // An empty image object leaves the picture as it was.
    auto empty = MakeImage();
    TXImageObjectToPictureConverter(empty.get()).Convert(picture);
    EXPECT_FALSE(picture.Empty());

    // Bytes the class cannot read leave the picture empty.
    image->SetDataClass("TIcon");
    TXImageObjectToPictureConverter(image.get()).Convert(picture);
    EXPECT_TRUE(picture.Empty());
}

TEST(ImageConverters, ImageListStretchesEachItemOverTheBackground) {
    TXImageCollection images;
    images.AddItem()->Data()->LoadFromData("TPngImage", Encode(Solid(10, 5, Qt::red), "png"));
    // An empty item still takes a place in the list, so positions in the image list match the
    // indexes in the collection.
    images.AddItem(); // empty: background only
    images.AddItem()->Data()->LoadFromData("TIcon", kIcon);
    host::ImageList list;
    TXImageCollectionToImageListConverter(&images, 20, 20, Qt::yellow).Convert(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Width(), 20);
    EXPECT_EQ(list.Image(0).size(), QSize(20, 20));
    // The 10 by 5 picture is stretched to 20 by 20 without keeping its proportions. If they were
    // kept, the far corner would show the yellow background.
    EXPECT_EQ(list.Image(0).pixelColor(19, 19), QColor(Qt::red));
    EXPECT_EQ(list.Image(1).pixelColor(10, 10), QColor(Qt::yellow));
    // The icon's 16-pixel entry stretched: red left half, background through the right.
    EXPECT_EQ(list.Image(2).pixelColor(2, 10), QColor(Qt::red));
    EXPECT_EQ(list.Image(2).pixelColor(18, 10), QColor(Qt::yellow));
    // An index past the last image answers a null image, so asking for it is allowed.
    EXPECT_TRUE(list.Image(3).isNull());
}

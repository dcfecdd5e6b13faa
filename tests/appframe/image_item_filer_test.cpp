// The image item group of the container filer: an image item's picture travels as the data
// entry "Data" of its header, not inside its text, and comes back into the picture; image
// collections, group objects and boxes come back with their pictures, names, classes and
// order; damaged containers are refused. The unit's start-up registers the image classes.
#include "appframe/images/image_containers.h"
#include "appframe/images/image_item_filer.h"
#include "core/base/class_factory.h"
#include "core/container/container_records.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "jpeg_fixtures.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

using namespace XMedia;
using host::Owned;

namespace {

// One picture for the table: the class name it is stored under, its encoded bytes, and the width
// and height that an image object must report after loading them.
struct Picture {
    const char* name;
    QString className;
    QByteArray data;
    int width, height;
};

// The list is built on first use and then shared. Tests rely on its order: index 0 is the PNG, 1
// the JPEG, 2 the bitmap and 3 the icon.
const QList<Picture>& Pictures() {
    static const QList<Picture> pictures{
        {"Png", TXImageObject::PngClass,
         fixtures::Encode(fixtures::Halves(40, 30, Qt::red, QColor(0, 0, 255, 128)), "png"), 40,
         30},
        {"Jpeg", TXImageObject::JpegClass, fixtures::WriteJpeg({64, 48}), 64, 48},
        {"Bitmap", TXImageObject::BitmapClass,
         fixtures::Encode(fixtures::Solid(33, 17, Qt::green).convertToFormat(QImage::Format_RGB32),
                          "bmp"),
         33, 17},
        // An icon's size is that of the entry fitting the system icon size (32).
        {"Icon", TXImageObject::IconClass,
         fixtures::WriteIcon({{16, 32, Qt::red}, {32, 32, Qt::green}, {48, 0, Qt::blue}}), 32, 32},
    };
    return pictures;
}

// At 4 by 3 the thumbnail has a different size from the table's pictures, so a thumbnail swapped
// with a main picture is noticed.
const QByteArray kThumb = fixtures::Encode(fixtures::Solid(4, 3, Qt::yellow), "png");

// Start-up registers the error codes and the filer classes before the image item filer. gtest runs
// the suite set-up again for each suite derived from this class, so these calls have to bear being
// repeated within one program run.
class ImageFilerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        StartupImageItemFiler();
    }
    static void TearDownTestSuite() { ShutdownImageItemFiler(); }

    // Writes the object through a filer made for this one call. If that fails, the thread's error
    // code is printed with the failure, which is usually the quickest way to the cause.
    static QByteArray Save(host::Object* obj) {
        Owned<TXRImagesFiler> filer(host::Construct<TXRImagesFiler>());
        filer->Bind(obj, 0, {});
        QByteArray bytes;
        EXPECT_TRUE(filer->SaveToRawString(bytes)) << XCore::GetThreadErrorCode();
        return bytes;
    }
    // Read mode 0: the bound collection is emptied first.
    static bool Load(host::Object* obj, const QByteArray& bytes) {
        // Reading uses a new filer, so nothing remembered from the save can help the load. What
        // comes back has to come from the bytes.
        Owned<TXRImagesFiler> filer(host::Construct<TXRImagesFiler>());
        filer->Bind(obj, 0, {});
        host::MemoryStream stream(bytes);
        // The result goes back to the caller unchecked, because the tests with damaged containers
        // expect it to be false.
        return filer->LoadFromStream(&stream);
    }
};

// Returns void so that ASSERT_TRUE can be used. A failed assertion leaves this function but not
// the test that called it.
void Fill(TXImageObject* image, const Picture& picture) {
    ASSERT_TRUE(image->LoadFromData(picture.className, picture.data)) << picture.name;
}

void ExpectSamePicture(const TXImageObject* expected, const TXImageObject* actual) {
    EXPECT_EQ(actual->DataClass(), expected->DataClass());
    EXPECT_EQ(actual->Width(), expected->Width());
    EXPECT_EQ(actual->Height(), expected->Height());
    // Comparing the encoded bytes shows that the picture was carried through unchanged and not
    // decoded and written again.
    EXPECT_EQ(actual->Data(), expected->Data());
}

// Classes, names and pictures in order, thumbnails and nested pictures included.
void ExpectSameImages(const host::Collection* expected, const host::Collection* actual) {
    // The counts must agree before the loop, since it takes the same index from both collections.
    ASSERT_EQ(actual->Count(), expected->Count());
    for (int i = 0; i < expected->Count(); ++i) {
        // The parameters are plain host collections, so the same function serves image collections
        // and group collections. The casts then find out which kind of item each one holds.
        auto* want = dynamic_cast<TXImageItem*>(expected->Items(i));
        auto* got = dynamic_cast<TXImageItem*>(actual->Items(i));
        ASSERT_TRUE(want && got);
        SCOPED_TRACE(want->DisplayName().toStdString());
        EXPECT_EQ(got->ClassName(), want->ClassName());
        EXPECT_EQ(got->DisplayName(), want->DisplayName());
        ExpectSamePicture(want->Data(), got->Data());
        if (auto* thumbs = dynamic_cast<TXThnImageItem*>(want))
            ExpectSamePicture(thumbs->Thn(), dynamic_cast<TXThnImageItem*>(got)->Thn());
        // A group item holds a collection of its own, so the comparison calls itself for that
        // collection and reaches the nested pictures in the same way.
        if (auto* group = dynamic_cast<TXImageGroupItem*>(want))
            ExpectSameImages(group->Images(), dynamic_cast<TXImageGroupItem*>(got)->Images());
    }
}

// Each picture of the table once, named after its row, thumbnails where the items have them.
void AddPictures(TXImageCollection* images) {
    for (const Picture& picture : Pictures()) {
        TXImageItem* item = images->AddItem();
        item->SetDisplayName(QString::fromLatin1(picture.name));
        Fill(item->Data(), picture);
        // The item class comes from the collection, so the cast asks whether this item has a
        // thumbnail. A plain item gets its main picture only.
        if (auto* thumbs = dynamic_cast<TXThnImageItem*>(item)) {
            ASSERT_TRUE(thumbs->Thn()->LoadFromData(TXImageObject::PngClass, kThumb));
        }
    }
}

class PictureRoundTrip : public ImageFilerTest, public ::testing::WithParamInterface<Picture> {};

} // namespace

TEST_P(PictureRoundTrip, ItemComesBackWithItsPictureAndThumbnail) {
    const Picture& picture = GetParam();
    Owned<TXThnImageItem> item(host::Construct<TXThnImageItem>());
    item->SetDisplayName(QStringLiteral("logo"));
    Fill(item->Data(), picture);
    ASSERT_TRUE(item->Thn()->LoadFromData(TXImageObject::PngClass, kThumb));
    const QByteArray bytes = Save(item.get());
    // Asked after the save: writing the item must not leave its picture marked as one that is not
    // stored.
    EXPECT_TRUE(item->Data()->Stored());

    Owned<TXThnImageItem> back(host::Construct<TXThnImageItem>());
    // Puts five stray bytes into the target's picture first. If loading added to the stream
    // without clearing it, the data would begin with "stale" and the byte comparison below would
    // fail.
    back->Data()->DataStream()->WriteBuffer("stale", 5);
    ASSERT_TRUE(Load(back.get(), bytes)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(back->DisplayName(), QStringLiteral("logo"));
    ExpectSamePicture(item->Data(), back.get()->Data());
    // The size is also checked against the table, because comparing the two items with each other
    // would still pass if both reported the same wrong size.
    EXPECT_EQ(back->Data()->Width(), picture.width);
    EXPECT_EQ(back->Data()->Height(), picture.height);
    ExpectSamePicture(item->Thn(), back->Thn());
    // Equal bytes alone do not show that the loaded object is usable, so the picture is decoded
    // once as well.
    EXPECT_FALSE(back->Data()->ToImage().isNull());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PictureRoundTrip, ::testing::ValuesIn(Pictures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageFilerTest, PictureTravelsAsTheDataEntryOfTheObjectHeader) {
    // The reader looks classes up by name, so the item classes must have been registered by the
    // start-up before a container can be read.
    EXPECT_NE(XCore::FindClassSafe(QStringLiteral("TXThnImageItem")), nullptr);
    const QByteArray& png = Pictures().first().data;
    Owned<TXImageItem> item(host::Construct<TXImageItem>());
    item->SetDisplayName(QStringLiteral("logo"));
    ASSERT_TRUE(item->Data()->LoadFromData(TXImageObject::PngClass, png));
    const QByteArray bytes = Save(item.get());

    // Opens the saved bytes with the container reader itself and not with the filer, to see how
    // they are laid out instead of how they load.
    host::MemoryStream stream(bytes);
    Owned<XCore::TXQStream> container(host::Construct<XCore::TXQStream>());
    ASSERT_TRUE(container->Open(XCore::xqoRead, &stream, 0, nullptr, false));
    host::MemoryStream text, data;
    // Both reads ask for the name "Data" but reach different parts: this one gets the object's
    // text, and the one after it gets the picture bytes exactly as they were loaded.
    ASSERT_TRUE(
        container->ReadStreamItemByIndex(QStringLiteral("Data"), 0, 0, &text, nullptr, false));
    ASSERT_TRUE(
        container->ReadStreamItemChecked(QStringLiteral("Data"), -2, 0, 2, &data, nullptr, false));
    EXPECT_EQ(data.Data(), png);
    EXPECT_TRUE(text.Data().contains("logo"));
    // Looks for the first 16 picture bytes as 32 upper-case hex digits, the form they would have
    // if the picture had been written into the text as a binary property.
    EXPECT_FALSE(text.Data().contains(png.left(16).toHex().toUpper()));
}

TEST_F(ImageFilerTest, CollectionKeepsClassesNamesOrderAndThumbnails) {
    TXImageCollection images(nullptr, TXThnImageItem::StaticClass());
    AddPictures(&images);
    // Moves the PNG from the front to the end, which gives Jpeg, Bitmap, Icon, Png. The saved
    // order then differs from the order in which the items were made, so the test can tell the two
    // apart.
    images.Items(0)->SetIndex(3);
    const QByteArray bytes = Save(&images);

    TXImageCollection back(nullptr, TXThnImageItem::StaticClass());
    // The old item must be gone after the load. If it stayed, the collection would hold five items
    // and the count check would fail.
    back.AddItem()->SetDisplayName(QStringLiteral("old"));
    ASSERT_TRUE(Load(&back, bytes)) << XCore::GetThreadErrorCode();
    ExpectSameImages(&images, &back);
    EXPECT_EQ(back.Items(3)->DisplayName(), QStringLiteral("Png"));
}

TEST_F(ImageFilerTest, GroupsKeepTheirOwnAndTheirNestedPictures) {
    Owned<TXImageGroupObject> groups(host::Construct<TXImageGroupObject>());
    for (const char* name : {"flags", "tools"}) {
        TXImageGroupItem* group = groups->Groups()->Add();
        group->SetDisplayName(QString::fromLatin1(name));
        // The group's index selects its own picture: "flags" at index 0 gets the PNG and "tools"
        // at index 1 the JPEG. This picture is separate from the ones nested in the group.
        Fill(group->Data(), Pictures()[group->Index()]);
        AddPictures(group->Images());
    }
    // Brings the bitmap of the second group to the front, so its order becomes Bitmap, Png, Jpeg,
    // Icon while the first group keeps the table's order. Mixing up the two nested collections
    // would therefore show.
    groups->Groups()->Items(1)->Images()->Items(2)->SetIndex(0);
    const QByteArray bytes = Save(groups.get());
    // As with a single item, the save must leave the object still reporting that its data is to be
    // stored.
    EXPECT_TRUE(groups->DataStored());

    Owned<TXImageGroupObject> back(host::Construct<TXImageGroupObject>());
    ASSERT_TRUE(Load(back.get(), bytes)) << XCore::GetThreadErrorCode();
    ExpectSameImages(groups->Groups(), back->Groups());

    // A group item alone keeps its nested pictures in its text.
    Owned<TXImageGroupItem> single(host::Construct<TXImageGroupItem>());
    // Assign gives a copy that stands outside a group collection, so it can be saved as the root
    // object of a container.
    single->Assign(groups->Groups()->Items(1));
    Owned<TXImageGroupItem> singleBack(host::Construct<TXImageGroupItem>());
    ASSERT_TRUE(Load(singleBack.get(), Save(single.get())));
    ExpectSamePicture(single->Data(), singleBack->Data());
    ExpectSameImages(single->Images(), singleBack->Images());
}

// The box read into keeps its own component name, as a component root does.
TEST_F(ImageFilerTest, BoxComesBackWithEachPictureOnceAndKeepsItsName) {
    Owned<TXImagesBox> box(host::Construct<TXImagesBox>());
    box->SetName(QStringLiteral("Flags"));
    AddPictures(box->Images());
    const QByteArray bytes = Save(box.get());
    EXPECT_TRUE(box->DataStored());

    Owned<TXImagesBox> back(host::Construct<TXImagesBox>());
    // The target gets a different name from the saved box. If the load took over the saved name,
    // it would read "Flags" afterwards.
    back->SetName(QStringLiteral("Copy"));
    back->Images()->AddItem()->SetDisplayName(QStringLiteral("old"));
    ASSERT_TRUE(Load(back.get(), bytes)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(back->Name(), QStringLiteral("Copy"));
    // The comparison includes the count, so a picture that came back twice, or the "old" item left
    // in place, would fail here.
    ExpectSameImages(box->Images(), back->Images());
}

namespace {

// The change is a plain function pointer. The lambdas in the table convert to it because they
// capture nothing, and a new row has to keep to that.
struct Damage {
    const char* name;
    QByteArray (*apply)(QByteArray bytes);
};

// gtest calls this to describe the parameter in its messages, which then show the row's name
// instead of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// A position Part of the way into the container.
qsizetype At(const QByteArray& bytes, double part) {
    // The cast drops the fraction, so half of 1001 bytes is position 500. For a part below 1 and
    // data that is not empty, the result is a valid index.
    return qsizetype(double(bytes.size()) * part);
}

// Each row saves a sound box, damages the bytes and loads them into a new box, so the refusal must
// come from the damage and not from the target's state.
class DamagedContainer : public ImageFilerTest, public ::testing::WithParamInterface<Damage> {};

} // namespace

TEST_P(DamagedContainer, IsRefusedWithACode) {
    Owned<TXImagesBox> box(host::Construct<TXImagesBox>());
    AddPictures(box->Images());
    const QByteArray bytes = Save(box.get());
    const QByteArray damaged = GetParam().apply(bytes);
    // Guards the table itself: a row that left the bytes as they were would test a sound
    // container.
    ASSERT_NE(damaged, bytes);

    Owned<TXImagesBox> back(host::Construct<TXImagesBox>());
    // The error code is kept per thread and may still hold a value from earlier work. Clearing it
    // first means that a code found afterwards was set by this load.
    XCore::ClearThreadError();
    EXPECT_FALSE(Load(back.get(), damaged));
    EXPECT_NE(XCore::GetThreadErrorCode(), 0);
}

// The rows cover three kinds of damage: data that ends too early, from nothing at all up to 24
// missing bytes; a single changed byte; and a full-length container whose content is replaced.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedContainer,
    ::testing::Values(
        Damage{"Empty", [](QByteArray) { return QByteArray(); }},
        Damage{"FileHeaderOnly", [](QByteArray b) { return b.left(XCore::kFileHeaderSize); }},
        Damage{"CutHalfWay", [](QByteArray b) { return b.left(At(b, 0.5)); }},
        Damage{"CutBeforeTheEndRecord", [](QByteArray b) { return b.left(b.size() - 24); }},
        Damage{"ByteChangedHalfWay",
               [](QByteArray b) {
                   // XOR with 0x40 flips exactly one bit, so the byte is certain to change while
                   // the length stays the same. A check of the size alone would not notice this
                   // row.
                   b[At(b, 0.5)] = char(b[At(b, 0.5)] ^ 0x40);
                   return b;
               }},
        Damage{"GarbageAfterTheFileHeader",
               [](QByteArray b) {
                   // Keeps the file header and the total length and replaces everything in between
                   // and after with one repeated byte, so the reader gets past the header before
                   // it meets the damage.
                   return b.left(XCore::kFileHeaderSize) +
                          QByteArray(b.size() - XCore::kFileHeaderSize, '\x5A');
               }}),
    [](const auto& info) { return std::string(info.param.name); });

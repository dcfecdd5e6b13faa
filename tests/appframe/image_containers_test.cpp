// Image items, collections and boxes, and the skin's image sets: lookups, copies, boxes that
// are freed while the skin holds them, and the standard sets made at start-up.
#include "appframe/images/image_containers.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/skin/standard_skin_images.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

using namespace XMedia;
using namespace XLoom;
using fixtures::Encode;
using fixtures::Solid;

namespace {

// The two pictures differ in size as well as colour, so neither their bytes nor their widths can
// be mistaken for one another when a test checks which one arrived.
const QByteArray kRed = Encode(Solid(4, 3, Qt::red), "png");
const QByteArray kBlue = Encode(Solid(2, 2, Qt::blue), "png");

// Returns the display names in index order, so one comparison with a list checks count, content
// and order together.
QStringList Names(const TXImageCollection& images) {
    QStringList names;
    for (int i = 0; i < images.Count(); ++i)
        names << images.Items(i)->DisplayName();
    return names;
}

// The returned pointer is the item inside the collection, not a copy, so a test can go on filling
// it or compare it with what a lookup answers. The bytes are loaded under the PNG class and
// therefore have to be PNG data.
TXImageItem* AddNamed(TXImageCollection& images, const QString& name, const QByteArray& png) {
    TXImageItem* item = images.AddItem();
    item->SetDisplayName(name);
    item->Data()->LoadFromData(TXImageObject::PngClass, png);
    return item;
}

} // namespace

TEST(ImageCollection, FindsByNameWithoutCaseAndSortsStably) {
    TXImageCollection images;
    for (const char* name : {"b", "A", "a", "C", "_"})
        AddNamed(images, name, kRed);
    // Items stand in the order they were added: b, A, a, C, _. The lower-case "c" has to find "C"
    // at index 3.
    EXPECT_EQ(images.FindByName("c"), images.Items(3));
    // "A" at index 1 and "a" at index 2 both match when case is ignored. The lookup answers the
    // first match, even though the later one has exactly the wanted spelling.
    EXPECT_EQ(images.FindByName("a"), images.Items(1));
    EXPECT_EQ(images.FindByName("d"), nullptr);
    images.SortByName();
    // a-z folded to A-Z, so "_" (0x5F) comes after the letters; "A" and "a" keep their order.
    EXPECT_EQ(Names(images), (QStringList{"A", "a", "b", "C", "_"}));
}

TEST(ImageCollection, AssignItemsCopiesAndSortsWhenAsked) {
    TXImageCollection source;
    AddNamed(source, "zeta", kRed);
    AddNamed(source, "alpha", kBlue);
    TXImageCollection target;
    AddNamed(target, "old", kRed);
    // Assigning replaces the content: "old" must be gone afterwards, and with sorting off the
    // items keep the source's order.
    target.AssignItems(&source);
    EXPECT_EQ(Names(target), (QStringList{"zeta", "alpha"}));
    EXPECT_EQ(target.Items(1)->Data()->Data(), kBlue);
    // Equal bytes in a different image object: the item was copied, so a later change to the
    // target's picture does not reach the source.
    EXPECT_NE(target.Items(1)->Data(), source.Items(1)->Data());
    // The flag takes effect on the next AssignItems. The source still runs zeta, alpha, so the
    // alphabetical result can come only from the target's own sorting.
    target.SetSorted(true);
    target.AssignItems(&source);
    EXPECT_EQ(Names(target), (QStringList{"alpha", "zeta"}));
}

TEST(ImageCollection, AddFromObjectLeavesNoItemWhenLoadingFails) {
    TXImageCollection images;
    host::Owned<TXImageObject> picture(host::Construct<TXImageObject>());
    ASSERT_TRUE(picture->LoadFromData(TXImageObject::PngClass, kRed));
    // The source object stays with the caller's Owned pointer; the new item is checked through its
    // own data, whose width of 4 shows that kRed was loaded into it.
    TXImageItem* added = images.AddFromObject("red", picture.get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->DisplayName(), "red");
    EXPECT_EQ(added->Data()->Width(), 4);
    host::Owned<host::MemoryStream> notAPicture(host::Construct<host::MemoryStream>());
    // A stream object is not a source that can be loaded as a picture. The answer is null, and the
    // count of 1 below shows that no half-made item stays in the collection.
    EXPECT_EQ(images.AddFromObject("nothing", notAPicture.get()), nullptr);
    EXPECT_EQ(images.Count(), 1);
}

TEST(ImageItems, ThumbnailsAndNestedCollectionsAreCopied) {
    // The item class given to the constructor decides what AddItem makes, which is why the casts
    // to the thumbnail item below are valid.
    TXImageCollection thumbs(nullptr, TXThnImageItem::StaticClass());
    auto* first = static_cast<TXThnImageItem*>(AddNamed(thumbs, "a", kRed));
    ASSERT_TRUE(first->InheritsFrom(TXThnImageItem::StaticClass()));
    // The thumbnail gets different bytes from the main picture, so the check after Assign would
    // notice if the main picture had been copied into its place.
    first->Thn()->LoadFromData(TXImageObject::PngClass, kBlue);
    auto* second = static_cast<TXThnImageItem*>(thumbs.AddItem());
    second->Assign(first);
    EXPECT_EQ(second->DisplayName(), "a");
    EXPECT_EQ(second->Thn()->Data(), kBlue);
    // Clear has to empty both pictures of the item, the thumbnail as well as the main one.
    second->Clear();
    EXPECT_TRUE(second->Thn()->IsEmpty());
    EXPECT_TRUE(second->Data()->IsEmpty());

    // An item class outside the image items falls back to the plain item.
    TXImageCollection plain(nullptr, TXImagesBox::StaticClass());
    EXPECT_EQ(&plain.AddItem()->ClassType(), &TXImageItem::StaticClass());

    host::Owned<TXImageGroupObject> groups(host::Construct<TXImageGroupObject>());
    TXImageGroupItem* group = groups->Groups()->Add();
    AddNamed(*group->Images(), "inner", kRed);
    host::Owned<TXImageGroupObject> copy(host::Construct<TXImageGroupObject>());
    // The copy goes down two levels: from the group object to its group items, and from each group
    // to its own image collection. Only the innermost name is checked, since it cannot arrive
    // unless the outer levels were copied too.
    copy->Assign(groups.get());
    ASSERT_EQ(copy->Groups()->Count(), 1);
    EXPECT_EQ(Names(*copy->Groups()->Items(0)->Images()), QStringList{"inner"});
}

TEST(ImagesBox, AssignCopiesThePictures) {
    host::Owned<TXImagesBox> a(host::Construct<TXImagesBox>());
    host::Owned<TXImagesBox> b(host::Construct<TXImagesBox>());
    AddNamed(*a->Images(), "one", kRed);
    b->Assign(a.get());
    EXPECT_EQ(Names(*b->Images()), QStringList{"one"});

    // An aspect refers to an image object by pointer. Assign copies that pointer and not the
    // picture, so both aspects name the same object afterwards.
    TXImageObjectChangedAspect aspect(b->Images()->Items(0)->Data()), other;
    other.Assign(&aspect);
    EXPECT_EQ(other.Data, b->Images()->Items(0)->Data());
}

namespace {

// Starts the image containers before the skin and stops them after it, so that they are up for the
// whole life of the skin. Since this happens around each test, boxes registered by one test do not
// carry over to the next.
class SkinSets : public ::testing::Test {
protected:
    void SetUp() override {
        StartupImageContainers();
        StartupSkin();
    }
    void TearDown() override {
        ShutdownSkin();
        ShutdownImageContainers();
    }
    // The box belongs to the test that asked for it, which must free it itself or put it into an
    // Owned pointer. Neither registering a box nor setting it as a standard set hands it to the
    // skin.
    static TXImagesBox* NamedBox(const QString& name) {
        auto* box = host::Construct<TXImagesBox>();
        box->SetName(name);
        return box;
    }
};

} // namespace

TEST_F(SkinSets, RegisteringASecondBoxOfTheSameNameReplacesTheFirst) {
    TXImagesBox* first = NamedBox("Pictures");
    TXImagesBox* second = NamedBox("Pictures");
    TXImagesBox* other = NamedBox("Other");
    RegisterSkinImages(first);
    RegisterSkinImages(other);
    RegisterSkinImages(second);
    // Three boxes were registered but two entries remain, because the second "Pictures" took the
    // place of the first. "Other" lies between the two registrations, so the replaced box need not
    // be the latest one.
    EXPECT_EQ(KWSkin()->Boxes().Count(), 2);
    EXPECT_EQ(SkinImagesBox("pictures"), second);
    EXPECT_EQ(SkinImages("OTHER"), other->Images());
    // A freed box leaves the list; the name then finds the empty box.
    second->Free();
    EXPECT_EQ(KWSkin()->Boxes().Count(), 1);
    EXPECT_EQ(SkinImagesBox("Pictures"), EmptyImagesBox());
    // Being replaced took this box off the list but did not free it, so the test still has to.
    first->Free();
    other->Free();
}

TEST_F(SkinSets, UnknownNamesAnswerAnEmptyCollection) {
    // A lookup that fails still answers a usable collection with no items, so callers can count or
    // search it without a null check.
    TXImageCollection* none = SkinImages("nothing");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(SkinImagesBox("nothing"), EmptyImagesBox());
    // Nothing has been set since start-up, so the five standard sets are the empty box's own
    // collection, the same object and not just equally empty ones.
    for (TXImageCollection* set : {SkinAppImages(), SkinErrorImages(), SkinInfoImages(),
                                   SkinQuestionImages(), SkinWarningImages()})
        EXPECT_EQ(set, EmptyImagesBox()->Images());
}

TEST_F(SkinSets, AFreedStandardBoxMakesItsSetEmpty) {
    TXImagesBox* info = NamedBox("Info");
    TXImagesBox* shared = NamedBox("Shared");
    AddNamed(*info->Images(), "64", kRed);
    KWSkin()->SetInfoImages(info);
    // One box serves two sets here, so the skin has to drop its watch on the box per set and not
    // per box.
    KWSkin()->SetErrorImages(shared);
    KWSkin()->SetWarningImages(shared);
    EXPECT_EQ(SkinInfoImages()->Count(), 1);
    info->Free();
    EXPECT_EQ(KWSkin()->InfoImages(), EmptyImagesBox());
    // A box replaced in one set is still watched for the other.
    KWSkin()->SetErrorImages(nullptr);
    EXPECT_EQ(KWSkin()->ErrorImages(), EmptyImagesBox());
    // Freeing the shared box after the error set let go of it must still reset the warning set.
    // Otherwise that set would be left pointing at a freed box.
    shared->Free();
    EXPECT_EQ(KWSkin()->WarningImages(), EmptyImagesBox());
    host::Owned<TXImagesBox> app(NamedBox("App"));
    KWSkin()->SetAppImages(app.get());
    // Reset lets go of the box without freeing it. The Owned pointer frees it when the test body
    // ends, which is before TearDown stops the skin.
    KWSkin()->Reset();
    EXPECT_EQ(KWSkin()->AppImages(), EmptyImagesBox());
}

// Does not use the fixture, because the start-up steps bring up the containers, the skin and the
// standard sets themselves and the matching shutdown steps take them down.
TEST(StandardSkinSets, HoldEveryPictureSizeAndTheProgramIcons) {
    XCore::RunStartupSteps(SkinStartupSteps());
    for (TXImageCollection* set :
         {SkinInfoImages(), SkinQuestionImages(), SkinErrorImages(), SkinWarningImages()}) {
        ASSERT_EQ(set->Count(), 4);
        for (int size : kSkinSetSizes) {
            SCOPED_TRACE(size);
            // Items in the standard sets are named by their size in decimal digits, so size 32 is
            // looked up as "32".
            TXImageItem* item = set->FindByName(QString::number(size));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Data()->DataClass(), TXImageObject::PngClass);
            const QImage picture = item->Data()->ToImage();
            ASSERT_EQ(picture.size(), QSize(size, size));
            // Drawn in the middle, transparent in the corner.
            EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255);
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        }
    }
    TXImageCollection* app = SkinAppImages();
    // Each icon is expected under its name with the given side. The plain name "Application"
    // stands for the 32-pixel icon; the other two carry their size in the name.
    const struct {
        const char* name;
        int side;
    } icons[] = {{"Application", 32}, {"Application16", 16}, {"Application48", 48}};
    ASSERT_EQ(app->Count(), 3);
    for (const auto& icon : icons) {
        TXImageItem* item = app->FindByName(icon.name);
        ASSERT_NE(item, nullptr) << icon.name;
        EXPECT_EQ(item->Data()->DataClass(), TXImageObject::IconClass);
        EXPECT_EQ(item->Data()->Width(), icon.side) << icon.name;
    }
    // Freeing the data module empties the sets.
    ShutdownSkinWinData();
    EXPECT_EQ(SkinInfoImages()->Count(), 0);
    XCore::RunShutdownSteps(SkinStartupSteps());
    // After the shutdown steps both globals answer null, so code that runs later than this cannot
    // rely on the empty box as a fallback.
    EXPECT_EQ(KWSkin(), nullptr);
    EXPECT_EQ(EmptyImagesBox(), nullptr);
}

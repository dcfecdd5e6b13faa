// The program's skin data: every picture the wizard names, of its size and kind, the
// extension boxes in the order of the extension list, the pictures box found by its name
// while the module stands, and the compose methods held by the module itself.
#include "appframe/controls/composer.h"
#include "appframe/skin/skin_images.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/skin/wizard_pictures.h"
#include "wizard/view/qv_vcl_view_gear.h"

#include <gtest/gtest.h>

using namespace XQV;

namespace {

class SkinData : public ui_testing::UiTest {};

// One expected entry of the pictures box; DataClass is the class name that the picture's data
// reports, which tells a bitmap from a PNG.
struct NamedPicture {
    const char* Name;
    QSize Size;
    const char* DataClass;
};

// The extensions in the order of the view gear's list, after its three empty entries.
QStringList ExtensionNames() {
    host::Owned<TXQVVCLViewGear> gear(host::Construct<TXQVVCLViewGear>(nullptr));
    // mid returns a list of its own, so the names stay valid after the gear is freed at the end of
    // this function.
    return gear->Extensions().mid(3);
}

} // namespace

TEST_F(SkinData, ImagesBoxHoldsEveryPictureOfItsSizeAndKind) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    // The order counts, since row i is compared with item i of the box. A picture added to the box
    // needs its row at the same place.
    const NamedPicture expected[] = {
        {"start", {400, 200}, "TPngImage"},   {"tile", {404, 60}, "TBitmap"},
        {"top", {473, 60}, "TBitmap"},        {"smiley", {64, 64}, "TPngImage"},
        {"arrow", {64, 64}, "TPngImage"},     {"image", {72, 72}, "TPngImage"},
        {"video", {72, 72}, "TPngImage"},     {"audio", {72, 72}, "TPngImage"},
        {"simage", {22, 16}, "TPngImage"},    {"svideo", {22, 16}, "TPngImage"},
        {"saudio", {22, 16}, "TPngImage"},    {"simage@2x", {44, 32}, "TPngImage"},
        {"svideo@2x", {44, 32}, "TPngImage"}, {"saudio@2x", {44, 32}, "TPngImage"},
    };
    XMedia::TXImageCollection* images = skin->GetImages();
    // The loop below runs to the box's count and indexes expected with it, so a different count
    // must stop the test here before it reads past the array.
    ASSERT_EQ(images->Count(), int(std::size(expected)));
    for (int i = 0; i < images->Count(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        XMedia::TXImageItem* item = images->Items(i);
        EXPECT_EQ(item->GetDisplayName(), QLatin1String(expected[i].Name));
        EXPECT_EQ(item->Data()->DataClass(), QLatin1String(expected[i].DataClass));
        EXPECT_EQ(item->Data()->ToImage().size(), expected[i].Size);
    }
    // The header strips are opaque; the type pictures have a transparent ground.
    EXPECT_FALSE(images->FindByName(QStringLiteral("tile"))->Data()->ToImage().hasAlphaChannel());
    EXPECT_EQ(
        images->FindByName(QStringLiteral("image"))->Data()->ToImage().pixelColor(0, 0).alpha(), 0);
}

TEST_F(SkinData, ExtensionBoxesFollowTheExtensionList) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    const QStringList extensions = ExtensionNames();
    // The number 73 is repeated in the index sums below, so a change of the extension list has to
    // be followed there too.
    ASSERT_EQ(extensions.size(), 73);
    const struct {
        const char* Box;
        // Borrowed from the skin module, which is declared first and so outlives this table.
        XMedia::TXImageCollection* Images;
        QSize Size;
    } boxes[] = {{"large", skin->GetLargeExtImages(), {72, 72}},
                 {"small", skin->GetSmallExtImages(), {22, 16}}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.Box);
        // The small labels drawn for twice the pixels follow the small box's own.
        const bool doubled = box.Images == skin->GetSmallExtImages();
        // The large box holds 2 arrows and 73 labels, 75 in all; the small box holds a second run
        // of 73 labels, 148 in all.
        ASSERT_EQ(box.Images->Count(), 2 + 73 * (doubled ? 2 : 1));
        for (int i = 0; i < 2; ++i) {
            XMedia::TXImageObject* arrow = box.Images->Items(i)->Data();
            EXPECT_EQ(box.Images->Items(i)->GetDisplayName(),
                      QLatin1String(i == 0 ? "ascend" : "descend"));
            EXPECT_EQ(arrow->DataClass(), QStringLiteral("TIcon"));
            // The arrows have one size in both boxes; they do not grow with the 72 x 72 labels of
            // the large one.
            EXPECT_EQ(QSize(arrow->Width(), arrow->Height()), QSize(22, 16));
        }
        for (int i = 0; i < extensions.size(); ++i) {
            // Labels start after the two arrows, so extension 0 is item 2 and extension 72 is item
            // 74.
            XMedia::TXImageItem* item = box.Images->Items(2 + i);
            ASSERT_EQ(item->GetDisplayName(), extensions[i]);
            EXPECT_EQ(item->Data()->ToImage().size(), box.Size) << extensions[i].toStdString();
            if (!doubled)
                continue;
            // The doubled run starts at item 75 and ends at item 147. The label for extension i is
            // therefore exactly 73 items after its plain one, and at 44 x 32 is twice its size
            // each way.
            XMedia::TXImageItem* twice = box.Images->Items(2 + 73 + i);
            ASSERT_EQ(twice->GetDisplayName(), extensions[i] + QStringLiteral("@2x"));
            EXPECT_EQ(twice->Data()->ToImage().size(), box.Size * 2);
        }
    }
}

TEST_F(SkinData, PicturesAreFoundByTheBoxNameWhileTheModuleStands) {
    // Held by a plain pointer because the module is freed halfway through the test; an owner would
    // free it a second time at the end. The checks before Free are EXPECTs, which do not leave the
    // test early and so do not skip it.
    auto* skin = host::Construct<TXOrangeKVTSkinData>();
    EXPECT_EQ(XLoom::SkinImages(QStringLiteral("ImagesBox")), skin->GetImages());
    EXPECT_NE(XLoom::SkinImages(QStringLiteral("ImagesBox"))->FindByName(QStringLiteral("arrow")),
              nullptr);
    skin->Free();
    // With the module gone the lookup still gives a box that can be asked for its count, now an
    // empty one, so callers need no null check for this case.
    EXPECT_EQ(XLoom::SkinImages(QStringLiteral("ImagesBox"))->Count(), 0);
}

TEST_F(SkinData, ComposeMethodsBelongToTheModule) {
    // Two modules stand at the same time, so a method table shared between them would show up in
    // the check on the second.
    host::Owned<TXCustomQVSkinData> first(host::Construct<TXCustomQVSkinData>());
    host::Owned<TXCustomQVSkinData> second(host::Construct<TXCustomQVSkinData>());
    QStringList ran;
    first->GetComposeMethods()->Add(QStringLiteral("Main"),
                                    [&](XLoom::IXComposer&) { ran << "Main"; });
    // Only the presence of the method is asked for; it is not run. A name that was never added
    // gives an empty method, which tests as false.
    ASSERT_TRUE(first->GetComposeMethods()->GetValue(QStringLiteral("Main")));
    EXPECT_FALSE(first->GetComposeMethods()->GetValue(QStringLiteral("Disk")));
    EXPECT_FALSE(second->GetComposeMethods()->GetValue(QStringLiteral("Main")));
    // A plain module has empty boxes, and its pictures box is registered all the same.
    EXPECT_EQ(first->GetImages()->Count(), 0);
    EXPECT_EQ(first->GetSmallExtImages()->Count(), 0);
}

TEST(WizardPictures, UnknownBoxHasNone) {
    EXPECT_TRUE(WizardPictures(QStringLiteral("NoSuchBox")).isEmpty());
    // Four pictures in each box, as many as the share frame has buttons, so that each button can
    // have an ordinary and a hot one.
    EXPECT_EQ(WizardPictures(QStringLiteral("ShareImages")).size(), 4);
    EXPECT_EQ(WizardPictures(QStringLiteral("ShareHotImages")).size(), 4);
}

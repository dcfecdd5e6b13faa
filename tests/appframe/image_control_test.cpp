// The image view: the item picked by the wanted width, AutoSize with bevels and icon entries,
// and which placements draw the picture stretched.
#include "appframe/controls/image_control.h"
#include "tests/appframe/picture_fixtures.h"
#include "tests/appframe/ui_harness.h"

using namespace XLoom;

namespace {

class ImageControl : public ui_testing::UiTest {};

// One row for the pick: the widths in item order, the wanted width, and the expected index into
// that list. An index of -1 means there is nothing to pick.
struct PickCase {
    const char* name;
    QList<int> widths;
    int wanted;
    int pick;
};

class PickTable : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTable, PicksTheItemForTheWantedWidth) {
    EXPECT_EQ(PickImageItem(GetParam().widths, GetParam().wanted), GetParam().pick);
}

// The rows show a walk from the front that moves on while the next item is still wide enough. With
// 48, 32, 16 and a wish of 20, it passes 48, stops at 32 because 16 would be too small, and
// answers index 1. A wish of 0 keeps the first item. The lists are therefore expected to run from
// large to small.
INSTANTIATE_TEST_SUITE_P(Rows, PickTable,
                         ::testing::Values(PickCase{"Empty", {}, 32, -1},
                                           PickCase{"NoWish", {48, 32, 16}, 0, 0},
                                           PickCase{"Exact", {48, 32, 16}, 32, 1},
                                           PickCase{"NextLargerStays", {48, 32, 16}, 20, 1},
                                           PickCase{"Smallest", {48, 32, 16}, 16, 2},
                                           PickCase{"AllTooSmall", {48, 32, 16}, 64, 0},
                                           // The first item is not wider than wished, so it stays.
                                           PickCase{"Ascending", {16, 32, 48}, 32, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using ImagePtr = host::Owned<TXImage>;
using ObjectPtr = host::Owned<XMedia::TXImageObject>;

// Stores the image as PNG in a new object that the caller owns. The load is checked with
// EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a value.
ObjectPtr Picture(const QImage& image) {
    ObjectPtr object(host::Construct<XMedia::TXImageObject>());
    EXPECT_TRUE(object->LoadFromPngImage(image));
    return object;
}

TEST_F(ImageControl, ShowsThePickOfACollection) {
    XMedia::TXImageCollection collection;
    for (int w : {48, 32, 16})
        collection.AddItem()->Data()->LoadFromPngImage(fixtures::Solid(w, w, Qt::red));
    ImagePtr view(host::Construct<TXImage>(nullptr, nullptr));
    view->SetWantedSize(20);
    view->SetImageCollection(&collection);
    // The view shows the image object of the collection's own item, not a copy. The wish for 20
    // falls between 16 and 32, so the 32-pixel item at index 1 is picked.
    EXPECT_EQ(view->Image(), collection.Items(1)->Data());
    XMedia::TXImageCollection empty;
    // An empty collection must also drop the earlier pick, so the view does not go on showing a
    // picture from the previous collection.
    view->SetImageCollection(&empty);
    EXPECT_EQ(view->Image(), nullptr);
}

// The border is the total added to the width and again to the height. A bevel on the control and a
// bevel on the image count separately.
struct BevelCase {
    const char* name;
    TXBevelCut bevel;
    TXBevelCut imageBevel;
    int border;
};

class AutoSizeTable : public ui_testing::UiTest, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(AutoSizeTable, IsThePictureAndTwoPixelsPerBevel) {
    const BevelCase& c = GetParam();
    ObjectPtr picture = Picture(fixtures::Solid(40, 30, Qt::blue));
    ImagePtr view(host::Construct<TXImage>(nullptr, nullptr));
    view->SetAutoSize(true);
    view->SetBevelStyle(c.bevel);
    view->SetImageBevelStyle(c.imageBevel);
    // The picture comes last, so the size has to be worked out from the AutoSize and bevel
    // settings made before it. For the row "Both" that is 40 + 4 by 30 + 4, or 44 by 34.
    view->SetImageObject(picture.get());
    EXPECT_EQ(view->size(), QSize(40 + c.border, 30 + c.border));
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoSizeTable,
                         ::testing::Values(BevelCase{"None", bvNone, bvNone, 0},
                                           BevelCase{"Control", bvLowered, bvNone, 2},
                                           BevelCase{"Image", bvNone, bvRaised, 2},
                                           BevelCase{"Both", bvLowered, bvRaised, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageControl, AutoSizeTakesTheIconEntryForTheWantedSize) {
    ObjectPtr icon(host::Construct<XMedia::TXImageObject>());
    ASSERT_TRUE(icon->LoadFromData(XMedia::TXImageObject::IconClass,
                                   fixtures::WriteIcon({{16}, {32}, {48}})));
    ImagePtr view(host::Construct<TXImage>(nullptr, nullptr));
    view->SetAutoSize(true);
    view->SetBevelStyle(bvRaised);
    view->SetImageObject(icon.get());
    // The wanted size changes after the picture was set, so the view has to choose the icon entry
    // again and resize itself. The 32-pixel entry plus 2 for the one bevel gives 34, and the
    // 48-pixel entry below gives 50.
    view->SetWantedSize(32);
    EXPECT_EQ(view->size(), QSize(34, 34));
    view->SetWantedSize(48);
    EXPECT_EQ(view->size(), QSize(50, 50));
}

struct PositionCase {
    const char* name;
    TXImagePosition position;
    bool reachesTheCorner; // the picture covers the far corner of the control
};

class PositionTable : public ui_testing::UiTest,
                      public ::testing::WithParamInterface<PositionCase> {};

// A 10 by 10 red picture is drawn in a 40 by 40 view on white. The point (2, 2) lies inside the
// picture when it sits in the top left corner, while (37, 37) turns red only if the picture is
// stretched or repeated that far.
TEST_P(PositionTable, DrawsInItsPlace) {
    ObjectPtr picture = Picture(fixtures::Solid(10, 10, Qt::red));
    ImagePtr view(host::Construct<TXImage>(nullptr, nullptr));
    view->resize(40, 40);
    view->SetBgColor(Qt::white);
    view->SetPosition(GetParam().position);
    view->SetImageObject(picture.get());
    const QImage shown = ui_testing::RenderWidget(view.get());
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(37, 37),
              GetParam().reachesTheCorner ? QColor(Qt::red) : QColor(Qt::white));
}

// ipDefault is the one placement that leaves the background visible in the far corner. ipCenter is
// expected to fill the view as well: a 10-pixel picture merely centred in 40 pixels would cover 15
// to 24 and make neither test point red.
INSTANTIATE_TEST_SUITE_P(Rows, PositionTable,
                         ::testing::Values(PositionCase{"Default", ipDefault, false},
                                           PositionCase{"Stretch", ipStretch, true},
                                           PositionCase{"Tile", ipTile, true},
                                           PositionCase{"ColorOnly", ipColorOnly, true},
                                           PositionCase{"Center", ipCenter, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageControl, ContainedImageKeepsACopy) {
    ObjectPtr picture = Picture(fixtures::Solid(12, 8, Qt::green));
    ImagePtr view(host::Construct<TXContainedImage>(nullptr, nullptr));
    view->SetImageObject(picture.get());
    // The contained image hands out an object of its own. The next line shows that the bytes in it
    // match the source.
    ASSERT_NE(view->Image(), picture.get());
    EXPECT_EQ(view->Image()->Data(), picture->Data());
    // The source is freed before the view is asked again, so the width of 12 has to come from the
    // copy.
    picture.reset();
    EXPECT_EQ(view->Image()->Width(), 12);
    // Null empties the view's own object but does not take it away: Image() still answers an
    // object here, unlike the plain view, which answers null for an empty collection.
    view->SetImageObject(nullptr);
    EXPECT_TRUE(view->Image()->IsEmpty());
}

TEST_F(ImageControl, ShowsTheImageOfAChangeNotification) {
    // Observation of other aspects is refused.
    ImagePtr view(host::Construct<TXImage>(nullptr, nullptr));
    // The base aspect class is turned down, while the image aspect on the next line is accepted.
    // The view must be observing before the notification is sent, or it would not receive it.
    EXPECT_FALSE(view->Observe(view->Skin(), XCore::TXChangedAspect::StaticClass()));
    ASSERT_TRUE(view->Observe(view->Skin(), XMedia::TXImageObjectChangedAspect::StaticClass()));
    ObjectPtr picture = Picture(fixtures::Solid(5, 5, Qt::red));
    // The notification goes through the skin and not directly to the view. It carries the picture
    // inside the aspect, and the view then shows that very object, as the pointer comparison below
    // requires.
    view->Skin()->NotifyObservers(host::Ref<XCore::IXNotification>(
        XCore::Construct<XCore::TXNotification<XMedia::TXImageObjectChangedAspect>>(
            uint8_t(1), QString(), view.get(),
            new XMedia::TXImageObjectChangedAspect(picture.get()))));
    EXPECT_EQ(view->Image(), picture.get());
}

} // namespace

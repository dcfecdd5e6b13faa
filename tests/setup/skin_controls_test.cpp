// The installer's skin colours, labels coloured by their skin data, the image view's pick
// from a skin image set, the data module of standard pictures, the arithmetic tables and the
// window routines.
#include "setup/base/xwin_utils.h"
#include "setup/controls/image_control.h"
#include "setup/controls/labels.h"
#include "setup/controls/win_data.h"
#include "setup/graphics/x_tables.h"

#include "appframe/forms/skinned_form.h"
#include "appframe/skin/control_skin.h"
#include "appframe/styles/style_services.h"
#include "core/streaming/form_text.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QPushButton>

using namespace XInstall;

namespace {

// Where an owned control also has a parent or owner, it is a local declared after that parent or
// belongs to a test that ends before the fixture releases its form, so the control goes first and
// is not deleted twice.
template <typename T> using Owned = host::Owned<T>;

// Colours as the platform writes them (0x00BBGGRR).
constexpr host::TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// One matching pixel is enough. QColor::rgb() reports full opacity, so alpha plays no part, and
// the match is exact: a blended edge pixel does not count. An empty picture gives false.
bool Shows(const QImage& picture, QColor color) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).rgb() == color.rgb())
                return true;
    return false;
}

TEST(ColorSets, EveryColourIsTheButtonFaceUntilSetAndAssignCopiesAll) {
    Owned<TXColorData> colors(host::Construct<TXColorData>());
    for (int s = 0; s < TXColorData::csCount; ++s)
        EXPECT_EQ(colors->Color(TXColorData::TXColorState(s)), TXColorData::clBtnFace) << s;
    // A different grey for each state, 0x010101 for the first and 0x020202 for the second, so a
    // copy that mixes up two states fails below.
    for (int s = 0; s < TXColorData::csCount; ++s)
        colors->SetColor(TXColorData::TXColorState(s), host::TColor(0x010101 * (s + 1)));
    Owned<TXColorData> copy(host::Construct<TXColorData>());
    copy->Assign(colors.get());
    for (int s = 0; s < TXColorData::csCount; ++s)
        EXPECT_EQ(copy->Color(TXColorData::TXColorState(s)), host::TColor(0x010101 * (s + 1)));
    copy->Clear();
    EXPECT_EQ(copy->ColHot(), TXColorData::clBtnFace);
}

TEST(ColorSets, LabelSkinDataKeepsItsTextColoursInComponentText) {
    Owned<TXLabelSkinData> data(host::Construct<TXLabelSkinData>());
    data->TextColor()->SetColor(TXColorData::csDis, kRed);
    data->TextColor()->SetColor(TXColorData::csHotMix, kBlue);
    const QByteArray text = XCore::WriteFormText(data.get(), QStringLiteral("XLabel"));
    EXPECT_TRUE(text.contains("colDis")) << text.constData();
    EXPECT_TRUE(text.contains("colHotMix")) << text.constData();
    // Reading goes into a fresh object, so the two colours can only come from the text. The off
    // colour was left unset and has to come back as the default.
    Owned<TXLabelSkinData> read(host::Construct<TXLabelSkinData>());
    XCore::ReadFormText(text, read.get());
    EXPECT_EQ(read->TextColor()->ColDis(), kRed);
    EXPECT_EQ(read->TextColor()->Color(TXColorData::csHotMix), kBlue);
    EXPECT_EQ(read->TextColor()->ColOff(), TXColorData::clBtnFace);
}

// Labels on a skinned form whose skin holds label skin data named "XLabel": off red, hot
// green, disabled blue.
class SkinnedLabels : public ui_testing::UiTest {
protected:
    // The data gets its name and colours before it is added to the skin, and it is added before a
    // test makes its label. The labels are given no skin data name, so "XLabel" must be the name
    // they look up by themselves.
    void SetUp() override {
        UiTest::SetUp();
        form_.reset(host::Construct<XLoom::TXForm>(nullptr, nullptr));
        form_->SetClientSize(QSize(200, 60));
        data_ = host::Construct<TXLabelSkinData>(XLoom::DefaultFormSkin());
        data_->SetName(QStringLiteral("XLabel"));
        data_->TextColor()->SetColor(TXColorData::csOff, kRed);
        data_->TextColor()->SetColor(TXColorData::csHot, kGreen);
        data_->TextColor()->SetColor(TXColorData::csDis, kBlue);
        XLoom::DefaultFormSkin()->SkinDatas().Add(data_);
    }
    // The data sits in the default skin, which this fixture does not create, so it is freed here
    // to keep it out of the next test. It is null when a test has already freed it.
    void TearDown() override {
        if (data_)
            data_->Free();
        form_.reset();
        UiTest::TearDown();
    }
    // The large bold font gives strokes with solid pixels for Shows to find. The bounds are
    // adjusted last, once font, caption and auto size are set, since all of them decide the size
    // that gets rendered.
    Owned<TXLabel> MakeLabel() {
        Owned<TXLabel> label(host::Construct<TXLabel>(form_.get(), form_.get()));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(32);
        font.setBold(true);
        font.setStyleStrategy(QFont::NoAntialias); // whole pixels in the exact colours
        label->setFont(font);
        label->SetCaption(QStringLiteral("WM"));
        label->SetAutoSize(true);
        label->AdjustBounds();
        return label;
    }

    Owned<XLoom::TXForm> form_;
    TXLabelSkinData* data_ = nullptr;
};

TEST_F(SkinnedLabels, TakeTheirColourByStateFromTheSkinData) {
    Owned<TXLabel> label = MakeLabel();
    ASSERT_EQ(label->SkinData(), data_);
    EXPECT_TRUE(Shows(ui_testing::RenderWidget(label.get()), QColor(255, 0, 0)));

    // sendEvent delivers at once, so the hot state is in place for the next check without an event
    // loop or a real pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(label.get(), &enter);
    EXPECT_TRUE(label->MouseInside());
    EXPECT_TRUE(Shows(ui_testing::RenderWidget(label.get()), QColor(0, 255, 0)));
    // The mouse leaves before the label is disabled, so the blue below is the colour of a disabled
    // label that is not hovered.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label.get(), &leave);

    label->setEnabled(false);
    EXPECT_TRUE(Shows(ui_testing::RenderWidget(label.get()), QColor(0, 0, 255)));
}

TEST_F(SkinnedLabels, FallBackToThePlainLookWhenTheSkinDataGoes) {
    Owned<TXLabel> label = MakeLabel();
    ASSERT_EQ(label->SkinData(), data_);
    // data_ is cleared before the object is freed, so TearDown does not free it a second time.
    std::exchange(data_, nullptr)->Free();
    EXPECT_EQ(label->SkinData(), nullptr);
    // Magenta is none of the three skin colours, so finding it shows that the text now takes the
    // label's own font colour.
    label->SetFontColor(QColor(255, 0, 255));
    EXPECT_TRUE(Shows(ui_testing::RenderWidget(label.get()), QColor(255, 0, 255)));
    // Disabled without skin data: embossed in the highlight and the shadow colour.
    label->setEnabled(false);
    const QImage picture = ui_testing::RenderWidget(label.get());
    const XLoom::TXStyleServices* services = XLoom::StyleServicesOf(label.get());
    EXPECT_TRUE(Shows(picture, services->SystemColor(XLoom::clBtnHighlight)));
    EXPECT_TRUE(Shows(picture, services->SystemColor(XLoom::clBtnShadow)));
}

TEST_F(SkinnedLabels, ANewNameLooksTheSkinDataUpAgain) {
    Owned<TXLabel> label = MakeLabel();
    // No data of this name was added by the fixture, so the lookup finds nothing and the old
    // pointer must not linger.
    label->SetSkinDataName(QStringLiteral("Title"));
    EXPECT_EQ(label->SkinData(), nullptr);
    label->SetSkinDataName(QStringLiteral("XLabel"));
    EXPECT_EQ(label->SkinData(), data_);
}

TEST_F(SkinnedLabels, MinimizeTypesShortenOrGrowInHeightOnly) {
    Owned<TXLabel> label = MakeLabel();
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    // Ten pixels is less than one line of the 32-pixel font, so the height has to grow. The width
    // of 60 must stay, which is why auto size was turned off first.
    label->SetBounds(QRect(0, 0, 60, 10));
    label->SetMinimizeType(miHeight);
    EXPECT_EQ(label->width(), 60);
    EXPECT_GT(label->height(), 10);
    EXPECT_EQ(label->Ellipsis(), XLoom::xepNone);
    label->SetMinimizeType(miPathEllipsis);
    EXPECT_EQ(label->Ellipsis(), XLoom::xepPathEllipsis);
    EXPECT_FALSE(label->VerticalAutoSize());
    label->SetMinimizeType(miEndEllipsis);
    EXPECT_EQ(label->Ellipsis(), XLoom::xepEndEllipsis);
}

TEST_F(SkinnedLabels, AShadowIsDrawnOnlyWhileEnabledAndWidensTheAutoSize) {
    Owned<TXEffectLabel> label(host::Construct<TXEffectLabel>(form_.get(), form_.get()));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    label->SetCaption(QStringLiteral("WM"));
    label->SetAutoSize(true);
    label->AdjustBounds();
    // Taken before the shadow is set, as the size to compare with: a distance of 2 adds 2 pixels
    // to the width and 2 to the height.
    const QSize plain = label->size();
    label->SetShadowColor(kBlue);
    label->SetShadowDistance(2);
    EXPECT_EQ(label->size(), plain + QSize(2, 2));
    EXPECT_TRUE(Shows(ui_testing::RenderWidget(label.get()), QColor(0, 0, 255)));
    label->setEnabled(false);
    // data_ has blue as its disabled colour too, so this holds only if the shadow is gone and the
    // text does not take that colour either.
    EXPECT_FALSE(Shows(ui_testing::RenderWidget(label.get()), QColor(0, 0, 255)));
}

// The widths stand in the order of the set, and picked is an index into them, or -1 when there is
// nothing to pick.
struct PickCase {
    const char* name;
    QList<int> widths;
    int wanted;
    int picked;
};

class PickFromSet : public testing::TestWithParam<PickCase> {};

// For a wanted 40 in 64, 48, 32, 16: 40 is below 64 and below 48, so the pick moves on twice, then
// stops at 32, index 2. A wanted 8 runs out of pictures and keeps the last. A wanted 0 is a case
// of its own and takes the first.
TEST_P(PickFromSet, MovesOnWhileTheWantedSizeIsSmallerThanThePick) {
    EXPECT_EQ(PickSkinImage(GetParam().widths, GetParam().wanted), GetParam().picked);
}

// The generator turns each name into part of a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PickFromSet,
    testing::Values(PickCase{"NoneWantedTakesTheFirst", {64, 48, 32, 16}, 0, 0},
                    PickCase{"ExactSize", {64, 48, 32, 16}, 48, 1},
                    PickCase{"BetweenSizesTakesTheSmaller", {64, 48, 32, 16}, 40, 2},
                    PickCase{"BelowTheSmallestTakesTheLast", {64, 48, 32, 16}, 8, 3},
                    PickCase{"AboveTheLargestTakesTheFirst", {64, 48, 32, 16}, 100, 0},
                    PickCase{"RisingSetStopsAtTheFirst", {16, 32, 48}, 32, 0},
                    PickCase{"EmptySet", {}, 48, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShownSize, AScalablePictureFitsTheWantedSquareAnIconKeepsItsSize) {
    EXPECT_EQ(ShownImageSize(QSize(64, 64), true, 48), QSize(48, 48));
    // The longer side decides the scale: 100 becomes 48, so 50 becomes 24 and the proportions
    // stay. A wanted size of 0, below, means no scaling.
    EXPECT_EQ(ShownImageSize(QSize(100, 50), true, 48), QSize(48, 24));
    EXPECT_EQ(ShownImageSize(QSize(64, 64), false, 48), QSize(64, 64));
    EXPECT_EQ(ShownImageSize(QSize(64, 64), true, 0), QSize(64, 64));
}

class StandardPictures : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        StartupWinData();
    }
    // One test shuts the data down itself, so ShutdownWinData is called twice there and has to
    // bear it.
    void TearDown() override {
        ShutdownWinData();
        UiTest::TearDown();
    }
};

TEST_F(StandardPictures, EachSetHoldsTheDrawnPictureAndItsSmallerVersions) {
    ASSERT_NE(WinData(), nullptr);
    for (TXStoredSkinImages* set : {WinData()->InfoImages(), WinData()->QuestionImages(),
                                    WinData()->ErrorImages(), WinData()->WarningImages()}) {
        // Asserted rather than expected, because the items are then read by index up to 3.
        ASSERT_EQ(set->Images()->Count(), 4) << set->Name().toStdString();
        const QImage first = set->Images()->Items(0)->Data()->ToImage();
        ASSERT_FALSE(first.isNull());
        EXPECT_GT(first.width(), 48);
        for (int i = 1; i < 4; ++i) {
            const QImage smaller = set->Images()->Items(i)->Data()->ToImage();
            // Item 0 is the drawn picture, so the smaller versions start at item 1 and their sizes
            // are shifted by one.
            EXPECT_EQ(smaller.size(), QSize(kWinDataSizes[i - 1], kWinDataSizes[i - 1]));
            // Drawn in the middle, clear at the corner.
            EXPECT_GT(qAlpha(smaller.pixel(smaller.width() / 2, smaller.height() / 2)), 200);
            EXPECT_LT(qAlpha(smaller.pixel(0, 0)), 50);
        }
    }
    ASSERT_EQ(WinData()->AppImages()->Images()->Count(), 1);
    const XMedia::TXImageObject* icon = WinData()->AppImages()->Images()->Items(0)->Data();
    EXPECT_EQ(icon->DataClass(), XMedia::TXImageObject::IconClass);
    EXPECT_FALSE(icon->IsEmpty());
}

TEST_F(StandardPictures, AnImageViewShowsThePictureOfTheWantedSizeAndForgetsAFreedSet) {
    QWidget parent;
    // The view is declared after its parent and so is destroyed first, which takes it out of the
    // parent's children before the parent deletes them.
    Owned<TXImage> image(host::Construct<TXImage>(nullptr, &parent));
    image->SetAutoSize(true);
    image->SetWantedSize(48);
    image->SetSkinImages(WinData()->QuestionImages());
    EXPECT_EQ(image->Image(), WinData()->QuestionImages()->Images()->Items(1)->Data());
    EXPECT_EQ(image->size(), QSize(48, 48));
    image->SetBevelStyle(XLoom::bvLowered);
    // The bevel takes one pixel on each side: 48 + 2 = 50, with the picture moved to (1, 1).
    EXPECT_EQ(image->size(), QSize(50, 50));
    EXPECT_EQ(image->ImageRect(), QRect(1, 1, 48, 48));
    image->SetWantedSize(20);
    EXPECT_EQ(image->Image(), WinData()->QuestionImages()->Images()->Items(3)->Data());
    // The picked picture is 16 pixels wide and keeps that size instead of growing to the wanted
    // 20; the bevel adds 2, which makes 18.
    EXPECT_EQ(image->size(), QSize(18, 18));

    // Frees the set while the view still refers to it, so the view must drop both the set and the
    // picture taken from it.
    ShutdownWinData();
    EXPECT_EQ(image->SkinImages(), nullptr);
    EXPECT_EQ(image->Image(), nullptr);
    ui_testing::RenderWidget(image.get()); // paints nothing, reads nothing freed
}

TEST(CosineRamp, RisesSmoothlyFromZeroTo128) {
    const TXCosineRamp& ramp = CosineRamp();
    EXPECT_EQ(ramp.Bytes[0], 0);
    EXPECT_EQ(ramp.Bytes[255], 128);
    EXPECT_EQ(ramp.Bytes[128], 64);
    // Neighbours may be equal, but no value may fall below the one before it.
    for (int i = 1; i < 256; ++i)
        EXPECT_GE(ramp.Values[i], ramp.Values[i - 1]) << i;
    // 255 / 2 is 127.5, and the table holds it rounded down.
    EXPECT_EQ(ByteQuotients()[255][2], 127);
}

TEST(WindowRoutines, FormPositionClassNameCaptionAndMonitor) {
    // Parents are declared before their children, so the children on the stack are destroyed first
    // and no parent deletes them.
    QDialog form;
    form.setWindowTitle(QStringLiteral("Setup"));
    QWidget panel(&form);
    panel.move(10, 20);
    QPushButton button(QStringLiteral("Next"), &panel);
    button.move(3, 4);
    EXPECT_EQ(ParentFormOf(&button), &form);
    EXPECT_EQ(ParentFormOf(&form), &form);
    // A plain window without a parent is not a form, so the search ends with null instead of
    // returning the widget itself.
    QWidget orphan;
    EXPECT_EQ(ParentFormOf(&orphan), nullptr);
    // Relative to the panel only; measured from the form it would be (13, 24).
    EXPECT_EQ(ControlPositionInParent(&button), QPoint(3, 4));
    EXPECT_EQ(WindowClassName(&button), QStringLiteral("QPushButton"));
    EXPECT_EQ(WindowCaption(&button), QStringLiteral("Next"));
    EXPECT_EQ(WindowCaption(&form), QStringLiteral("Setup"));
    // A caption of 300 characters comes back cut to 255.
    button.setText(QString(300, u'x'));
    EXPECT_EQ(WindowCaption(&button).size(), 255);
    EXPECT_EQ(MonitorIndexOf(nullptr), 0);
    Owned<TXLabel> label(host::Construct<TXLabel>(nullptr, &panel));
    // The name comes without a namespace, for the installer's own controls as for those of Qt.
    EXPECT_EQ(WindowClassName(label.get()), QStringLiteral("TXLabel"));
}

} // namespace

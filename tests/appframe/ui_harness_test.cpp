// The widget test harness itself: the fake language reaches the program's lookups and its
// subscribers, generated picture sets hold what they were asked for, and rendering and
// screen files work.
#include "appframe/language/language.h"
#include "tests/appframe/ui_harness.h"

#include <QFile>
#include <QLabel>

namespace {

int g_languageChanges = 0;
void CountLanguageChange() {
    ++g_languageChanges;
}

TEST(UiHarness, FakeLanguageFeedsTheProgramsLookupsAndSubscribers) {
    const XCore::TXAnyProcedure counter(&CountLanguageChange);
    {
        ui_testing::FakeLanguage language;
        language.Set(0x8200158A, "Restored files");
        XLoom::SubscribeLgChange(counter); // runs once at once
        const int before = g_languageChanges;
        language.Set(0x81000F42, "Open folder\nnow");
        EXPECT_EQ(g_languageChanges, before + 1);
        EXPECT_EQ(XLoom::LgText(0x8200158A), "Restored files");
        EXPECT_EQ(language.Text(0x81000F42), "Open folder\nnow");
        language.Set(0x8200158A, "Changed"); // a second Set of an id replaces its text
        EXPECT_EQ(XLoom::LgText(0x8200158A), "Changed");
        XLoom::UnsubscribeLgChange(counter);
    }
    EXPECT_EQ(XLoom::LgText(0x8200158A), "");
}

TEST(UiHarness, GeneratedPictureSetsRenderingAndScreens) {
    host::Owned<XMedia::TXImagesBox> box(ui_testing::MakeImagesBox(
        "TestBox", {{"small", QSize(16, 16), Qt::red}, {"large", QSize(48, 32), Qt::blue}}));
    ASSERT_EQ(box->Images()->Count(), 2);
    const QImage large = box->Images()->FindByName("large")->Data()->ToImage();
    EXPECT_EQ(large.size(), QSize(48, 32));
    EXPECT_EQ(large.pixelColor(24, 16), QColor(Qt::blue));
    EXPECT_EQ(large.pixelColor(0, 0).alpha(), 0);

    QLabel label("Rendered");
    label.resize(120, 30);
    label.setAutoFillBackground(true);
    const QImage picture = ui_testing::RenderWidget(&label);
    // In the screen's pixels: larger on a screen Qt scales.
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(120, 30));
    EXPECT_EQ(picture.size(), (QSizeF(120, 30) * label.devicePixelRatioF()).toSize());
    const QString path = ui_testing::SaveScreen(picture, "harness_label");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    QFile::remove(path);
}

} // namespace

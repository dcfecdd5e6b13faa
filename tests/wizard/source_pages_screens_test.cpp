// Pictures of the five source pages as the wizard shows them, in both skins, with the
// English texts and the program's skin pictures: build/screens/source_page_<page>.png.
#include "appframe/shell/drive_combo_box.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/sources/disk_io.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/fake_drives.h"
#include "tests/wizard/english_texts.h"
#include "tests/wizard/page_engine.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/pages/welcome_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

using namespace XQV;

namespace {

// Opens every drive with no size of its own, so that the page asks for the card's size.
class SizelessDiskIO : public TXCustomDiskIO {
    X_OBJECT(SizelessDiskIO, TXCustomDiskIO)
protected:
    // Opening does nothing and so succeeds without touching a device, which the fake drives do not
    // have.
    void DoOpen() override {}
};
X_DEFINE_CLASS(SizelessDiskIO)

class SourcePagesScreens : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        // Loaded after the base has set up the application and before a page exists, so that pages
        // are built with the English texts.
        LoadEnglishTexts(Language);
    }

    // The page made by Make in each skin, filled by Prepare, side by side in one picture.
    void Picture(const QString& name, const std::function<TXCustomQVFrame*(XCore::IXEngine*)>& make,
                 const std::function<void(TXCustomQVFrame*)>& prepare = {}) {
        QList<QImage> pictures;
        QStringList labels;
        // The order of the skins is the order of the pictures from left to right; the labels are
        // added in step with them.
        for (const QString& skinName : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
            SCOPED_TRACE(skinName.toStdString());
            // On failure this leaves Picture before anything is saved, so no picture with a single
            // skin is written.
            ASSERT_TRUE(XLoom::SelectSkin(skinName));
            // The order of these three declarations matters. The engine is given the skin data and
            // the page is given the engine, and C++ destroys them in reverse: the page first, then
            // the engine, then the skin data.
            host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>(nullptr));
            PageEngine engine(skin.get());
            host::Owned<TXCustomQVFrame> page(make(engine.Engine()));
            // Left out, prepare is an empty function, and calling that would throw. The welcome
            // and action pages are pictured this way, as they are constructed.
            if (prepare)
                prepare(page.get());
            page->show();
            // Lists lay out when first painted, and their scroll bars follow a turn later.
            QApplication::processEvents();
            QApplication::processEvents();
            // Rendered inside the loop, while the page still lives and its skin is the selected
            // one.
            pictures << ui_testing::RenderPicture(page.get());
            labels << skinName;
        }
        EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                            QStringLiteral("source_page_") + name)
                         .isEmpty());
    }

    // Gives every page type a plain function of one signature, so that Picture can construct any
    // of them. The page gets no owner here; Picture's Owned frees it.
    template <typename T> static TXCustomQVFrame* Make(XCore::IXEngine* engine) {
        return host::Construct<T>(nullptr, engine);
    }

    ui_testing::FakeLanguage Language;
    // A member, so it outlasts the pages that Picture builds and destroys while they read their
    // drives from it.
    testing_support::FakeDrives Drives;
};

TEST_F(SourcePagesScreens, Welcome) {
    Picture(QStringLiteral("welcome"), &Make<TXQVWelcomeFrm>);
}

TEST_F(SourcePagesScreens, Action) {
    Picture(QStringLiteral("action"), &Make<TXQVActionFrm>);
}

TEST_F(SourcePagesScreens, Disk) {
    Picture(QStringLiteral("disk"), &Make<TXQVDiskFrm>, [this](TXCustomQVFrame* frame) {
        // The cast holds because the same call passes Make<TXQVDiskFrm>, so the frame handed over
        // is that page.
        auto* page = static_cast<TXQVDiskFrm*>(frame);
        // In place before the drives are given, so that a drive opened while the list fills
        // already goes through it. This runs once for each skin, so each page gets a new one.
        page->SetDiskIO(host::Construct<SizelessDiskIO>());
        page->DriveBox()->SetSource(Drives.Source());
    });
}

TEST_F(SourcePagesScreens, ImageFile) {
    Picture(QStringLiteral("image_file"), &Make<TXQVImageFileFrm>, [](TXCustomQVFrame* frame) {
        auto* page = static_cast<TXQVImageFileFrm*>(frame);
        for (const char* line : {"Copying the disk into the image file /home/anna/card.bin",
                                 "Unreadable cluster 1204", "The image file is complete."})
            page->LogNotification(
                XCore::CreateNotification(
                    host::Construct<XCore::TXLogStringAspect>(QString::fromUtf8(line)))
                    .get());
        page->InitData(
            XCore::CreateNotification(host::Construct<TXQVDialogInitPageDataSaveAspect>(true))
                .get());
    });
}

TEST_F(SourcePagesScreens, FileTypes) {
    Picture(QStringLiteral("file_types"), &Make<TXQVFileTypesFrm>, [](TXCustomQVFrame* frame) {
        // InitData is reached through the base frame, so this page needs no cast; its data is
        // filled before Picture shows it.
        frame->InitData(
            XCore::CreateNotification(host::Construct<XLoom::TXDialogInitDataAspect>()).get());
    });
}

} // namespace

// The found-files page: files join the list with the icon of their extension and a compact
// thumbnail, grouped by kind while scanning; the sort combo and the column headers stay in
// step, and a new list is sorted as they show once the found files show; checks write through
// to the files; a new scan leaves nothing of the last list; the
// preview panel's width; the quick preview of a sound, a damaged and an unknown file. The
// scanning page while files arrive and the found-files page in both views and both skins go
// to build/screens/scanning_page.png and found_files_page.png.
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/images/jpeg_writer.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/notification.h"
#include "core/text/format_safe.h"
#include "host/owned.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_io.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_gear.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"
#include "tests/wizard/english_texts.h"
#include "tests/wizard/page_engine.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/images_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/view/qv_vcl_view_gear.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace XQV;
using XLoom::TXListItem;

namespace {

struct SampleFile {
    const char* name;
    int64_t size;
    int width = 0, height = 0;
    bool thumbnail = false;
};

// A soft gradient with a disc, as a camera's thumbnail might look.
QImage Photo(QSize size, int hue) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(hue % 360, 90, 230));
    gradient.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 250));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.25, size.width() * 0.35,
                               size.height() * 0.35));
    return picture;
}

class ImagesFrame : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        LoadEnglishTexts(Language);
        files_.reset(host::Construct<TXQVFileCollection>());
    }
    void TearDown() override {
        page_.reset();
        files_.reset();
        engine_.reset();
        XCore::SetScreenResolution(96, 96);
        AppUiTest::TearDown();
    }
    ui_testing::FakeLanguage Language;

    // The engine the pages are built on (made at the first call, with Skin).
    TXQVEngine* Engine(IXQVSkin* skin = nullptr) {
        if (!engine_)
            engine_ = std::make_unique<PageEngine>(skin);
        return engine_->Engine();
    }
    // The page, in scanning mode or not, told that a scan starts.
    TXQVImagesFrm* MakePage(bool scanning) {
        page_.reset(
            host::Construct<TXQVImagesFrm>(nullptr, static_cast<XCore::IXEngine*>(Engine())));
        page_->SetScanningMode(scanning);
        NewScan();
        return page_.get();
    }
    void NewScan() {
        page_->InitData(
            XCore::CreateNotification(new XLoom::TXDialogInitDataAspect, nullptr).get());
    }
    void Preview(bool on) {
        page_->InitData(
            XCore::CreateNotification(new TXQVDialogInitPageDataPreviewAspect(on), nullptr).get());
    }
    TXQVFileItem* Add(const SampleFile& sample) {
        TXQVFileItem* file = files_->Add();
        file->Name = QString::fromLatin1(sample.name);
        file->Extension = file->Name.mid(file->Name.lastIndexOf('.'));
        file->Blocks().Add(1000 * files_->Count(), sample.size);
        file->Width = sample.width;
        file->Height = sample.height;
        if (sample.thumbnail)
            file->Thumbnail = Photo({72, 54}, 40 * files_->Count());
        page_->FileAdded(XCore::CreateNotification(new TXQVAddFileAspect(file), nullptr).get());
        return file;
    }
    // Disk, written to a file, becomes the worker gear's open source, as the scanned card.
    bool OpenSource(const QByteArray& disk) {
        const QString path = dir_.filePath("card.bin");
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(disk) != disk.size())
            return false;
        out.close();
        auto* worker = dynamic_cast<TXQVWorkerGear*>(Engine()->WorkerGear());
        if (!worker || !worker->Data()->ImageIO()->Open(path, TXStreamIO::FlagRead))
            return false;
        worker->Data()->SetCurrentIO(worker->Data()->ImageIO());
        return true;
    }
    TXListItem* Item(int shown) const {
        XLoom::TXListItems* items = page_->RecoveredList()->Items();
        return items->Item(items->Order().at(size_t(shown)));
    }
    QStringList Shown() const {
        QStringList names;
        for (size_t i = 0; i < page_->RecoveredList()->Items()->Order().size(); ++i)
            names << Item(int(i))->Caption();
        return names;
    }

    QTemporaryDir dir_;
    std::unique_ptr<PageEngine> engine_;
    host::Owned<TXQVFileCollection> files_;
    host::Owned<TXQVImagesFrm> page_;
};

TEST_F(ImagesFrame, FilesJoinWithTheIconOfTheirExtensionAndTheirGroup) {
    MakePage(true);
    const int jpg = Engine()->ViewGear()->TypeImageIndex(".jpg");
    struct Case {
        SampleFile sample;
        int small, group;
    } cases[] = {
        {{"IMG_0001.JPG", 2000}, jpg, 0},
        {{"notes.xyz", 10}, kGenericTypeImage, 0},
        {{"MVI_0002.AVI", 5000}, Engine()->ViewGear()->TypeImageIndex(".avi"), 1},
        {{"voice.mp3", 700}, Engine()->ViewGear()->TypeImageIndex(".mp3"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample.name);
        TXQVFileItem* file = Add(c.sample);
        EXPECT_EQ(file->Data2, c.small);
        EXPECT_EQ(file->Data1, c.small); // no thumbnail: the type icon in both views
        TXListItem* item = page_->RecoveredList()->Items()->Item(files_->Count() - 1);
        EXPECT_EQ(item->GroupID(), c.group);
        EXPECT_EQ(item->ImageIndex(), c.small);
        EXPECT_EQ(item->Data(), file);
    }
    // A thumbnail is kept by the list, framed when drawn, and released from the file.
    TXQVFileItem* photo = Add({"IMG_0003.JPG", 3000, 4000, 3000, true});
    EXPECT_GE(photo->Data1, kTypeImageCount);
    EXPECT_EQ(photo->Data2, jpg);
    EXPECT_TRUE(photo->Thumbnail.isNull());
    EXPECT_EQ(page_->Pictures().FramedThumbnail(photo->Data1).size(), QSize(72, 72));
    // The details view shows the small icons.
    QTest::mouseClick(page_->ShowDetailsBtn(), Qt::LeftButton);
    EXPECT_EQ(page_->RecoveredList()->ViewStyle(), XLoom::TXViewStyle::vsReport);
    EXPECT_EQ(page_->RecoveredList()->Items()->Item(4)->ImageIndex(), jpg);
    EXPECT_EQ(page_->RecoveredList()->Items()->Item(4)->SubItems(),
              QStringList({"4000x3000", XCore::ByteSizeToStr(3000), ".jpg", "Unknown"}));
}

// The type icons and the framed thumbnails are drawn in the screen's own pixels: at a ratio
// of 1.5 a 72 x 72 thumbnail is a picture of 108 x 108 pixels shown at 72 x 72, its frame one
// pixel of the screen wide, never a 72-pixel picture blown up.
TEST_F(ImagesFrame, PicturesAreDrawnInTheScreensPixels) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    host::Owned<TXQVVCLViewGear> gear(host::Construct<TXQVVCLViewGear>(nullptr));
    gear->Skin = skin.get();
    gear->BuildSmallTypeImages(22, 16);
    gear->BuildLargeTypeImages(72, 72);
    const QColor ground(250, 250, 250), frame(90, 90, 90);
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        TXFoundFilePictures pictures;
        pictures.SetColors(ground, frame);
        pictures.SetTypeIcons(gear->GetSmallTypeImages(), gear->GetLargeTypeImages(), ratio);
        for (const XLoom::TXImageList* list : {&pictures.LargeImages(), &pictures.SmallImages()}) {
            ASSERT_FALSE(list->Pictures.isEmpty());
            const QPixmap icon = list->Picture(0);
            EXPECT_EQ(icon.size(), (QSizeF(list->Size) * ratio).toSize());
            EXPECT_EQ(icon.deviceIndependentSize().toSize(), list->Size);
        }
        EXPECT_EQ(pictures.LargeImages().Size, TXFoundFilePictures::ThumbnailSize);
        const int kept = pictures.AddThumbnail(Photo({72, 54}, 200));
        const QSize pixels = (QSizeF(TXFoundFilePictures::ThumbnailSize) * ratio).toSize();
        const QImage framed = pictures.FramedThumbnail(kept, pixels);
        ASSERT_EQ(framed.size(), pixels);
        // Down the middle: the ground, one pixel of frame, then the picture.
        const int x = pixels.width() / 2;
        int y = 0;
        while (y < pixels.height() && framed.pixelColor(x, y) == ground)
            ++y;
        int frameRows = 0;
        while (y < pixels.height() && framed.pixelColor(x, y) == frame)
            ++y, ++frameRows;
        EXPECT_EQ(frameRows, 1);
        EXPECT_LT(y, pixels.height() / 4);
    }
}

TEST_F(ImagesFrame, SortComboAndColumnHeadersStayInStep) {
    MakePage(false);
    Add({"b.jpg", 3000, 60, 100});
    Add({"a.jpg", 1000, 100, 50});
    Add({"c.jpg", 2000, 70000, 70000});
    Add({"d.jpg", 500, 50, 100});
    QComboBox* combo = page_->SortComboBox();
    XLoom::TXListView* list = page_->RecoveredList();
    // The size entry while unsorted: column 2 ascending, the smallest first.
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    EXPECT_EQ(list->SortColumn(), 2);
    EXPECT_EQ(list->SortDirection(), XLoom::sdAscending);
    EXPECT_EQ(Shown(), QStringList({"d.jpg", "a.jpg", "c.jpg", "b.jpg"}));
    // A click on its header: descending, the combo still on size.
    list->ColumnClick(2);
    EXPECT_EQ(list->SortDirection(), XLoom::sdDescending);
    EXPECT_EQ(Shown(), QStringList({"b.jpg", "c.jpg", "a.jpg", "d.jpg"}));
    EXPECT_EQ(combo->currentIndex(), 3);
    // Another header steps the direction on from where it stands: descending gives the
    // unsorted order, and the combo shows it.
    list->ColumnClick(1);
    EXPECT_EQ(list->SortDirection(), XLoom::sdNone);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(Shown(), QStringList({"b.jpg", "a.jpg", "c.jpg", "d.jpg"}));
    // Then ascending by pixel count (in 64 bits; equal counts by width), then descending.
    list->ColumnClick(1);
    EXPECT_EQ(list->SortDirection(), XLoom::sdAscending);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(Shown(), QStringList({"d.jpg", "a.jpg", "b.jpg", "c.jpg"}));
    list->ColumnClick(1);
    EXPECT_EQ(list->SortDirection(), XLoom::sdDescending);
    EXPECT_EQ(combo->currentIndex(), 2);
}

// The sort chosen stays from list to list: a new scan's files come in the order found, and
// once the found-files page shows they are in the order the box and the column arrow show.
TEST_F(ImagesFrame, ANewListIsSortedAsTheBoxShowsOnceTheFoundFilesShow) {
    struct Case {
        const char* name;
        int choice;         // picked in the box
        bool headerClick;   // then a click on the chosen column's header
        int arrowDirection; // the arrow shown on the size column
        const char* shown[3];
    };
    const Case cases[] = {
        {"SizeFromTheBox", 3, false, XLoom::sdAscending, {"c.jpg", "b.jpg", "a.jpg"}},
        {"SizeFromTheHeader", 3, true, XLoom::sdDescending, {"a.jpg", "b.jpg", "c.jpg"}},
        {"Unsorted", 0, false, XLoom::sdNone, {"a.jpg", "c.jpg", "b.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePage(true);
        Add({"first.jpg", 10});
        Add({"second.jpg", 20});
        QComboBox* combo = page_->SortComboBox();
        combo->setCurrentIndex(c.choice);
        emit combo->activated(c.choice);
        if (c.headerClick)
            page_->RecoveredList()->ColumnClick(c.choice - 1);
        Preview(true);
        // Done: the list is emptied on the welcome page, then the next scan fills it.
        Preview(false);
        NewScan();
        Add({"a.jpg", 3000});
        Add({"c.jpg", 1000});
        Add({"b.jpg", 2000});
        // While the scan runs the files stay in the order found.
        EXPECT_EQ(Shown(), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
        Preview(true);
        EXPECT_EQ(Shown(), QStringList({c.shown[0], c.shown[1], c.shown[2]}));
        EXPECT_EQ(combo->currentIndex(), c.choice);
        XLoom::TXListView* list = page_->RecoveredList();
        EXPECT_EQ(list->ArrowDirection(), c.arrowDirection);
        EXPECT_EQ(list->ArrowColumn(), c.choice ? c.choice - 1 : -1);
    }
}

TEST_F(ImagesFrame, ChecksWriteThroughToTheFilesAndComeBackFromThem) {
    MakePage(true);
    TXQVFileItem* photo = Add({"a.jpg", 10});
    TXQVFileItem* film = Add({"b.avi", 10});
    TXQVFileItem* song = Add({"c.wav", 10});
    XLoom::TXListItems* items = page_->RecoveredList()->Items();
    items->Item(0)->SetChecked(false);
    EXPECT_FALSE(photo->Checked);
    QTest::mouseClick(page_->UncheckAllBtn(), Qt::LeftButton);
    EXPECT_FALSE(film->Checked || song->Checked);
    // The per-kind menus of the split buttons.
    ASSERT_EQ(page_->CheckAllBtn()->Style(), XLoom::bsSplitButton);
    page_->CheckAllBtn()->DropDownMenu()->actions().at(1)->trigger(); // videos
    EXPECT_EQ(QList<bool>({photo->Checked, film->Checked, song->Checked}),
              QList<bool>({false, true, false}));
    // The files changed elsewhere: the list follows on the refresh.
    song->Checked = true;
    film->Checked = false;
    page_->RefreshChecks(
        XCore::CreateNotification(new TXQVRefreshSelectedFilesAspect, nullptr).get());
    EXPECT_EQ(QList<bool>({items->Item(0)->Checked(), items->Item(1)->Checked(),
                           items->Item(2)->Checked()}),
              QList<bool>({false, false, true}));
}

TEST_F(ImagesFrame, PreviewPanelTakesItsShareOfTheBox) {
    for (auto [box, panel] : {std::pair{900, 624}, {832, 624}, {700, 492}, {150, 0}})
        EXPECT_EQ(PreviewPanelWidth(box), panel) << box;
    MakePage(false);
    Preview(true);
    page_->show();
    // In both views, in a box wider than 832 and in the page's own size: the list has what
    // the preview leaves.
    for (QSize size : {QSize(1000, 500), QSize(624, 356)})
        for (XLoom::TXRadioButton* view : {page_->ShowDetailsBtn(), page_->ShowThnBtn()}) {
            page_->resize(size);
            QTest::mouseClick(view, Qt::LeftButton);
            QApplication::processEvents();
            SCOPED_TRACE(view->objectName().toStdString());
            EXPECT_EQ(page_->ImagePanel()->width(),
                      PreviewPanelWidth(page_->FoundGroupBox()->width()));
            EXPECT_EQ(page_->RecoveredList()->width() + page_->ImagePanel()->width(),
                      page_->RecoveredList()->parentWidget()->width());
        }
    Preview(false);
    EXPECT_FALSE(page_->ImagePanel()->isVisible());
}

// After a second scan nothing of the first list shows: no selected or current item, no
// thumbnail of the first files, no preview.
TEST_F(ImagesFrame, ANewScanLeavesNoTraceOfTheLastList) {
    MakePage(false);
    for (int i = 0; i < 3; ++i)
        Add({"first.jpg", 100, 0, 0, true});
    Preview(true);
    page_->resize(900, 400);
    page_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    page_->RecoveredList()->SetSelected(page_->RecoveredList()->Items()->Item(1));
    ASSERT_EQ(page_->RecoveredList()->Selected(), page_->RecoveredList()->Items()->Item(1));
    NewScan();
    EXPECT_EQ(page_->RecoveredList()->Items()->Count(), 0);
    EXPECT_EQ(page_->Pictures().ThumbnailCount(), 0);
    for (int i = 0; i < 3; ++i)
        Add({"second.xyz", 100});
    XLoom::TXListView* list = page_->RecoveredList();
    EXPECT_EQ(list->Selected(), nullptr);
    EXPECT_EQ(list->IconView()->Current(), nullptr);
    EXPECT_TRUE(page_->ImageLabel()->Caption().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(files_->Items(3 + i)->Data1, kTypeImageCount);
}

// An image file with a sound 12-megapixel JPEG, the same JPEG damaged and cut off, and a
// file of no known kind; the page previews from it as from the scanned source.
TEST_F(ImagesFrame, QuickPreviewOfASoundADamagedAndAnUnknownFile) {
    const QByteArray jpeg = XMedia::CompressJpeg(Photo({4000, 3000}, 200), 80);
    ASSERT_FALSE(jpeg.isEmpty());
    // Cut off in the middle, as a carve over a reused card finds it.
    const QByteArray damaged = jpeg.left(jpeg.size() / 2);
    QByteArray disk(4096, '\0');
    const int64_t soundAt = disk.size();
    disk += jpeg;
    const int64_t damagedAt = disk.size();
    disk += damaged;
    const int64_t unknownAt = disk.size();
    disk += QByteArray(5000, 'x');
    ASSERT_TRUE(OpenSource(disk));
    MakePage(false);
    auto place = [this](const char* name, int64_t at, int64_t size, int w, int h) {
        TXQVFileItem* file = Add({name, 0, w, h});
        file->Blocks().Clear();
        file->Blocks().Add(at, size);
    };
    place("sound.jpg", soundAt, jpeg.size(), 4000, 3000);
    place("damaged.jpg", damagedAt, damaged.size(), 4000, 3000);
    place("unknown.xyz", unknownAt, 5000, 0, 0);
    Preview(true);
    XLoom::TXListView* list = page_->RecoveredList();
    XMedia::TXImageObject* shown = page_->PreviewImage()->Image();

    list->SetSelected(list->Items()->Item(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsEmpty());
    EXPECT_LE(shown->Width(), 600);
    EXPECT_LE(shown->Height(), 600);
    EXPECT_GT(shown->Width(), 0);
    EXPECT_EQ(page_->ImageLabel()->Caption(),
              QStringLiteral("File size: %1, picture: 4000x3000 pixels")
                  .arg(XCore::ByteSizeToStr(jpeg.size())));

    list->SetSelected(list->Items()->Item(1));
    EXPECT_TRUE(page_->ImageLabel()->Caption().isEmpty());

    list->SetSelected(list->Items()->Item(2));
    EXPECT_TRUE(shown->IsEmpty());
    EXPECT_TRUE(page_->ImageLabel()->Caption().isEmpty());
    list->SetSelected(nullptr);
    EXPECT_TRUE(shown->IsEmpty());
}

// The icon view lays out on the first pass of events; its scroll area shows the scroll bar
// that layout asked for on the next.
void SettleLayouts() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// The scanning page while files arrive (grouped by kind) and the found-files page with its
// preview in both views, in both skins; each with the layout check.
TEST_F(ImagesFrame, PicturedWhileScanningAndWithTheFoundFiles) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>());
    const SampleFile found[] = {
        {"IMG_2041.JPG", 2480000, 4000, 3000, true},
        {"IMG_2042.JPG", 2310000, 4000, 3000, true},
        {"MVI_2043.MOV", 48200000, 1920, 1080},
        {"IMG_2044.CR2", 21900000, 5472, 3648, true},
        {"voice 12.wav", 1020000},
        {"IMG_2045.JPG", 1980000, 4000, 3000, true},
        {"carved 0007.jpg", 880000, 1600, 1200, true},
        {"notes.xyz", 1200},
    };
    QList<QImage> scanning, foundPages;
    QStringList scanningLabels, foundLabels;
    for (const QString& style : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        SCOPED_TRACE(style.toStdString());
        ASSERT_TRUE(XLoom::SelectSkin(style));
        page_.reset();
        engine_.reset();
        files_.reset(host::Construct<TXQVFileCollection>());
        Engine(skin.get());
        // The second file's photo lies on the source, for the preview.
        const QByteArray photo = XMedia::CompressJpeg(Photo({1200, 900}, 80), 85);
        ASSERT_TRUE(OpenSource(QByteArray(4096, '\0') + photo));
        host::Owned<TXQVVCLViewGear> icons(host::Construct<TXQVVCLViewGear>(nullptr));
        icons->Skin = skin.get();
        icons->BuildSmallTypeImages(22, 16);
        icons->BuildLargeTypeImages(72, 72);
        Engine()->ViewGear()->GetSmallTypeImages()->Assign(icons->GetSmallTypeImages());
        Engine()->ViewGear()->GetLargeTypeImages()->Assign(icons->GetLargeTypeImages());

        MakePage(true);
        Preview(false);
        page_->show();
        for (const SampleFile& sample : found)
            Add(sample);
        SettleLayouts();
        EXPECT_TRUE(testing_support::LayoutIsClean(page_.get()));
        scanning << ui_testing::RenderPicture(page_.get());
        scanningLabels << style;

        page_.reset();
        files_.reset(host::Construct<TXQVFileCollection>());
        MakePage(false);
        for (const SampleFile& sample : found)
            Add(sample);
        files_->Items(1)->Blocks().Clear();
        files_->Items(1)->Blocks().Add(4096, photo.size());
        Preview(true);
        page_->resize(page_->width() + 300, page_->height() + 80);
        page_->show();
        page_->RecoveredList()->SetSelected(page_->RecoveredList()->Items()->Item(1));
        SettleLayouts();
        EXPECT_FALSE(page_->PreviewImage()->Image()->IsEmpty());
        EXPECT_TRUE(testing_support::LayoutIsClean(page_.get()));
        foundPages << ui_testing::RenderPicture(page_.get());
        foundLabels << style + QStringLiteral(", thumbnails");
        QTest::mouseClick(page_->ShowDetailsBtn(), Qt::LeftButton);
        QApplication::processEvents();
        foundPages << ui_testing::RenderPicture(page_.get());
        foundLabels << style + QStringLiteral(", details");
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(scanning, scanningLabels),
                                        QStringLiteral("scanning_page"))
                     .isEmpty());
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(foundPages, foundLabels),
                                        QStringLiteral("found_files_page"))
                     .isEmpty());
}

} // namespace

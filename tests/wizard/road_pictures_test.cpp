// Pictures of the wizard's window on every page of the typical road and of the road that
// copies a card into an image file, in both skins, with the program's skin pictures and the
// work held halfway on the pages of running work (the found files also in details):
// build/screens/wizard_page_<page>.png; and of the found files at the window's normal size
// and a larger one, in both views, then in details maximized and back at the normal size:
// build/screens/wizard_page_found_files_sizes.png.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "tests/support/layout_check.h"
#include "tests/wizard/road_rig.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/window/kvt_frm.h"

#include <QApplication>
#include <QHeaderView>
#include <QMap>
#include <QScrollBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>

using namespace XQV;

namespace {

class RoadPictures : public RoadTest {
protected:
    // The window as it stands, under the name of its page and the skin.
    void Take(FlowRig& rig, const char* page, const QString& skin) {
        QApplication::processEvents();
        QApplication::processEvents();
        pictures_[QString::fromLatin1(page)] << ui_testing::RenderPicture(rig.Window());
        labels_[QString::fromLatin1(page)] << skin;
    }
    // Held at half the card, the page of running work is taken, then the work goes on.
    void TakeHalfway(FlowRig& rig, ReadGate& gate, TXKVTPageID page, const char* name,
                     const QString& skin) {
        ASSERT_TRUE(gate.Reached());
        ASSERT_EQ(rig.Page(), page);
        Take(rig, name, skin);
        gate.Release();
        ASSERT_TRUE(WorkEnds(rig, page));
    }
    // The found files' columns fit their list: the last one as wide as its own width or the
    // room the others leave, whichever is larger, and the list scrolls no further right
    // than the columns reach.
    static void ExpectColumnsFit(const TXQVImagesFrm& found) {
        const QTreeView* report = found.RecoveredList()->ReportView();
        const QHeaderView* header = report->header();
        const int last = header->count() - 1;
        int others = 0;
        for (int column = 0; column < last; ++column)
            others += header->sectionSize(column);
        const int room = report->viewport()->width();
        EXPECT_EQ(header->sectionSize(last),
                  std::max(found.RecoveredList()->ColumnWidth(last), room - others));
        EXPECT_LE(report->horizontalScrollBar()->maximum(), std::max(0, header->length() - room));
    }
    static TXQVImagesFrm* FoundFiles(FlowRig& rig) {
        for (QWidget* child : rig.Window()->MainPanel()->findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TXQVImagesFrm*>(child))
                return frame;
        return nullptr;
    }
    void Save() {
        for (auto it = pictures_.cbegin(); it != pictures_.cend(); ++it)
            EXPECT_FALSE(
                ui_testing::SaveScreen(ui_testing::SideBySide(it.value(), labels_[it.key()]),
                                       QStringLiteral("wizard_page_") + it.key())
                    .isEmpty());
    }

private:
    QMap<QString, QList<QImage>> pictures_;
    QMap<QString, QStringList> labels_;
};

} // namespace

TEST_F(RoadPictures, EveryPageOfTheTypicalAndTheImageRoads) {
    ASSERT_TRUE(InsertLostCard(16));
    ReadGate gate;
    gate.Attach(Medium());
    const int64_t half = cardBytes_.size() / 2;
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        host::Owned<TXOrangeKVTSkinData> skinData(host::Construct<TXOrangeKVTSkinData>(nullptr));
        {
            FlowRig rig({skinData.get(), true, true});
            Start(rig);
            Take(rig, "welcome", skin);
            rig.Window()->NextBtn()->click();
            ChooseCard();
            Take(rig, "disk", skin);
            gate.HoldFrom(half);
            rig.Window()->NextBtn()->click();
            TakeHalfway(rig, gate, wpScanning, "scanning", skin);
            ASSERT_EQ(rig.Page(), wpImages);
            Take(rig, "found_files", skin);
            // The found files in details: every column header whole, each column in reach.
            TXQVImagesFrm* found = FoundFiles(rig);
            ASSERT_NE(found, nullptr);
            found->ShowDetailsBtn()->click();
            Take(rig, "found_files_details", skin);
            found->ShowThnBtn()->click();
            rig.ChosenFolder = out_.filePath(skin);
            gate.HoldFrom(0);
            rig.Window()->NextBtn()->click();
            TakeHalfway(rig, gate, wpRestoring, "restoring", skin);
            ASSERT_EQ(rig.Page(), wpFinish);
            Take(rig, "finish", skin);
        }
        {
            FlowRig rig({skinData.get(), true, true});
            Start(rig);
            ChooseAction(rig, &TXQVActionFrm::CreateDiskImageBtn);
            Take(rig, "action", skin);
            rig.ChosenFile = out_.filePath(skin + ".img");
            rig.Window()->NextBtn()->click();
            ChooseCard();
            Take(rig, "image_file_disk", skin);
            gate.HoldFrom(half);
            rig.Window()->NextBtn()->click();
            TakeHalfway(rig, gate, wpImageFile, "image_file", skin);
            ASSERT_EQ(rig.Page(), wpImageFileFinish);
            Take(rig, "image_file_finish", skin);
        }
    }
    Save();
}

// The found files in the window at its normal size (640 x 480, as a failed restore brings it
// back) and at 832 x 600, as thumbnails and in details, in the program's skin: the preview at
// its share of the box, its captions whole; the list has the rest and shows a whole column
// of thumbnails, and in details it scrolls to the columns it cannot show whole, every cell's
// text whole; then in details maximized and back at the normal size.
TEST_F(RoadPictures, FoundFilesAtTheWindowsSizes) {
    ASSERT_TRUE(InsertLostCard(16));
    const QString skin = XLoom::ProjectStyleName();
    ASSERT_TRUE(XLoom::SelectSkin(skin));
    host::Owned<TXOrangeKVTSkinData> skinData(host::Construct<TXOrangeKVTSkinData>(nullptr));
    FlowRig rig({skinData.get(), true, true});
    Start(rig);
    ASSERT_NO_FATAL_FAILURE(ScanTheCard(rig));
    TXQVImagesFrm* found = FoundFiles(rig);
    ASSERT_NE(found, nullptr);
    // A photo is previewed: the captions above and below the preview both show.
    found->RecoveredList()->SetSelected(found->RecoveredList()->Items()->Item(0));
    XLoom::TXLabel* below = found->findChild<XLoom::TXLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(below, nullptr);
    rig.Window()->ShowNormalWindow();
    for (QSize size : {QSize(640, 480), QSize(832, 600)})
        for (XLoom::TXRadioButton* view : {found->ShowThnBtn(), found->ShowDetailsBtn()}) {
            const QString shown = QStringLiteral("%1 x %2, %3")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(view->text().remove(QLatin1Char('&')));
            SCOPED_TRACE(shown.toStdString());
            rig.Window()->SetBoundsRect(QRect(rig.Window()->GetLeft(), rig.Window()->GetTop(),
                                              size.width(), size.height()));
            view->click();
            Take(rig, "found_files_sizes", shown);
            EXPECT_EQ(found->ImagePanel()->width(),
                      PreviewPanelWidth(found->FoundGroupBox()->width()));
            for (const XLoom::TXLabel* caption : {found->ImageLabel(), below}) {
                EXPECT_FALSE(caption->Caption().isEmpty());
                EXPECT_TRUE(testing_support::CaptionFits(
                    {caption->Caption(), caption->font(), caption->rect()}, 1.0))
                    << caption->Caption().toStdString() << " in " << caption->width();
            }
            if (view == found->ShowThnBtn()) {
                EXPECT_GE(found->RecoveredList()->width(),
                          found->RecoveredList()->IconView()->WidthForColumns(1));
            }
            EXPECT_TRUE(testing_support::LayoutIsClean(rig.Window()));
        }
    // Details in the maximized window, then the window back at its normal size: the columns
    // give back the room the larger window lent the last one, and scrolled fully right the
    // list shows every date whole and no empty header.
    found->ShowDetailsBtn()->click();
    rig.Window()->ShowMaximizedWindow();
    Take(rig, "found_files_sizes", QStringLiteral("maximized, Details"));
    ExpectColumnsFit(*found);
    rig.Window()->ShowNormalWindow();
    QApplication::processEvents();
    EXPECT_EQ(rig.Window()->size(), QSize(640, 480));
    QScrollBar* scroll = found->RecoveredList()->ReportView()->horizontalScrollBar();
    scroll->setValue(scroll->maximum());
    Take(rig, "found_files_sizes", QStringLiteral("640 x 480 again, Details, scrolled right"));
    ExpectColumnsFit(*found);
    EXPECT_TRUE(testing_support::LayoutIsClean(rig.Window()));
    Save();
}

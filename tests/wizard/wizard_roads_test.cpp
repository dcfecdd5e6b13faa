// The wizard's roads driven to their end as a user would, by clicks on the window's buttons
// and the pages' controls, the folder and file dialogs answered by hooks, the work run on
// cards made at test time: restoring from a card, in typical and in advanced mode, scanning
// an image file of a card, and copying a card into an image file. Closing the window while a
// scan runs, or while the read-error question of a copy is up, ends the work and leaves no
// thread behind.
#include "appframe/controls/buttons.h"
#include "tests/support/test_files.h"
#include "tests/wizard/road_rig.h"
#include "wizard/dialogs/cluster_error_dialog.h"
#include "wizard/dialogs/cluster_error_form.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/window/kvt_frm.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class WizardRoads : public RoadTest, public testing::WithParamInterface<int> {};
class ClosingDuringWork : public RoadTest {};
class FailedImageScan : public RoadTest {};

} // namespace

// Typical mode: Start, the card, Start, the found files restored into a folder elsewhere.
TEST_P(WizardRoads, TypicalRestoresTheCardsPhotos) {
    ASSERT_TRUE(InsertLostCard(GetParam()));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpDisk);
    ChooseCard();
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpScanning);
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    Restore(rig, out_.filePath("restored"));
    ExpectRestored(card_->photos, out_.filePath("restored"));
    EXPECT_EQ(rig.Data()->GetDiskName(), Card());
    EXPECT_EQ(Medium().Data, cardBytes_);
    EXPECT_TRUE(rig.Told.isEmpty()) << rig.Told.join('\n').toStdString();
    EXPECT_EQ(rig.NoFilesShown, 0);
}

// Advanced mode: the action, the card, the file types, the scan and the restore.
TEST_P(WizardRoads, AdvancedRestoresTheCardsPhotos) {
    ASSERT_TRUE(InsertLostCard(GetParam()));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    ChooseAction(rig, &TXQVActionFrm::RecoverDiskBtn);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpDisk);
    ChooseCard();
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpScanning);
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    Restore(rig, out_.filePath("restored"));
    ExpectRestored(card_->photos, out_.filePath("restored"));
}

// An image file made before: chosen in the open dialog, scanned and restored beside it; the
// image file stays as it was.
TEST_P(WizardRoads, ScanningAnImageFileRestoresItsPhotos) {
    ASSERT_TRUE(InsertLostCard(GetParam()));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    ChooseAction(rig, &TXQVActionFrm::RecoverDiskImageBtn);
    rig.ChosenFile = card_->image.Path();
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    Restore(rig, card_->image.Folder() + "/restored");
    ExpectRestored(card_->photos, card_->image.Folder() + "/restored");
    EXPECT_EQ(card_->Bytes(), cardBytes_);
}

// Copying the card: the image file chosen, the card, the copy with its log; the image holds
// the card's bytes, then the description of the card.
TEST_P(WizardRoads, MakingAnImageCopiesTheCard) {
    ASSERT_TRUE(InsertLostCard(GetParam()));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    ChooseAction(rig, &TXQVActionFrm::CreateDiskImageBtn);
    rig.ChosenFile = out_.filePath("card.img");
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpImageFileDisk);
    ChooseCard();
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpImageFile);
    ASSERT_TRUE(WorkEnds(rig, wpImageFile));
    EXPECT_EQ(rig.Page(), wpImageFileFinish);
    const QByteArray copy = testing_support::ReadWholeFile(rig.ChosenFile);
    EXPECT_EQ(copy.left(cardBytes_.size()), cardBytes_);
    EXPECT_TRUE(copy.mid(cardBytes_.size()).startsWith("<xml>"));
    auto* log = dynamic_cast<TXQVImageFileFrm*>(rig.View()->Frames().ImageFile);
    EXPECT_FALSE(log->LogLines().join(QString()).isEmpty());
    EXPECT_TRUE(log->SaveLogBtn()->isEnabled());
    EXPECT_EQ(Medium().Data, cardBytes_);
}

// An image file that cannot be scanned leads back to the disk page; the card chosen there is
// what is scanned and restored, not the image file again.
TEST_F(FailedImageScan, LeadsToTheDiskAndTheCardChosenIsScanned) {
    ASSERT_TRUE(InsertLostCard(16));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    ChooseAction(rig, &TXQVActionFrm::RecoverDiskImageBtn);
    rig.ChosenFile = out_.filePath("gone.img");
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    ASSERT_EQ(rig.Page(), wpDisk);
    EXPECT_EQ(rig.Told.size(), 1);
    ChooseCard();
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpFileTypes);
    rig.Window()->NextBtn()->click();
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    Restore(rig, out_.filePath("restored"));
    ExpectRestored(card_->photos, out_.filePath("restored"));
    EXPECT_EQ(rig.Told.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fat, WizardRoads, testing::Values(16, 32),
                         [](const auto& info) { return "Fat" + std::to_string(info.param); });

// Closing the window while the scan runs asks first; Stop ends the scan and the program, and
// the scan's end is not announced to the wizard that is going.
TEST_F(ClosingDuringWork, AScanStopsAndNoThreadIsLeft) {
    ASSERT_TRUE(InsertLostCard(16));
    ReadGate gate;
    gate.Attach(Medium());
    {
        FlowRig rig({nullptr, true, true});
        Start(rig);
        rig.Window()->NextBtn()->click();
        ChooseCard();
        gate.HoldFrom(0);
        rig.Window()->NextBtn()->click();
        ASSERT_EQ(rig.Page(), wpScanning);
        ASSERT_TRUE(gate.Reached());
        rig.Answers = {6};
        rig.Window()->close();
        gate.Release();
        EXPECT_EQ(rig.Told, QStringList{Text(ftCloseScanQuestion)});
        EXPECT_FALSE(rig.Window()->isVisible());
        EXPECT_TRUE(NoThreadLeft(rig));
        // The program ends: nothing more is shown, not even that nothing was found.
        EXPECT_EQ(rig.Page(), wpScanning);
        EXPECT_EQ(rig.NoFilesShown, 0);
        EXPECT_EQ(rig.Told.size(), 1);
    }
}

// Closing the window while a copy asks what to do about an unreadable cluster: the question
// goes, the copy stops, and the program ends with no thread left.
TEST_F(ClosingDuringWork, TheReadErrorQuestionGoesAndTheCopyStops) {
    ASSERT_TRUE(InsertLostCard(16));
    Medium().AddBad(64 * 1024, 512);
    BindClusterErrorDialog();
    {
        FlowRig rig({nullptr, true, true});
        Start(rig);
        ChooseAction(rig, &TXQVActionFrm::CreateDiskImageBtn);
        rig.ChosenFile = out_.filePath("card.img");
        rig.Window()->NextBtn()->click();
        ChooseCard();
        bool asked = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (dynamic_cast<TXQVClusterErrorFrm*>(widget) && widget->isVisible() && !asked) {
                    asked = true;
                    rig.Answers = {6};
                    rig.Window()->close();
                }
        });
        closer.start(10);
        rig.Window()->NextBtn()->click();
        ASSERT_EQ(rig.Page(), wpImageFile);
        EXPECT_TRUE(NoThreadLeft(rig));
        closer.stop();
        EXPECT_TRUE(asked);
        EXPECT_EQ(rig.Told, QStringList{Text(ftStopWorkQuestion)});
        EXPECT_FALSE(rig.Window()->isVisible());
        EXPECT_EQ(rig.Data()->ImageFileError.Code, 1);
    }
    UnbindClusterErrorDialog();
}

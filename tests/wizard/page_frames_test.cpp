// The wizard over the program's page frames: each page shows its own frame, the frames get
// their page data from the page states, and what a frame announces reaches its state and
// the engine. The work is recorded, not run.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/lists/list_view.h"
#include "appframe/shell/drive_combo_box.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_types.h"
#include "recovery/sources/disk_message.h"
#include "tests/support/fake_drives.h"
#include "tests/wizard/flow_rig.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/flow/kvt_page_states.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/finish_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/pages/welcome_frame.h"
#include "wizard/window/kvt_frm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class PageFrames : public EnglishWizardTest {
protected:
    template <typename T> static T* FrameOf(XLoom::TXCustomFrame* frame) {
        return dynamic_cast<T*>(frame);
    }
    // Chooses the drive at Device in the disk page's list of the fake drives.
    static void Choose(TXQVDiskFrm* page, const QString& device) {
        XLoom::TXDriveComboBox* box = page->DriveBox();
        for (int i = 0; i < box->count(); ++i)
            if (box->ShownDrive(i)->Device == device)
                box->setCurrentIndex(i);
        ASSERT_EQ(box->GetSelectedDrive(), device);
    }
    static void LogLine(FlowRig& rig, const QString& line) {
        rig.View()->NotifyObservers(
            XCore::CreateNotification(host::Construct<XCore::TXLogStringAspect>(line), nullptr));
    }
};

} // namespace

// Every page docks its own frame into the window, and only that one shows.
TEST_F(PageFrames, EachPageShowsItsFrame) {
    FlowRig rig({nullptr, true});
    rig.AddFoundFile(100, true);
    const TXKVTPageFrames& frames = rig.View()->Frames();
    const std::pair<TXKVTPageID, XLoom::TXCustomFrame*> rows[] = {
        {wpWelcome, FrameOf<TXQVWelcomeFrm>(frames.Welcome)},
        {wpAction, FrameOf<TXQVActionFrm>(frames.Action)},
        {wpDisk, FrameOf<TXQVDiskFrm>(frames.Disk)},
        {wpImageFileDisk, FrameOf<TXQVDiskFrm>(frames.Disk)},
        {wpImageFile, FrameOf<TXQVImageFileFrm>(frames.ImageFile)},
        {wpImageFileFinish, FrameOf<TXQVImageFileFrm>(frames.ImageFile)},
        {wpFileTypes, FrameOf<TXQVFileTypesFrm>(frames.FileTypes)},
        {wpScanning, FrameOf<TXQVImagesFrm>(frames.Images)},
        {wpImages, FrameOf<TXQVImagesFrm>(frames.Images)},
        {wpRestoring, frames.Restoring},
        {wpFinish, FrameOf<TXQVFinishFrm>(frames.Finish)},
    };
    rig.Window()->show();
    for (const auto& [page, frame] : rows) {
        SCOPED_TRACE(page);
        ASSERT_NE(frame, nullptr);
        rig.Gear()->GoToPage(page);
        EXPECT_EQ(frame->parentWidget(), rig.Window()->MainPanel());
        EXPECT_TRUE(frame->isVisible());
        for (const auto& [other, otherFrame] : rows)
            if (otherFrame != frame) {
                EXPECT_FALSE(otherFrame->isVisible());
            }
    }
}

// The image-file page: its log emptied for a new copy and filled by the work's lines, saved
// only once the copy has ended; the finish page: the folder restored to.
TEST_F(PageFrames, ThePagesGetTheirData) {
    FlowRig rig({nullptr, true});
    auto* log = FrameOf<TXQVImageFileFrm>(rig.View()->Frames().ImageFile);
    LogLine(rig, QStringLiteral("an older copy"));
    rig.Gear()->GoToPage(wpImageFile);
    EXPECT_EQ(rig.Actions(), QStringList{"TXQVActionImageFile"});
    EXPECT_TRUE(log->LogLines().join(QString()).isEmpty());
    EXPECT_FALSE(log->SaveLogBtn()->isEnabled());
    LogLine(rig, QStringLiteral("Cluster 7 cannot be read"));
    EXPECT_EQ(log->LogLines().value(0), QStringLiteral("Cluster 7 cannot be read"));
    rig.EndWork(QStringLiteral("ImageFile"), 0);
    EXPECT_EQ(rig.Page(), wpImageFileFinish);
    EXPECT_TRUE(log->SaveLogBtn()->isEnabled());

    QTemporaryDir dir;
    rig.Data()->RestoreFolder = dir.filePath("restored") + "/";
    rig.Gear()->GoToPage(wpFinish);
    auto* finish = FrameOf<TXQVFinishFrm>(rig.View()->Frames().Finish);
    EXPECT_TRUE(finish->FolderLink()->Caption().contains(dir.filePath("restored")));
}

// The file types come from the settings when the wizard is built and go back when the page
// is left.
TEST_F(PageFrames, TheFileTypesGoBackToTheSettingsOnLeaving) {
    FlowRig rig({nullptr, true});
    TXQVFileTypes* types = rig.Ini()->GetFileTypes();
    auto* page = FrameOf<TXQVFileTypesFrm>(rig.View()->Frames().FileTypes);
    EXPECT_EQ(page->VideoChk()->Checked(), types->Video());
    rig.Data()->Mode = qvModeAdvanced;
    rig.Gear()->GoToPage(wpDisk);
    rig.Gear()->GoToPage(wpFileTypes);
    page->VideoChk()->SetChecked(!types->Video());
    const bool chosen = page->VideoChk()->Checked();
    rig.Window()->BackBtn()->click();
    EXPECT_EQ(rig.Page(), wpDisk);
    EXPECT_EQ(types->Video(), chosen);
}

// Making an image through the frames: the action chosen by its button, a drive that cannot
// be opened refused, the drive chosen in the list copied.
TEST_F(PageFrames, TheChoicesOnThePagesReachTheirStates) {
    testing_support::FakeDrives drives;
    QTemporaryDir dir;
    FlowRig rig({nullptr, true});
    rig.ChosenFile = dir.filePath("card.img");
    auto* disk = FrameOf<TXQVDiskFrm>(rig.View()->Frames().Disk);
    disk->DriveBox()->SetSource(drives.Source());
    rig.Window()->show();
    rig.Window()->ModeComboBox()->setCurrentIndex(1);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpAction);
    FrameOf<TXQVActionFrm>(rig.View()->Frames().Action)->CreateDiskImageBtn()->click();
    EXPECT_EQ(rig.Data()->SourceKind, qvSourceMakeImage);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpImageFileDisk);
    EXPECT_EQ(rig.Data()->ImagePath, rig.ChosenFile);

    Choose(disk, drives.Dev("sda1"));
    EXPECT_EQ(rig.Data()->GetDiskName(), drives.Dev("sda1"));
    rig.Window()->NextBtn()->click();
    EXPECT_EQ(rig.Page(), wpImageFileDisk);
    EXPECT_EQ(rig.Told, QStringList{Text(ftDiskNotReady)});

    Choose(disk, drives.Dev("sdc1"));
    rig.Window()->NextBtn()->click();
    EXPECT_EQ(rig.Page(), wpImageFile);
    EXPECT_EQ(rig.Data()->GetDiskName(), drives.Dev("sdc1"));
    EXPECT_EQ(rig.Actions(), QStringList{"TXQVActionImageFile"});
}

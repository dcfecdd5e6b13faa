/*
 * Makes a card whose photos have lost their folders, puts its bytes behind a fake drive, and walks
 * the wizard to and through its work by clicking the window's own buttons. InsertLostCard has to
 * come first, because the drive's bytes and the medium come from it, and Start has to precede
 * ChooseCard, because it finds the disk page that ChooseCard uses. ReadGate is shared by two
 * threads: the test arms and releases it while the working thread waits inside the medium's read
 * hook, so its state is atomic. Waits for the work go through PumpUntil with a time limit and
 * report failure as false.
 */
#include "tests/wizard/road_rig.h"

#include "appframe/controls/buttons.h"
#include "appframe/shell/drive_combo_box.h"
#include "recovery/work/worker_gear.h"
#include "tests/support/event_loop.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/test_files.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/window/kvt_frm.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace XQV;
using testing_support::PumpUntil;

LostCard::LostCard(int bits, bool largestFirst)
    : bits(bits), largestFirst(largestFirst), image(bits, bits == 32 ? 40 * 1024 : 16 * 1024) {}

bool LostCard::Make() {
    const char* const names[] = {"/DCIM/100CAM/IMG_0001.JPG", "/DCIM/100CAM/IMG_0002.JPG",
                                 "/DCIM/100CAM/IMG_0003.JPG"};
    if (!image.Ok() || !image.MakeDir("/DCIM") || !image.MakeDir("/DCIM/100CAM"))
        return false;
    for (int i = 0; i < 3; ++i) {
        fixtures::JpegPicture picture;
        // The widths run 160, 200, 240, or 240, 200, 160 with largestFirst, so the three photos
        // differ in size and their order on the card is known.
        picture.Width = 160 + 40 * (largestFirst ? 2 - i : i);
        picture.Height = 120;
        picture.Pattern = fixtures::JpegPattern::Texture;
        photos << fixtures::CompressJpeg(picture);
        if (!image.Copy(QString::fromLatin1(names[i]), photos.back(), "2021-03-04 05:06:08"))
            return false;
    }
    // The second photo is deleted before the format, yet its bytes stay in photos, so a test can
    // still demand it back.
    return image.Delete(QString::fromLatin1(names[1])) && image.Reformat(bits);
}

QByteArray LostCard::Bytes() const {
    return testing_support::ReadWholeFile(image.Path());
}

void ReadGate::Attach(testing_support::FaultMedium& medium) {
    // The hook keeps a pointer to this gate, so the gate must live as long as the medium may be
    // read. Reads of the main thread pass at once: that thread calls Release, and holding it would
    // stop the test from ever letting go.
    medium.BeforeRead = [this](int64_t offset) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread() || !armed_ ||
            offset < from_)
            return;
        held_ = true;
        // A test that fails while the work is held lets it go on after a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (armed_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    };
}

void ReadGate::HoldFrom(int64_t offset) {
    // Arming comes last. A read that sees armed_ set then also sees the new offset, and its held_
    // mark cannot be wiped by the reset above.
    from_ = offset;
    held_ = false;
    armed_ = true;
}

bool ReadGate::Reached() {
    return PumpUntil([this] { return held_.load(); }, 60000);
}

bool RoadTest::InsertLostCard(int bits) {
    card_ = std::make_unique<LostCard>(bits);
    if (!card_->Make())
        return false;
    cardBytes_ = card_->Bytes();
    medium_ = volumes_.Add(Card(), cardBytes_);
    return true;
}

void RoadTest::Start(FlowRig& rig) {
    disk_ = dynamic_cast<TXQVDiskFrm*>(rig.View()->Frames().Disk);
    ASSERT_NE(disk_, nullptr);
    // The fake drives are set before the window is shown, so the page comes up with them in its
    // list.
    disk_->DriveBox()->SetSource(drives_.Source());
    rig.Window()->show();
}

void RoadTest::ChooseCard() {
    XLoom::TXDriveComboBox* box = disk_->DriveBox();
    for (int i = 0; i < box->count(); ++i)
        if (box->ShownDrive(i)->Device == Card())
            box->setCurrentIndex(i);
    // If no entry of the list is the card, the loop changes nothing and this check stops the step.
    ASSERT_EQ(box->GetSelectedDrive(), Card());
}

void RoadTest::ScanTheCard(FlowRig& rig) {
    rig.Window()->NextBtn()->click();
    ChooseCard();
    rig.Window()->NextBtn()->click();
    ASSERT_TRUE(WorkEnds(rig, wpScanning));
    ASSERT_EQ(rig.Page(), wpImages);
}

// The button is passed as a member pointer, for example &TXQVActionFrm::CreateDiskImageBtn,
// because the action page can be looked up only once the wizard has reached it.
void RoadTest::ChooseAction(FlowRig& rig, XLoom::TXRadioButton* (TXQVActionFrm::*button)() const) {
    rig.Window()->ModeComboBox()->setCurrentIndex(1);
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpAction);
    (dynamic_cast<TXQVActionFrm*>(rig.View()->Frames().Action)->*button)()->click();
}

bool RoadTest::WorkEnds(FlowRig& rig, TXKVTPageID workPage) {
    // True means only that the page changed, whichever page came next, so callers check the page
    // they expect afterwards.
    return PumpUntil([&] { return rig.Page() != workPage; }, kWorkTimeoutMs);
}

bool RoadTest::NoThreadLeft(FlowRig& rig) {
    auto* worker = dynamic_cast<TXQVWorkerGear*>(rig.Engine()->WorkerGear());
    return PumpUntil([&] { return worker->Thread() == nullptr; }, kWorkTimeoutMs);
}

void RoadTest::Restore(FlowRig& rig, const QString& folder) {
    ASSERT_EQ(rig.Page(), wpImages);
    rig.ChosenFolder = folder;
    rig.Window()->NextBtn()->click();
    ASSERT_EQ(rig.Page(), wpRestoring);
    ASSERT_TRUE(WorkEnds(rig, wpRestoring));
    EXPECT_EQ(rig.Page(), wpFinish);
}

void RoadTest::ExpectRestored(const QList<QByteArray>& photos, const QString& folder) {
    QList<QByteArray> restored;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        restored << testing_support::ReadWholeFile(file.filePath());
    // Photos are matched by content, not by file name, and further files in the folder do not fail
    // the check.
    for (const QByteArray& photo : photos)
        EXPECT_TRUE(restored.contains(photo));
}

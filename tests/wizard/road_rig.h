#pragma once
// What the tests of the wizard's roads share: a card made at test time, put behind a drive of
// a fake drive tree; the wizard over the program's pages, running its work; the steps a user
// takes on the pages; and a gate that holds the work at a read of the card, so that a page of
// running work can be looked at or the window closed while it runs.
#include "tests/recovery/fat_image.h"
#include "tests/support/fake_drives.h"
#include "tests/support/fault_volume.h"
#include "tests/wizard/flow_rig.h"
#include "wizard/flow/page_ids.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>

namespace XLoom {
class TXRadioButton;
}

namespace XQV {
class TXQVActionFrm;
class TXQVDiskFrm;
} // namespace XQV

// A card as people bring it: photos in a camera's folders, one of them deleted, and the card
// formatted again, so that the folders are lost. The photos lie smallest first, or largest
// first.
struct LostCard {
    explicit LostCard(int bits, bool largestFirst = false);
    bool Make();
    QByteArray Bytes() const;

    int bits;
    bool largestFirst;
    fattest::FatImage image;
    QList<QByteArray> photos;
};

// Holds the work's first read of the card at or after an offset (never a read of the main
// thread, such as the disk page's probe) until it is let go.
class ReadGate {
public:
    void Attach(testing_support::FaultMedium& medium);
    void HoldFrom(int64_t offset);
    // Waits for the work to reach the gate.
    bool Reached();
    void Release() { armed_ = false; }

private:
    std::atomic<bool> armed_{false};
    std::atomic<bool> held_{false};
    std::atomic<int64_t> from_{0};
};

class RoadTest : public EnglishWizardTest {
protected:
    static constexpr int kWorkTimeoutMs = 60000;

    // A lost card of a FAT of Bits made and its bytes put behind the card partition of the
    // fake drive tree (card_, cardBytes_); False when the card could not be made.
    bool InsertLostCard(int bits);
    QString Card() const { return drives_.Dev(QStringLiteral("sdc1")); }
    testing_support::FaultMedium& Medium() { return *medium_; }

    // The window shown on the welcome page, the disk page over the fake drives.
    void Start(FlowRig& rig);
    // The card chosen in the disk page's list.
    void ChooseCard();
    // From the welcome page in typical mode: the card chosen and scanned, up to its found files.
    void ScanTheCard(FlowRig& rig);
    // Advanced mode, Next, and the action's button on the action page.
    static void ChooseAction(FlowRig& rig,
                             XLoom::TXRadioButton* (XQV::TXQVActionFrm::*button)() const);
    // Waits on the page of running work until the work has moved the wizard on.
    static bool WorkEnds(FlowRig& rig, XQV::TXKVTPageID workPage);
    static bool NoThreadLeft(FlowRig& rig);
    // From the found files: Next, the folder answered, the restore run to the finish page.
    static void Restore(FlowRig& rig, const QString& folder);
    // Every photo is among the files of Folder, byte for byte.
    static void ExpectRestored(const QList<QByteArray>& photos, const QString& folder);

    testing_support::FakeDrives drives_;
    testing_support::FaultVolumeScope volumes_;
    std::unique_ptr<LostCard> card_;
    QByteArray cardBytes_;
    std::shared_ptr<testing_support::FaultMedium> medium_;
    XQV::TXQVDiskFrm* disk_ = nullptr;
    QTemporaryDir out_;
};

// The disk page: the size it announces for each way of giving one (a standard size, a typed
// size in the C and the German number format, text that is no size, a hidden size group),
// how probing the chosen drive decides the size group and the not-ready flag, and reading
// the drives again.
#include "appframe/controls/composer.h"
#include "appframe/dialogs/help_dialog.h"
#include "appframe/language/language.h"
#include "appframe/shell/drive_combo_box.h"
#include "core/errors/thread_errors.h"
#include "core/text/format_settings.h"
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/sources/disk_io.h"
#include "recovery/sources/disk_message.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/fake_drives.h"
#include "tests/wizard/heard_notifications.h"
#include "tests/wizard/page_engine.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/disk_sizes.h"
#include "wizard/skin/orange_kvt_skin_data.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <gtest/gtest.h>

using namespace XQV;
using testing_support::FakeDrives;

namespace {

// What a drive does when it is probed: opens with its total size, or fails with a code.
struct FakeDrive {
    int64_t TotalBytes = 0;
    int ErrorCode = 0;
};

class FakeDiskIO : public TXCustomDiskIO {
    X_OBJECT(FakeDiskIO, TXCustomDiskIO)
public:
    QMap<QString, FakeDrive> Drives;
    QStringList Opened;

protected:
    void DoOpen() override {
        Opened << Name();
        const FakeDrive drive = Drives.value(Name(), FakeDrive{0, XCore::xecDeviceNotReady});
        if (drive.ErrorCode)
            XCore::SetThreadError(drive.ErrorCode, 0, Name(), true);
        MutableDiskInfo().TotalBytes = drive.TotalBytes;
    }
};
X_DEFINE_CLASS(FakeDiskIO)

XCore::TXFormatSettings GermanNumbers() {
    const QLocale german(QLocale::German, QLocale::Germany);
    XCore::TXFormatSettings settings;
    settings.DecimalSeparator = german.decimalPoint().front();
    settings.ThousandSeparator = german.groupSeparator().front();
    return settings;
}

class DiskFrame : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        numbers_ = XCore::CurrentFormatSettings();
        page.reset(host::Construct<TXQVDiskFrm>());
        io = host::Construct<FakeDiskIO>();
        page->SetDiskIO(io);
    }
    void TearDown() override {
        page.reset();
        XCore::SetCurrentFormatSettings(numbers_);
        AppUiTest::TearDown();
    }
    // Chooses the drive at Device of the fake tree's list.
    void Choose(const QString& device) {
        for (int i = 0; i < page->DriveBox()->count(); ++i)
            if (page->DriveBox()->ShownDrive(i)->Device == device)
                page->DriveBox()->setCurrentIndex(i);
        ASSERT_EQ(page->DriveBox()->GetSelectedDrive(), device);
    }

    FakeDrives drives;
    host::Owned<TXQVDiskFrm> page;
    FakeDiskIO* io = nullptr;

private:
    XCore::TXFormatSettings numbers_;
};

struct SizeCase {
    const char* name;
    bool german;
    bool groupShown;
    bool standard;
    int index;
    const char* typed;
    bool gigabytes;
    int64_t bytes;
    int64_t custom;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskSizeTable : public DiskFrame, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DiskSizeTable, AnnouncesTheSizeGivenInBytes) {
    const SizeCase& c = GetParam();
    XCore::SetCurrentFormatSettings(c.german ? GermanNumbers() : XCore::InvariantFormatSettings());
    HeardNotifications<TXDiskAspect> heard(page.get());
    page->SizeGroupBox()->setVisible(c.groupShown);
    (c.standard ? page->FixedSizeBtn() : page->CustomSizeBtn())->click();
    page->SizeBox()->setCurrentIndex(c.index);
    page->SizeEdit()->setText(QString::fromUtf8(c.typed));
    page->MBGBComboBox()->setCurrentIndex(c.gigabytes ? 1 : 0);
    page->NotifyDisk();
    ASSERT_NE(heard.Last(), nullptr);
    EXPECT_EQ(heard.Last()->Size, c.bytes);
    EXPECT_EQ(page->CustomSize(), c.custom);
    EXPECT_EQ(heard.Last()->Name, page->DriveBox()->GetSelectedDrive());
    // Typing is only possible in the custom size.
    EXPECT_EQ(page->SizeEdit()->isEnabled(), !c.standard);
    EXPECT_EQ(page->SizeBox()->isEnabled(), c.standard);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DiskSizeTable,
    ::testing::Values(
        // "4.7 GB" is a recordable DVD's 4813 MiB.
        SizeCase{"StandardDvd", false, true, true, 12, "8", false, 4813 * MiB, 0},
        SizeCase{"StandardLast", false, true, true, 17, "8", false, 131072 * MiB, 0},
        SizeCase{"OnePointFiveGB", false, true, false, 0, "1.5", true, 2 * GiB, 2},
        // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4.
        SizeCase{"TwoPointFiveMB", false, true, false, 0, "2.5", false, 2 * MiB, 2},
        SizeCase{"ThreePointFiveMB", false, true, false, 0, "3.5", false, 4 * MiB, 4},
        SizeCase{"NotANumber", false, true, false, 0, "abc", true, 0, 0},
        SizeCase{"Negative", false, true, false, 0, "-5", true, 0, 0},
        SizeCase{"TooLargeForBytes", false, true, false, 0, "1e30", true, 0, 0},
        SizeCase{"LargestGigabytes", false, true, false, 0, "8589934591", true, 8589934591 * GiB,
                 8589934591},
        SizeCase{"GroupHidden", false, false, false, 0, "7", true, 0, 0},
        SizeCase{"GermanOnePointFiveGB", true, true, false, 0, "1,5", true, 2 * GiB, 2},
        SizeCase{"GermanTwoPointFiveMB", true, true, false, 0, "2,5", false, 2 * MiB, 2},
        // The German format has no decimal point.
        SizeCase{"GermanWithPoint", true, true, false, 0, "1.5", true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProbeCase {
    const char* name;
    FakeDrive drive;
    bool groupShown;
    QString typed;
    uint8_t flag;
    int64_t bytes;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class DriveProbeTable : public DiskFrame, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(DriveProbeTable, DecidesTheSizeGroupAndTheNotReadyFlag) {
    const ProbeCase& c = GetParam();
    const QString card = drives.Dev("sdc1");
    io->Drives[card] = c.drive;
    page->DriveBox()->SetSource(drives.Source());
    // The card is chosen first when the list is built: another drive before it.
    Choose(drives.Dev("sdb"));
    page->SizeEdit()->setText(QStringLiteral("8"));
    HeardNotifications<TXDiskAspect> heard(page.get());
    Choose(card);
    EXPECT_EQ(io->Opened.last(), card);
    EXPECT_EQ(!page->SizeGroupBox()->isHidden(), c.groupShown);
    EXPECT_EQ(page->SizeEdit()->text(), c.typed);
    EXPECT_EQ(page->DiskFlag(), c.flag);
    EXPECT_EQ(page->DiskErrorCode(), c.drive.ErrorCode);
    ASSERT_NE(heard.Last(), nullptr);
    EXPECT_EQ(heard.Last()->Name, card);
    EXPECT_EQ(heard.Last()->NotReady, c.flag == 1);
    EXPECT_EQ(heard.Last()->Size, c.bytes);
    // The probe leaves no error behind for whatever runs next.
    EXPECT_EQ(XCore::GetThreadErrorCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveProbeTable,
    ::testing::Values(
        // The drive's own size is used: nothing to choose, and 0 announced.
        ProbeCase{"KnownSize", {2 * MiB, 0}, false, "8", 0, 0},
        // No size reported: the user chooses one, the first standard size at first.
        ProbeCase{"SizeZero", {0, 0}, true, "0.00", 0, 8 * MiB},
        ProbeCase{"AccessDenied", {0, XCore::xecAccessDenied}, false, "", 1, 0},
        ProbeCase{"NoMedium", {0, XCore::xecDeviceNotReady}, false, "", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// After a refresh the card is chosen (the system's disk is listed last), and probed once.
TEST_F(DiskFrame, RefreshingChoosesTheCardAndProbesItOnce) {
    page->DriveBox()->SetSource(drives.Source());
    ASSERT_GT(page->DriveBox()->count(), 2);
    page->DriveBox()->setCurrentIndex(page->DriveBox()->count() - 1);
    io->Opened.clear();
    page->RefreshDrivesBtnClick();
    EXPECT_EQ(page->DriveBox()->GetSelectedDrive(), drives.Dev("sdc1"));
    EXPECT_EQ(io->Opened, QStringList{drives.Dev("sdc1")});

    // With a single drive (the empty CD drive) that one stays chosen.
    page->DriveBox()->SetDriveTypes({XLoom::TXDriveType::dtCDROM});
    io->Opened.clear();
    page->RefreshDrivesBtnClick();
    ASSERT_EQ(page->DriveBox()->count(), 1);
    EXPECT_EQ(page->DriveBox()->GetSelectedDrive(), drives.Dev("sr0"));
    EXPECT_EQ(io->Opened, QStringList{drives.Dev("sr0")});
    EXPECT_EQ(page->DiskFlag(), 1);
}

TEST_F(DiskFrame, TheCardHelpIsTheLanguagesDocument) {
    const QByteArray document("{\\rtf1 Is your card missing?}");
    host::MemoryStream source(document);
    XLoom::GlobalLg()->AddBinary(QStringLiteral("kvtcardhelp"), &source,
                                 QStringLiteral("kvtcardhelp"));
    host::Owned<TXQVDiskFrm> helped(host::Construct<TXQVDiskFrm>());
    XLoom::GlobalLg()->Clear();
    EXPECT_EQ(helped->HelpDlg()->Data()->DataStream()->Data(), document);
}

TEST_F(DiskFrame, TheSkinComposesItsDiskPanelWhenItHasOne) {
    host::Owned<TXOrangeKVTSkinData> skin(host::Construct<TXOrangeKVTSkinData>(nullptr));
    QWidget* composedIn = nullptr;
    skin->GetComposeMethods()->Add(QStringLiteral("Disk"), [&](XLoom::IXComposer& composer) {
        composedIn = composer.GetParent();
    });
    PageEngine engine(skin.get());
    host::Owned<TXQVDiskFrm> withSkin(
        host::Construct<TXQVDiskFrm>(nullptr, static_cast<XCore::IXEngine*>(engine.Engine())));
    EXPECT_EQ(composedIn, withSkin->ComposablePanel());
}

} // namespace

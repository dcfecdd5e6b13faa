// The drive picker over a fake block-device tree: which drives each set of drive types shows,
// the disk holding "/" last and the first drive that can be read chosen, a reader without a
// medium and a device that cannot be opened listed with the reason, and a refresh that finds
// a new card. Renders the picker in both
// skins to build/screens/drive_box.png.
#include "appframe/shell/drive_combo_box.h"
#include "appframe/shell/drive_texts.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/raw_volume.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/fake_drives.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <sys/sysmacros.h>

using namespace XLoom;

namespace {

using testing_support::FakeDrives;

// Names each row of the box by its path relative to the fake device folder, so a test can expect
// plain names such as "sda1" wherever the fake keeps its nodes. Rows are read from the top, so a
// comparison checks the order as well as the set.
QStringList Shown(const TXDriveComboBox& box, const FakeDrives& fake) {
    QStringList names;
    for (int i = 0; i < box.count(); ++i)
        names << QDir(fake.Dev("")).relativeFilePath(box.ShownDrive(i)->Device);
    return names;
}

// One row of the table: the types given to the box, the drives it must list from the top down, and
// the one it must choose. An empty selected means that no drive is chosen.
struct TypesCase {
    const char* name;
    TXDriveTypes types;
    QStringList shown;
    QString selected;
};

// Serves both the table and the single tests below. Those written with TEST_F have no parameter,
// so they must not call GetParam.
class DriveTypesTable : public ui_testing::UiTest, public ::testing::WithParamInterface<TypesCase> {
protected:
    // The captions' words as the English language has them.
    void SetUp() override {
        UiTest::SetUp();
        for (const auto& [id, text] : {std::pair{dtxLocalDisk, "Local disk"},
                                       {dtxRemovableDisk, "Removable disk"},
                                       {dtxCDDrive, "CD drive"},
                                       {dtxMountedOn, "on %s"},
                                       {dtxNoMedium, "no medium"},
                                       {dtxNotReady, "not ready"}})
            Language.Set(id, QString::fromLatin1(text));
    }
    // Made anew for each test, so words that one test adds do not reach the next.
    ui_testing::FakeLanguage Language;
};

TEST_P(DriveTypesTable, ShowTheirDrivesWithTheSystemDiskLastAndAReadableOneChosen) {
    const TypesCase& c = GetParam();
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    int changes = 0;
    // Hooked before the types are set, so the change made by the first filling is counted.
    box.OnChange = [&] { ++changes; };
    box.SetDriveTypes(c.types);
    EXPECT_EQ(Shown(box, fake), c.shown);
    // The empty case is handled apart, because fake.Dev of an empty name gives the device folder
    // and not an empty string.
    EXPECT_EQ(box.GetSelectedDrive(), c.selected.isEmpty() ? QString() : fake.Dev(c.selected));
    // Even the rows that list nothing expect a change. More than one is accepted, so filling the
    // box may report in several steps.
    EXPECT_GE(changes, 1);
}

// FixedAndRemovable shows both rules at once. sdb stands first but has no medium, so sdc1 is
// chosen; sda1 and sda2 come after the removable drives because sda2 holds "/". The last argument
// makes the test names from the name field, so each name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, DriveTypesTable,
    ::testing::Values(TypesCase{"None", {}, {}, {}},
                      // The first drive that opens, not the one before it that does not.
                      TypesCase{"Fixed", {TXDriveType::dtFixed}, {"sda1", "sda2"}, "sda2"},
                      TypesCase{"Removable", {TXDriveType::dtRemovable}, {"sdb", "sdc1"}, "sdc1"},
                      // The card before the system's disk, and chosen.
                      TypesCase{"FixedAndRemovable",
                                {TXDriveType::dtRemovable, TXDriveType::dtFixed},
                                {"sdb", "sdc1", "sda1", "sda2"},
                                "sdc1"},
                      TypesCase{"Optical", {TXDriveType::dtCDROM}, {"sr0"}, "sr0"},
                      TypesCase{
                          "NeverRemote", {TXDriveType::dtRemote, TXDriveType::dtNoRoot}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows come in the order of the FixedAndRemovable case: 0 is sdb, 1 is sdc1, 2 is sda1 and 3
// is sda2.
TEST_F(DriveTypesTable, CaptionsSayWhatCannotBeRead) {
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    box.SetDriveTypes({TXDriveType::dtRemovable, TXDriveType::dtFixed});
    // Stops the test here if a drive is absent, since the lines below read rows up to 3 and use
    // the pointers that ShownDrive gives for 2 and 3.
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.itemText(0).endsWith(", no medium")) << box.itemText(0).toStdString();
    EXPECT_TRUE(box.itemText(1).startsWith("CARD 2.0 MB (")) << box.itemText(1).toStdString();
    EXPECT_TRUE(box.itemText(2).endsWith(", not ready")) << box.itemText(2).toStdString();
    EXPECT_FALSE(box.ShownDrive(2)->Ready);
    EXPECT_TRUE(box.ShownDrive(3)->Ready);
}

// A drive that does not open says why, by the error its opening gave.
TEST_F(DriveTypesTable, CaptionsSayWhyADriveDoesNotOpen) {
    // These two words are not among those of SetUp, so the test adds them before it asks for a
    // caption.
    Language.Set(dtxNoPermission, QStringLiteral("no permission to read it"));
    Language.Set(dtxInUse, QStringLiteral("in use by the system"));
    // EACCES and EPERM share one wording. ENOENT stands for an error without words of its own,
    // which falls back to "not ready".
    const std::pair<int, const char*> rows[] = {{EACCES, ", no permission to read it"},
                                                {EPERM, ", no permission to read it"},
                                                {EBUSY, ", in use by the system"},
                                                {ENOENT, ", not ready"}};
    for (const auto& [error, ending] : rows) {
        SCOPED_TRACE(error);
        // The drive is filled in by hand and passed straight to DriveCaption, so no box or fake
        // tree is needed and the error can be chosen freely.
        host::DriveInfo drive;
        drive.Device = QStringLiteral("/dev/sdb1");
        drive.Size = 1 << 20;
        drive.Kind = host::DriveKind::Removable;
        drive.Ready = false;
        drive.OpenError = error;
        EXPECT_TRUE(DriveCaption(drive).endsWith(QLatin1String(ending)))
            << DriveCaption(drive).toStdString();
    }
}

TEST_F(DriveTypesTable, RefreshFindsANewCardAndSelectsAfresh) {
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    box.SetDriveTypes({TXDriveType::dtRemovable});
    // Picks sdb by hand, a drive the box would not choose itself because it has no medium. The
    // last check can then tell a fresh choice from a kept one.
    box.setCurrentIndex(0);
    EXPECT_EQ(box.GetSelectedDrive(), fake.Dev("sdb"));
    fake.Disk("sdd", true, 1024, 8, 48);
    box.RefreshDrives();
    // The new card is listed last, so sdc1 is still the first drive that can be read, and the
    // refresh goes back to it instead of keeping sdb or jumping to sdd.
    EXPECT_EQ(Shown(box, fake), QStringList({"sdb", "sdc1", "sdd"}));
    EXPECT_EQ(box.GetSelectedDrive(), fake.Dev("sdc1"));
}

// The fake drives under their usual names: /dev/NAME opens the fake node; the card is
// mounted where a desktop mounts it.
host::DriveListSource UsualNames(const FakeDrives& fake) {
    // Only the names and mounts change here. The paths now point into the real /dev, so the caller
    // must first install an opener that leads them back to the fake nodes, as DriveBoxInBothSkins
    // does.
    host::DriveListSource source = fake.Source();
    source.DeviceFolder = "/dev";
    // The numbers must agree with the names: Linux gives each such disk 16 minor numbers, so sda2
    // is 0 * 16 + 2 = 2 and sdc1 is 2 * 16 + 1 = 33.
    source.Mounts = [] {
        return std::vector<host::MountEntry>{
            {makedev(8, 2), "/", "ext4", "/dev/sda2", ""},
            {makedev(8, 33), "/media/anna/CARD", "vfat", "/dev/sdc1", ""}};
    };
    return source;
}

// Gives a picture of the whole form, or with open set, of the dropped-down list alone. The form
// lives only for this call, so the picture is taken before it goes.
QImage RenderDriveBox(const QString& skin, const FakeDrives& fake, bool open) {
    ui_testing::SkinnedTestForm form(skin);
    form.setWindowTitle("Disk");
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(new QLabel("Choose the drive to search:"));
    auto* box = new TXDriveComboBox(&form, UsualNames(fake));
    box->SetDriveTypes({TXDriveType::dtRemovable, TXDriveType::dtFixed});
    layout->addWidget(box);
    layout->addStretch();
    form.resize(460, 130);
    form.show();
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a picture.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    if (!open)
        return ui_testing::RenderPicture(&form);
    box->showPopup();
    QApplication::processEvents();
    // The list drops down in a window of its own, which a picture of the form would not contain.
    return ui_testing::RenderPicture(box->view()->window());
}

TEST_F(DriveTypesTable, DriveBoxInBothSkins) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    FakeDrives fake;
    // The opener is shared by the whole process and this one refers to the local fake, so it must
    // be put back before the test ends. A check that leaves the test early must not stand between
    // here and the restoring call.
    const host::RawVolumeOpener before =
        host::SetRawVolumeOpener([&](const QString& path, int& error) {
            // Keeps only the last part of the path: "/dev/sdc1" becomes "sdc1", which is then
            // looked up in the fake folder.
            return host::OpenSystemVolume(fake.Dev(QFileInfo(path).fileName()), error);
        });
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
        // Two pictures a skin, closed and then open. The labels are added in the same order, since
        // SideBySide is given them as parallel lists.
        pictures << RenderDriveBox(skin, fake, false) << RenderDriveBox(skin, fake, true);
        labels << "\"" + skin + "\""
               << "\"" + skin + "\", opened";
    }
    host::SetRawVolumeOpener(before);
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "drive_box").isEmpty());
}

} // namespace

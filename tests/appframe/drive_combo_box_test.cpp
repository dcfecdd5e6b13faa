// The drive picker over a fake block-device tree: which drives each set of drive types shows,
// the drive holding "/" chosen first, a reader without a medium and a device that cannot be
// opened listed as such, and a refresh that finds a new card. Renders the picker in both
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

QStringList Shown(const TXDriveComboBox& box, const FakeDrives& fake) {
    QStringList names;
    for (int i = 0; i < box.count(); ++i)
        names << QDir(fake.Dev("")).relativeFilePath(box.ShownDrive(i)->Device);
    return names;
}

struct TypesCase {
    const char* name;
    TXDriveTypes types;
    QStringList shown;
    QString selected;
};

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
    ui_testing::FakeLanguage Language;
};

TEST_P(DriveTypesTable, ShowTheirDrivesWithTheSystemDriveChosenFirst) {
    const TypesCase& c = GetParam();
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    box.SetDriveTypes(c.types);
    EXPECT_EQ(Shown(box, fake), c.shown);
    EXPECT_EQ(box.GetSelectedDrive(), c.selected.isEmpty() ? QString() : fake.Dev(c.selected));
    EXPECT_GE(changes, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveTypesTable,
    ::testing::Values(TypesCase{"None", {}, {}, {}},
                      // The system drive is chosen although another fixed drive comes first.
                      TypesCase{"Fixed", {TXDriveType::dtFixed}, {"sda1", "sda2"}, "sda2"},
                      TypesCase{"Removable", {TXDriveType::dtRemovable}, {"sdb", "sdc1"}, "sdb"},
                      TypesCase{"FixedAndRemovable",
                                {TXDriveType::dtRemovable, TXDriveType::dtFixed},
                                {"sda1", "sda2", "sdb", "sdc1"},
                                "sda2"},
                      TypesCase{"Optical", {TXDriveType::dtCDROM}, {"sr0"}, "sr0"},
                      TypesCase{
                          "NeverRemote", {TXDriveType::dtRemote, TXDriveType::dtNoRoot}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveTypesTable, CaptionsSayWhatCannotBeRead) {
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    box.SetDriveTypes({TXDriveType::dtRemovable, TXDriveType::dtFixed});
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.itemText(0).endsWith(", not ready")) << box.itemText(0).toStdString();
    EXPECT_FALSE(box.ShownDrive(0)->Ready);
    EXPECT_TRUE(box.ShownDrive(1)->Ready);
    EXPECT_TRUE(box.itemText(2).endsWith(", no medium")) << box.itemText(2).toStdString();
    EXPECT_TRUE(box.itemText(3).startsWith("CARD 2.0 MB (")) << box.itemText(3).toStdString();
}

TEST_F(DriveTypesTable, RefreshFindsANewCardAndSelectsAfresh) {
    FakeDrives fake;
    TXDriveComboBox box(nullptr, fake.Source());
    box.SetDriveTypes({TXDriveType::dtRemovable});
    box.setCurrentIndex(1);
    EXPECT_EQ(box.GetSelectedDrive(), fake.Dev("sdc1"));
    fake.Disk("sdd", true, 1024, 8, 48);
    box.RefreshDrives();
    EXPECT_EQ(Shown(box, fake), QStringList({"sdb", "sdc1", "sdd"}));
    EXPECT_EQ(box.GetSelectedDrive(), fake.Dev("sdb"));
}

// The fake drives under their usual names: /dev/NAME opens the fake node; the card is
// mounted where a desktop mounts it.
host::DriveListSource UsualNames(const FakeDrives& fake) {
    host::DriveListSource source = fake.Source();
    source.DeviceFolder = "/dev";
    source.Mounts = [] {
        return std::vector<host::MountEntry>{
            {makedev(8, 2), "/", "ext4", "/dev/sda2", ""},
            {makedev(8, 33), "/media/anna/CARD", "vfat", "/dev/sdc1", ""}};
    };
    return source;
}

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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    if (!open)
        return ui_testing::RenderPicture(&form);
    box->showPopup();
    QApplication::processEvents();
    return ui_testing::RenderPicture(box->view()->window());
}

TEST_F(DriveTypesTable, DriveBoxInBothSkins) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    FakeDrives fake;
    const host::RawVolumeOpener before =
        host::SetRawVolumeOpener([&](const QString& path, int& error) {
            return host::OpenSystemVolume(fake.Dev(QFileInfo(path).fileName()), error);
        });
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
        pictures << RenderDriveBox(skin, fake, false) << RenderDriveBox(skin, fake, true);
        labels << "\"" + skin + "\""
               << "\"" + skin + "\", opened";
    }
    host::SetRawVolumeOpener(before);
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "drive_box").isEmpty());
}

} // namespace

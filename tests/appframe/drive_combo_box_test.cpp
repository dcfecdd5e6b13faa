// The drive picker over a fake block-device tree: which drives each set of drive types shows,
// the drive holding "/" chosen first, a reader without a medium and a device that cannot be
// opened listed as such, and a refresh that finds a new card. Renders the picker in both
// skins to build/screens/drive_box.png.
#include "appframe/shell/drive_combo_box.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/raw_volume.h"
#include "tests/appframe/ui_harness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/sysmacros.h>

using namespace XLoom;

namespace {

// A block-device tree as the kernel lays it out: devices with their partitions, linked from
// the class folder; device nodes (plain files, so that they open) and label links.
class FakeDrives {
public:
    FakeDrives() {
        Disk("sda", false, 0, 8, 0);
        Partition("sda", "sda1", 2048, 8, 1, false); // cannot be opened
        Partition("sda", "sda2", 8192, 8, 2, true);  // holds "/"
        Disk("sdb", true, 0, 8, 16);                 // a card reader without a card
        Disk("sdc", true, 0, 8, 32);
        Partition("sdc", "sdc1", 4096, 8, 33, true);
        Label("CARD", "sdc1");
        Disk("sr0", false, 0, 11, 0);  // an empty CD drive
        Disk("loop0", false, 0, 7, 0); // an unused loop device is no drive
    }

    host::DriveListSource Source() const {
        host::DriveListSource source;
        source.BlockClass = dir_.filePath("class/block");
        source.DeviceFolder = dir_.filePath("dev");
        source.LabelFolder = dir_.filePath("dev/disk/by-label");
        source.Mounts = [] { return std::vector<host::MountEntry>(); };
        source.RootDevice = [] { return makedev(8, 2); };
        return source;
    }

    QString Dev(const QString& name) const { return dir_.filePath("dev/" + name); }

    void Disk(const QString& name, bool removable, qint64 sectors, int major, int minor) {
        const QString path = dir_.filePath("devices/" + name);
        QDir().mkpath(path);
        Write(path + "/removable", removable ? "1" : "0");
        Write(path + "/size", QByteArray::number(sectors));
        Write(path + "/dev", QString("%1:%2").arg(major).arg(minor).toUtf8());
        QDir().mkpath(dir_.filePath("class/block"));
        QFile::link("../../devices/" + name, dir_.filePath("class/block/" + name));
        if (sectors > 0)
            Node(name);
    }

    void Partition(const QString& disk, const QString& name, qint64 sectors, int major, int minor,
                   bool node) {
        const QString path = dir_.filePath("devices/" + disk + "/" + name);
        QDir().mkpath(path);
        Write(path + "/partition", "1");
        Write(path + "/size", QByteArray::number(sectors));
        Write(path + "/dev", QString("%1:%2").arg(major).arg(minor).toUtf8());
        QFile::link("../../devices/" + disk + "/" + name, dir_.filePath("class/block/" + name));
        if (node)
            Node(name);
    }

    void Label(const QString& label, const QString& name) {
        QDir().mkpath(dir_.filePath("dev/disk/by-label"));
        QFile::link("../../" + name, dir_.filePath("dev/disk/by-label/" + label));
    }

private:
    void Node(const QString& name) {
        QDir().mkpath(dir_.filePath("dev"));
        Write(dir_.filePath("dev/" + name), QByteArray(512, '\0'));
    }
    static void Write(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir dir_;
};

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

class DriveTypesTable : public ui_testing::UiTest,
                        public ::testing::WithParamInterface<TypesCase> {};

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
        return ui_testing::RenderWidget(&form);
    box->showPopup();
    QApplication::processEvents();
    return ui_testing::RenderWidget(box->view()->window());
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

// The drive list reads each volume through the installed opener, and takes only its name
// and label from the boot sector: no drive's FAT is walked for a free count. The system's disk
// is listed last.
#include "host/drive_list.h"
#include "tests/support/fake_drives.h"
#include "tests/support/fault_volume.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A FAT16 boot sector (19807 clusters of one sector) named "CARD"; the FAT follows it.
QByteArray Fat16Volume() {
    QByteArray data(1 << 20, '\0');
    auto* b = reinterpret_cast<uint8_t*>(data.data());
    auto put16 = [&](int at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    b[0] = 0xEB;
    put16(11, 512); // bytes per sector
    b[13] = 1;      // sectors per cluster
    put16(14, 1);   // reserved sectors
    b[16] = 2;      // FATs
    put16(17, 512); // root entries
    put16(19, 20000);
    put16(22, 80); // sectors per FAT
    b[38] = 0x29;
    std::memcpy(b + 43, "CARD       ", 11);
    b[510] = 0x55;
    b[511] = 0xAA;
    return data;
}

} // namespace

TEST(DriveList, DrivesAreReadThroughTheOpenerWithoutWalkingTheFat) {
    const std::vector<host::DriveInfo> before = host::ListDrives();
    auto it = std::find_if(before.begin(), before.end(),
                           [](const host::DriveInfo& d) { return d.Size > 0; });
    if (it == before.end())
        GTEST_SKIP() << "no block device with a size is listed here";
    const QString device = it->Device;

    testing_support::FaultVolumeScope scope;
    std::shared_ptr<testing_support::FaultMedium> medium = scope.Add(device, Fat16Volume());
    const std::vector<host::DriveInfo> drives = host::ListDrives();
    auto drive = std::find_if(drives.begin(), drives.end(),
                              [&](const host::DriveInfo& d) { return d.Device == device; });
    ASSERT_NE(drive, drives.end());
    EXPECT_EQ(drive->FileSystemName, QStringLiteral("FAT"));
    EXPECT_EQ(drive->Label, QStringLiteral("CARD"));
    ASSERT_FALSE(medium->ReadLog.empty());
    for (const auto& [offset, count] : medium->ReadLog)
        EXPECT_LE(offset + count, 512) << "read at " << offset;
}

// The disk holding "/" comes after every other drive, its partitions in their order, so that
// a card is listed before it; a device that does not open keeps the reason.
TEST(DriveList, TheSystemsDiskComesLast) {
    testing_support::FakeDrives fake;
    QStringList names;
    for (const host::DriveInfo& drive : host::ListDrives(fake.Source()))
        names << drive.Device.section(QLatin1Char('/'), -1);
    EXPECT_EQ(names, QStringList({"sdb", "sdc1", "sr0", "sda1", "sda2"}));
    const std::vector<host::DriveInfo> drives = host::ListDrives(fake.Source());
    EXPECT_EQ(drives[3].OpenError, ENOENT);
    EXPECT_EQ(drives[4].OpenError, 0);
    EXPECT_TRUE(drives[4].Ready);
}

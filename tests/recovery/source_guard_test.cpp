// Writing onto the medium being recovered is refused however the target reaches it: a FUSE
// mount of the source, a loop mount of an image-file source, a symlink or a bind mount to
// one; and a copy or restore that fails leaves every existing file as it was. These need
// root, loop devices and FUSE, and are skipped (with the reason) where the machine does not
// allow them.
#include "host/same_disk.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/mount_lab.h"
#include "tests/recovery/qvscan_run.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::DigestOf;
using testing_support::Listing;
using testing_support::MountLab;
using testing_support::RunTool;

namespace {

// A FAT card image with one file on it, in the lab folder.
QString makeCard(const QString& path) {
    fattest::FatImage fat(16, 16 * 1024);
    if (!fat.Ok() || !fat.MakeDir("/DCIM") ||
        !fat.Copy("/DCIM/A.JPG", fattest::PatternBytes(30000, 1), "2021-03-04 05:06:08"))
        return QString();
    QFile::remove(path);
    return QFile::copy(fat.Path(), path) ? path : QString();
}

struct Attempt {
    QString source;
    QString target;
    host::TargetPlace place;
};

// Each attempt is refused by the check and by qvscan (restore and image), and nothing under
// Watched nor the source changes.
void expectRefused(const std::vector<Attempt>& attempts, const QString& watched,
                   const QString& sourceFile) {
    // The kernel writes a mounted volume back on its own schedule: flush what the set-up
    // changed before the source is read, so that only qvscan's doing could change it.
    ::sync();
    const QStringList before = Listing(watched);
    const QByteArray source = DigestOf(sourceFile);
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.source.toStdString() + " -> " + a.target.toStdString());
        EXPECT_EQ(host::PlaceOfTarget(a.target, a.source), a.place);
        const QvscanRun restore = RunQvscan({"restore", a.source, a.target + "/out"});
        EXPECT_EQ(restore.exitCode, 1) << restore.err.constData();
        EXPECT_TRUE(restore.err.contains("choose a place on another disk"))
            << restore.err.constData();
        const QvscanRun image = RunQvscan({"image", a.source, a.target + "/copy.img"});
        EXPECT_EQ(image.exitCode, 1) << image.err.constData();
        EXPECT_TRUE(image.err.contains("choose a place on another disk")) << image.err.constData();
    }
    EXPECT_EQ(Listing(watched), before);
    ::sync();
    EXPECT_EQ(DigestOf(sourceFile), source);
}

} // namespace

TEST_F(MountLab, AFuseMountOfTheSourceIsRefused) {
    const QString card = makeCard(Path("card.img"));
    ASSERT_FALSE(card.isEmpty());
    const QString device = Loop(card);
    if (device.isEmpty())
        GTEST_SKIP() << "no loop device could be set up";
    const QString overDevice = Folder("fuse-device"), overFile = Folder("fuse-file");
    if (!FuseFat(device, overDevice))
        GTEST_SKIP() << "fusefat could not mount (no FUSE here)";
    // The same card mounted through its image file as well.
    const QString copy = Path("copy.img");
    ASSERT_TRUE(QFile::copy(card, copy));
    ASSERT_TRUE(FuseFat(copy, overFile));
    ASSERT_TRUE(QFileInfo::exists(overDevice + "/DCIM/A.JPG"));

    expectRefused({{device, overDevice, host::TargetPlace::Untraceable},
                   {copy, overFile, host::TargetPlace::Untraceable}},
                  overDevice, card);
    EXPECT_EQ(DigestOf(copy), DigestOf(card));
}

TEST_F(MountLab, ALoopMountOfAnImageSourceIsRefusedThroughLinksAndBindMounts) {
    const QString image = Path("volume.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(image, QByteArray(8 << 20, '\0')));
    ASSERT_TRUE(RunTool("mkfs.ext2", {"-q", "-F", image}));
    const QString device = Loop(image);
    if (device.isEmpty())
        GTEST_SKIP() << "no loop device could be set up";
    const QString mounted = Folder("mounted"), bound = Folder("bound");
    // No access times: reading the watched folder must not itself write to the volume.
    if (!Mount({"-o", "noatime", device}, mounted))
        GTEST_SKIP() << "the kernel cannot mount ext2 here";
    ASSERT_TRUE(Mount({"--bind", mounted}, bound));
    // An overlay whose changes go into the mounted volume.
    const QString lower = Folder("lower"), overlay = Folder("overlay");
    ASSERT_TRUE(QDir(mounted).mkpath("upper") && QDir(mounted).mkpath("work"));
    const bool overlaid =
        Mount({"-t", "overlay", "overlay", "-o",
               QString("lowerdir=%1,upperdir=%2/upper,workdir=%2/work").arg(lower, mounted)},
              overlay);
    ASSERT_TRUE(QFile::link(mounted, Path("link")));
    ASSERT_TRUE(QDir(mounted).mkdir("deep"));

    const auto on = host::TargetPlace::OnSource;
    expectRefused({{image, mounted, on},
                   {image, mounted + "/deep/new", on},
                   {image, Path("link"), on},
                   {image, bound, on},
                   {device, Path("link"), on},
                   {device, bound, on}},
                  mounted, image);
    if (overlaid)
        expectRefused({{image, overlay, on}, {device, overlay, on}}, mounted, image);
    // A folder beside the image is another place: the image itself is never written there.
    EXPECT_EQ(host::PlaceOfTarget(Folder("beside"), image), host::TargetPlace::Elsewhere);
    EXPECT_EQ(host::PlaceOfTarget(Path("volume.img"), image), on);
}

TEST_F(MountLab, AFailedCopyOrRestoreLeavesEveryExistingFileAsItWas) {
    fattest::FatImage fat(16, 16384);
    ASSERT_TRUE(fat.Ok());
    const QByteArray big = fattest::PatternBytes(300000, 1),
                     small = fattest::PatternBytes(20000, 2);
    ASSERT_TRUE(fat.Copy("/BIG.JPG", big, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/SMALL.JPG", small, "2021-03-04 05:06:08"));
    const QString full = Folder("full");
    if (!Mount({"-t", "tmpfs", "-o", "size=128k", "tmpfs"}, full))
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(testing_support::WriteWholeFile(full + "/keep.txt", "kept as it was"));

    const QvscanRun image = RunQvscan({"image", fat.Path(), full + "/copy.img"});
    EXPECT_EQ(image.exitCode, 1) << image.err.constData();
    EXPECT_TRUE(image.err.contains("copy.img cannot be written: the disk is full"))
        << image.err.constData();
    EXPECT_EQ(QDir(full).entryList(QDir::Files), QStringList{"keep.txt"});

    const QvscanRun restore = RunQvscan({"restore", fat.Path(), full + "/out"});
    EXPECT_EQ(restore.exitCode, 1) << restore.err.constData();
    EXPECT_TRUE(restore.err.contains("the disk is full")) << restore.err.constData();
    EXPECT_TRUE(restore.err.contains("restored 1 of 2 files")) << restore.err.constData();
    // What was written is whole; the file that did not fit is not left cut short.
    EXPECT_EQ(QDir(full + "/out").entryList(QDir::Files), QStringList{"SMALL.JPG"});
    EXPECT_EQ(testing_support::ReadWholeFile(full + "/out/SMALL.JPG"), small);
    EXPECT_EQ(testing_support::ReadWholeFile(full + "/keep.txt"), "kept as it was");
}

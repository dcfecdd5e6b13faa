// qvscan as a user runs it: a deep scan of an image file printed as tab-separated lines, a
// re-formatted card scanned whole, a copy of a card that scans like the card, and failures
// told in plain words.
#include "host/owned.h"
#include "host/registry.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/failure_texts.h"
#include "recovery/files/file_types.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/qvscan_run.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/device_node.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Qvscan, PrintsTheCarvedFilesOfAnImage) {
    QTemporaryDir dir;
    const QByteArray jpeg = fixtures::JpegFile({200, 100});
    QByteArray image(8192, '\0');
    image += jpeg;
    // Pads the image to whole 512-byte sectors. For a JPEG of 1000 bytes the size so far is 9192,
    // which is 488 past a sector boundary; 15896 bytes are added and the total is 25088, or 49
    // sectors.
    image += QByteArray(16384 - image.size() % 512, '\0');
    const QString path = dir.filePath("card.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(path, image));

    const QvscanRun run = RunQvscan({"scan", path});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // Trimming removes the final line break, which would otherwise give an empty extra line.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QList<QByteArray> fields = lines[0].split('\t');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "000001.jpg");
    EXPECT_EQ(fields[1], ".jpg");
    EXPECT_EQ(fields[3], QByteArray::number(jpeg.size()));
    // The last field is the place of the file's bytes as start+length: it begins right after the
    // 8192 zeros.
    EXPECT_EQ(fields[4], "8192+" + QByteArray::number(jpeg.size()));
}

// Chosen types are the settings' file types and are kept for the next run; a run that
// names none keeps every known type, as the wizard's typical mode does.
TEST(Qvscan, ChosenTypesAreSavedAndARunWithoutThemKeepsEveryType) {
    QTemporaryDir dir, config;
    const QString path = dir.filePath("card.img");
    QByteArray image = QByteArray(8192, '\0') + fixtures::JpegFile({64, 64});
    image += QByteArray(16384 - image.size() % 512, '\0');
    ASSERT_TRUE(testing_support::WriteWholeFile(path, image));

    // The image holds just a JPEG, so a run limited to other types succeeds and prints nothing.
    // The mixed case of .MOV also checks that the saved name is the lower-case one.
    const QvscanRun chosen = RunQvscan({"scan", path, "--types", ".avi,.MOV"}, config.path());
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err.constData();
    EXPECT_TRUE(chosen.out.isEmpty()) << chosen.out.constData();
    // Uses the same settings folder, where .avi and .mov are now stored. That the JPEG is listed
    // shows that saved types do not narrow a run without --types.
    const QvscanRun typical = RunQvscan({"scan", path}, config.path());
    ASSERT_EQ(typical.exitCode, 0) << typical.err.constData();
    EXPECT_TRUE(typical.out.startsWith("000001.jpg\t")) << typical.out.constData();

    // Points this process's registry at the folder the tool has just written, so the settings can
    // be read back with the program's own classes.
    host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser,
                                  config.filePath("corvello/registry"));
    {
        // Lives in a block of its own so that the object is released before the registry folder is
        // set back.
        host::Owned<XQV::TXKVTIni> ini(host::Construct<XQV::TXKVTIni>(nullptr));
        ASSERT_TRUE(ini->ResetAndLoadFromRegistry(QLatin1String(XQV::KVTIniKey)));
        QStringList saved;
        ini->GetFileTypes()->ListChosen(saved);
        EXPECT_EQ(saved, (QStringList{".avi", ".mov"}));
    }
    host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, QString());
}

TEST(Qvscan, RefusesBadArgumentsAndMissingSources) {
    // Exit code 2 stands for arguments that make no sense, 1 for work that was attempted and
    // failed.
    EXPECT_EQ(RunQvscan({"scan"}).exitCode, 2);
    EXPECT_EQ(RunQvscan({"scan", "/nonexistent/card.img"}).exitCode, 1);
}

namespace {

// A FAT16 card holding two folders of files, then formatted again as a user would.
struct ReformattedCard {
    fattest::FatImage image{16, 16384};
    QByteArray photo = fixtures::JpegFile({160, 120});
    // The steps stop at the first failure. The reformat has to come last, since it is what turns
    // the copied files into lost ones.
    bool Make() {
        return image.Ok() && image.MakeDir("/TRIP") && image.MakeDir("/TRIP/DAY1") &&
               image.Copy("/TRIP/DAY1/PHOTO.JPG", photo, "2021-03-04 05:06:08") &&
               image.Copy("/TRIP/DAY1/NOTE.TXT", fattest::PatternBytes(300, 2),
                          "2021-03-04 05:06:08") &&
               image.Reformat(16);
    }
};

} // namespace

TEST(Qvscan, AReformattedCardGivesBackTheFilesOfItsLostFolders) {
    ReformattedCard card;
    ASSERT_TRUE(card.Make());
    const QvscanRun run = RunQvscan({"scan", card.image.Path(), "--types", ".jpg"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    int listed = 0;
    for (const QByteArray& line : run.out.trimmed().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 5) << line.constData();
        // Found by its folder's entry; the carver does not list the same bytes again.
        if (fields[0] == "PHOTO.JPG") {
            // Counts the lines bearing the original name. Together with the total of one line
            // below, this excludes both a missing entry and a second listing of the same bytes
            // under a numbered name.
            ++listed;
            EXPECT_TRUE(fields[2].contains("deleted")) << line.constData();
            EXPECT_EQ(fields[3], QByteArray::number(card.photo.size()));
        }
    }
    EXPECT_EQ(listed, 1) << run.out.constData();
    EXPECT_EQ(run.out.trimmed().split('\n').size(), 1) << run.out.constData();
}

TEST(Qvscan, RestoreWritesTheFoundFilesIntoTheFolder) {
    ReformattedCard card;
    ASSERT_TRUE(card.Make());
    QTemporaryDir dir;
    // Not created here: the tool has to make the target folder itself.
    const QString folder = dir.filePath("out");
    const QvscanRun run = RunQvscan({"restore", card.image.Path(), folder, "--types", ".jpg,.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(testing_support::ReadWholeFile(folder + "/PHOTO.JPG"), card.photo)
        << run.out.constData();
    EXPECT_EQ(testing_support::ReadWholeFile(folder + "/NOTE.TXT"), fattest::PatternBytes(300, 2));
    // The summary goes to the error stream, which leaves the standard output for the list of
    // files.
    EXPECT_TRUE(run.err.contains("restored 2 files")) << run.err.constData();
}

TEST(Qvscan, ACopyOfACardScansLikeTheCard) {
    ReformattedCard card;
    ASSERT_TRUE(card.Make());
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.img");
    const QvscanRun imaging = RunQvscan({"image", card.image.Path(), copy});
    ASSERT_EQ(imaging.exitCode, 0) << imaging.err.constData();
    // The copy is expected under its final name alone, with no .part file beside it.
    EXPECT_FALSE(QFile::exists(copy + ".part"));

    const QvscanRun source = RunQvscan({"scan", card.image.Path()});
    const QvscanRun copied = RunQvscan({"scan", copy});
    ASSERT_EQ(source.exitCode, 0);
    ASSERT_EQ(copied.exitCode, 0) << copied.err.constData();
    // Without this check two empty outputs would compare as equal and the test would prove
    // nothing.
    EXPECT_FALSE(source.out.isEmpty());
    EXPECT_EQ(copied.out, source.out);
}

TEST(Qvscan, ImagingNeverWritesOverItsSource) {
    QTemporaryDir dir;
    const QString path = dir.filePath("card.img");
    const QByteArray bytes =
        QByteArray(8192, '\0') + fixtures::JpegFile({64, 64}) + QByteArray(4096, '\0');
    ASSERT_TRUE(testing_support::WriteWholeFile(path, bytes));

    const QvscanRun run = RunQvscan({"image", path, path});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(path), bytes);
    // An unknown --on-error answer is an argument mistake, hence exit code 2 and not the 1 of a
    // failed run.
    EXPECT_EQ(RunQvscan({"image", path, dir.filePath("x.img"), "--on-error", "maybe"}).exitCode, 2);
}

TEST(Qvscan, NeverWritesOntoTheDiskItRecoversFrom) {
    QTemporaryDir dir;
    // The temporary folder's own disk serves as the source, so any target inside that folder lies
    // on the disk being read.
    const QString device = testing_support::DeviceNodeOf(dir.path());
    if (device.isEmpty())
        GTEST_SKIP() << "the temporary folder lies on no block device with a node in /dev";
    for (const char* command : {"restore", "image"}) {
        SCOPED_TRACE(command);
        const QString target = dir.filePath(QStringLiteral("out-") + QLatin1String(command));
        const QvscanRun run = RunQvscan({command, device, target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("lies on the disk being recovered")) << run.err.constData();
        // The refusal must come before the target is created; even an empty file or folder would
        // be a write to the source disk.
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST(Qvscan, RefusesSourcesThatAreNeitherDisksNorFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& source : {fifo, dir.path(), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(source.toStdString());
        const QvscanRun run = RunQvscan({"scan", source});
        EXPECT_EQ(run.exitCode, 1); // at once: reading a FIFO would wait for a writer for ever
        EXPECT_TRUE(run.err.contains("neither a disk nor an image file")) << run.err.constData();
    }
    // The engine refuses them too, as an image and as a device.
    for (const scantest::ScanRequest& request :
         {scantest::ImageScan(fifo), scantest::DeviceScan(fifo)}) {
        // Runs the scan inside the test process, past the tool's own check of its arguments, so
        // the engine's refusal is seen separately.
        const scantest::ScanOutcome o = scantest::RunDeepScan(request);
        ASSERT_TRUE(o.Ended);
        EXPECT_NE(o.Error.Code, 0);
        EXPECT_TRUE(o.Files.empty());
    }
}

// Names read from the medium are its author's: control characters (which a terminal obeys)
// are printed escaped and replaced in restored names, a blank name gets a made-up one, and
// no restored file is hidden.
TEST(Qvscan, HostileNamesAreRestoredAndPrintedSafely) {
    fattest::FatImage fat(16, 16384);
    ASSERT_TRUE(fat.Ok());
    const QByteArray first = fattest::PatternBytes(3000, 1),
                     second = fattest::PatternBytes(4000, 2);
    ASSERT_TRUE(fat.Copy("/A.JPG", first, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/B.JPG", second, "2021-03-04 05:06:08"));
    fattest::ImageEdit edit(fat.Path());
    const qsizetype root = qsizetype(edit.Boot.RootDirOffset());
    // A FAT entry stores its name as 8 characters padded with spaces plus 3 for the extension,
    // without the dot. The search starts at the root directory so that the same bytes earlier in
    // the image are not taken for the entry.
    const qsizetype a = edit.Bytes.indexOf("A       JPG", root),
                    b = edit.Bytes.indexOf("B       JPG", root);
    // indexOf gives -1 when nothing is found, so this also stops the test before it would edit at
    // a bad position.
    ASSERT_GE(a, root);
    ASSERT_GE(b, root);
    // Bytes that the code page leaves as C1 controls, and a blank name.
    edit.Bytes.replace(a, 8, QByteArray("\x81\x8D\x8F\x90\x9DX  ", 8));
    edit.Bytes.replace(b, 8, QByteArray(8, ' '));
    ASSERT_TRUE(edit.Save());

    QTemporaryDir out;
    const QvscanRun run = RunQvscan({"restore", fat.Path(), out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QString printed = QString::fromUtf8(run.out);
    // Line breaks and tabs are allowed since they separate lines and fields. Everything else below
    // 0x20, and 0x7F to 0x9F, must not reach the output.
    for (QChar c : printed)
        EXPECT_FALSE((c.unicode() < 0x20 && c != '\n' && c != '\t') ||
                     (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            << "a control character was printed: " << int(c.unicode());
    // The doubled backslashes stand for single ones in the output, so each control byte shows up
    // as four visible characters such as \x81.
    EXPECT_TRUE(printed.contains("\\x81\\x8d\\x8f\\x90\\x9dX.JPG")) << run.out.constData();

    // Hidden files are listed too, so a restored name starting with a dot would appear here and
    // fail the comparison.
    QStringList restored = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    restored.sort();
    // Each of the five controls becomes one underscore and the X is kept. The blank name becomes
    // the number 000001 with its extension, and the contents below show which file received which
    // name.
    EXPECT_EQ(restored, (QStringList{"000001.JPG", "_____X.JPG"}));
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("_____X.JPG")), first);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("000001.JPG")), second);
}

namespace {

// What a user reads when the work cannot be done, and the path it must name.
struct Said {
    QByteArray text;
    QString path;
    // When this is set the other two fields are empty and the test is skipped rather than judged.
    const char* skip = nullptr; // why this machine cannot show it
};

// The folder and the card a failure is shown with; both readable by a user without root.
struct FailureScene {
    QTemporaryDir dir;
    ReformattedCard card;
    QString folder;
    bool Make() {
        // QTemporaryDir makes a folder for its owner alone, so others need the read and enter
        // rights added. They get no right to write, which is what makes restoring into the folder
        // fail for a user without root.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadOther | QFileDevice::ExeOther;
        folder = dir.filePath("out");
        return card.Make() && QDir().mkpath(folder) && QFile::setPermissions(dir.path(), open) &&
               QFile::setPermissions(folder, open) &&
               QFile::setPermissions(card.image.Folder(), open) &&
               QFile::setPermissions(card.image.Path(), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ReadOther);
    }
};

Said failed(const QvscanRun& run, const QString& path) {
    // The runner gives -1 when it could not change the user, which says nothing about the tool, so
    // the case is skipped.
    if (run.exitCode == -1)
        return {{}, {}, "this process cannot run the tool as another user"};
    EXPECT_EQ(run.exitCode, 1) << run.err.constData();
    return {run.err, path};
}

struct FailureCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they need comes in through the scene.
    Said (*say)(FailureScene& scene);
    std::vector<const char*> words;
};
// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

const FailureCase kFailures[] = {
    {"NoPermissionOnTheDevice",
     [](FailureScene& scene) {
         const QString device = testing_support::DeviceNodeOf(scene.dir.path());
         if (device.isEmpty())
             return Said{{}, {}, "the temporary folder lies on no block device"};
         return failed(RunQvscanUnprivileged({"scan", device}), device);
     },
     {"cannot be opened", "permission denied", "\"disk\" group", "root"}},
    {"MissingSource",
     [](FailureScene& scene) {
         // The scene's card lies in a folder of its own, so no file of this name exists here.
         const QString missing = scene.dir.filePath("card.img");
         return failed(RunQvscan({"scan", missing}), missing);
     },
     {"no such device or file"}},
    {"UnwritableFolder",
     [](FailureScene& scene) {
         // The source can be read by this user and the folder entered, so the failure comes only
         // when the first file is written. The message must therefore name that file and not just
         // the folder.
         return failed(RunQvscanUnprivileged(
                           {"restore", scene.card.image.Path(), scene.folder, "--types", ".jpg"}),
                       scene.folder + "/PHOTO.JPG");
     },
     {"cannot be written", "permission denied"}},
    {"FolderOnTheSource",
     [](FailureScene& scene) {
         const QString device = testing_support::DeviceNodeOf(scene.dir.path());
         if (device.isEmpty())
             return Said{{}, {}, "the temporary folder lies on no block device"};
         // Run with the test's own rights, so the refusal is about where the folder lies, not
         // about permissions.
         return failed(RunQvscan({"restore", device, scene.folder}), scene.folder);
     },
     {"lies on the disk being recovered", "another disk"}},
    // A full disk as the restore records it; the tool prints this message for it.
    {"DiskFull",
     [](FailureScene&) {
         // Built by hand, so no disk has to be filled. The error carries only the file's name, and
         // the message must join it to the target folder to give the full path.
         const XCore::TXErrorData full =
             XCore::TXErrorData::Create(XCore::xecWrite, ENOSPC, "IMG_0103.JPG");
         return Said{XQV::FailureMessage(full, "/media/backup").toUtf8(),
                     "/media/backup/IMG_0103.JPG"};
     },
     {"cannot be written", "the disk is full"}},
};

class QvscanFailures : public ::testing::TestWithParam<FailureCase> {};

} // namespace

TEST_P(QvscanFailures, SayWhatWentWrongInPlainWordsWithThePath) {
    FailureScene scene;
    ASSERT_TRUE(scene.Make());
    const Said said = GetParam().say(scene);
    // Checked before the expectations, which would all fail on the empty text of a skipped case.
    if (said.skip)
        GTEST_SKIP() << said.skip;
    const QString text = QString::fromUtf8(said.text);
    EXPECT_TRUE(text.contains(said.path)) << said.text.constData();
    for (const char* word : GetParam().words)
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << " in: " << said.text.constData();
    // The plain message must not mention an error code; codes belong to the JSON form tested
    // below.
    EXPECT_FALSE(text.contains("code")) << said.text.constData();
}

// The case name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, QvscanFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Qvscan, WithJsonAFailureKeepsItsCode) {
    FailureScene scene;
    ASSERT_TRUE(scene.Make());
    // The same failure as the UnwritableFolder case, now reported in JSON.
    const QvscanRun run = RunQvscanUnprivileged(
        {"restore", scene.card.image.Path(), scene.folder, "--types", ".jpg", "--json"});
    if (run.exitCode == -1)
        GTEST_SKIP() << "this process cannot run the tool as another user";
    EXPECT_EQ(run.exitCode, 1);
    // The error object is expected as the last line, so other lines may stand before it.
    const QByteArray line = run.err.trimmed().split('\n').last();
    // Text that is not JSON gives empty objects and values here, so a malformed line shows up as
    // failed comparisons and not as a crash.
    const QJsonObject error = QJsonDocument::fromJson(line).object().value("error").toObject();
    EXPECT_EQ(error.value("operation").toString(), "Restore") << line.constData();
    EXPECT_EQ(error.value("code").toInt(), int(XCore::xecFileAccessDenied)) << line.constData();
    EXPECT_EQ(error.value("systemCode").toInt(), EACCES);
    EXPECT_TRUE(error.value("message").toString().contains("permission denied"));
}

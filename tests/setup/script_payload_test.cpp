// Scripts and logs in containers: the payload builder packs the sample script, and what the
// installer reads back equals what went in.
#include "setup/base/payload_trailer.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/script/script_filers.h"
#include "setup/script/script_text.h"
#include "setup/script/system_items.h"
#include "tests/setup/sample_script.h"

#include "host/owned.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace XInstall;

namespace {

// True only if the file opened and took every byte. An existing file is replaced, which lets a
// test overwrite what SetUp wrote.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to check for itself.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs kwpayload; the exit code, with its error output in Errors.
int runTool(const QStringList& args, QString* errors = nullptr) {
    // A tool that does not start, runs longer than a minute or crashes gives -1. The tests compare
    // with exactly 0 or 1, so none of these can pass for a refusal by the tool. Errors is left as
    // it was when the wait fails.
    QProcess tool;
    tool.start(QStringLiteral(KWPAYLOAD_PATH), args);
    if (!tool.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Compares the two scripts from the outside in: the script's own values, its design, its
// languages, its applications and then its items. Items are paired by position, so a changed order
// counts as a difference too.
void expectSameScript(TXInstall* expected, TXInstall* loaded) {
    EXPECT_TRUE(SameItemProperties(expected, loaded));
    EXPECT_TRUE(SameItemProperties(expected->Design(), loaded->Design()));
    EXPECT_EQ(loaded->LgIDs()->Lines, expected->LgIDs()->Lines);
    EXPECT_EQ(loaded->LgIDs()->DefaultLgID(), expected->LgIDs()->DefaultLgID());
    // The counts are asserted before each loop so that it does not index past the end of a shorter
    // list. A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(loaded->AppItems()->Count(), expected->AppItems()->Count());
    for (int i = 0; i < expected->AppItems()->Count(); ++i) {
        TXUIAppItem* a = expected->AppItems()->Items(i);
        TXUIAppItem* b = loaded->AppItems()->Items(i);
        EXPECT_TRUE(SameItemProperties(a, b));
        EXPECT_EQ(b->CleanFolders()->Lines, a->CleanFolders()->Lines);
        EXPECT_EQ(b->UIInfoText(QStringLiteral("Publisher"), 9), "Velmora");
        EXPECT_EQ(b->TitleExtensionText(1031), "(Deutsch)");
    }
    ASSERT_EQ(loaded->Items().Count(), expected->Items().Count());
    for (int i = 0; i < expected->Items().Count(); ++i)
        EXPECT_TRUE(SameItemProperties(expected->Items().Items(i), loaded->Items().Items(i)))
            << expected->Items().Items(i)->ClassName().toStdString();
    EXPECT_EQ(loaded->InstallItems().Count(), expected->InstallItems().Count());
}

// An uninstall log of one application with undo items of several classes.
void fillLog(TXUndo* log) {
    // FillProperties inverts flags, so optRestart is set by hand on the log itself, which is not
    // filled that way.
    auto* app = static_cast<TXUIAppItem*>(log->AppItems()->Add());
    XInstallTests::FillProperties(app, 4);
    log->optRestart = true;
    for (const host::MetaClass* cls :
         {&TXUIDelFileItem::StaticClass(), &TXUIDelFolderItem::StaticClass(),
          &TXUIDelRegValItem::StaticClass(), &TXUIDelRegKeyItem::StaticClass()}) {
        auto* item = dynamic_cast<TXUICustomItem*>(host::CompleteConstruction(cls->NewInstance()));
        // The seed is the number of items already in the log, 0 to 3, so the four items get
        // different values and a mix-up between them would be noticed.
        XInstallTests::FillProperties(item, log->Items().Count());
        log->Items().Add(item);
    }
}

// Returns the first file item in list order, or null if there is none. The item still belongs to
// the script, so the pointer is good only as long as the script is.
TXUIFileItem* fileItem(TXCustomUI* ui) {
    for (int i = 0; i < ui->Items().Count(); ++i)
        if (auto* file = dynamic_cast<TXUIFileItem*>(ui->Items().Items(i)))
            return file;
    return nullptr;
}

// Lays out a temporary folder for the payload tool: the bodies under "files" and the script text
// beside it. The expected values stay in memory: body_ and bannerBytes_ for the contents, script_
// for everything else. The folder is deleted with the fixture.
class Payload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        body_ = XInstallTests::NoiseBytes(100 * 1024, 35);
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("files")));
        ASSERT_TRUE(writeFile(path("files/body.bin"), body_));
        QImage banner(64, 16, QImage::Format_RGB32);
        banner.fill(QColor(20, 80, 160));
        // The PNG is encoded into bannerBytes_ through this buffer, so the bytes compared later
        // are the same ones that were written to disk.
        QBuffer png(&bannerBytes_);
        png.open(QIODevice::WriteOnly);
        ASSERT_TRUE(banner.save(&png, "PNG"));
        ASSERT_TRUE(writeFile(path("files/banner.png"), bannerBytes_));
        script_.reset(host::Construct<TXInstall>());
        // The script names its bodies relative to the "files" folder, which is what the tool gets
        // as --files. Nothing is loaded into script_ here; the tool reads the contents when it
        // builds the payload.
        XInstallTests::MakeSampleScript(script_.get(), QStringLiteral("body.bin"),
                                        QStringLiteral("banner.png"));
        ASSERT_TRUE(writeFile(path("script.txt"), WriteScriptText(script_.get())));
    }

    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    QTemporaryDir dir_;
    QByteArray body_, bannerBytes_;
    host::Owned<TXInstall> script_;
};

// Takes the whole way from script text to installer: "build" turns the text and the bodies into a
// payload, "pack" puts it behind a program, and the loader reads it back. The layout of the packed
// file is checked byte by byte first, so that a load failure further down can be told from a
// packing error.
TEST_F(Payload, BuilderPacksTheSampleAndTheInstallerReadsItBackEqual) {
    QString errors;
    ASSERT_EQ(runTool({"build", path("script.txt"), "--files", path("files"), "--lang",
                       SETUP_ENGLISH_LANGUAGE, "-o", path("payload.bin")},
                      &errors),
              0)
        << errors.toStdString();
    // A stand-in program, packaged after its last byte with the trailer naming the offset.
    ASSERT_TRUE(writeFile(path("program"), QByteArray(5000, 'P')));
    ASSERT_EQ(runTool({"pack", path("program"), path("payload.bin"), "-o", path("setup")}), 0);
    const QByteArray packaged = readFile(path("setup"));
    const QByteArray payloadBytes = readFile(path("payload.bin"));
    // The program has 5000 bytes and the payload starts at 8192, so the 3192 bytes between them
    // must all be zero. The payload follows unchanged, and the trailer closes the file.
    const int64_t offset = 8192;
    ASSERT_EQ(packaged.size(), offset + payloadBytes.size() + kPayloadTrailerSize);
    EXPECT_EQ(packaged.left(5000), QByteArray(5000, 'P'));
    EXPECT_EQ(packaged.mid(5000, int(offset) - 5000).count('\0'), offset - 5000);
    EXPECT_EQ(packaged.mid(offset, payloadBytes.size()), payloadBytes);
    EXPECT_EQ(PackagedPayloadOffset(path("setup")), offset);

    // The same payload is loaded twice, from inside the packed program and from its own file at
    // offset 0. The result must not depend on where the container starts.
    for (const auto& [container, at] :
         {std::pair{path("setup"), offset}, std::pair{path("payload.bin"), int64_t(0)}}) {
        SCOPED_TRACE(container.toStdString());
        host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
        ASSERT_TRUE(
            LoadFilerFromFileAt(container, TXInstallFiler::StaticClass(), payload.get(), at))
            << XError().Code;
        TXInstall* loaded = payload->PayloadScript();
        expectSameScript(script_.get(), loaded);
        TXUIFileItem* file = fileItem(loaded);
        ASSERT_NE(file, nullptr);
        // Unlike script_, the loaded script carries the contents themselves, so they are compared
        // with the bytes kept by the fixture.
        EXPECT_TRUE(file->Data()->DataStream()->Data() == body_);
        EXPECT_EQ(file->Data()->FileName(), "body.bin");
        EXPECT_EQ(file->DataItemID, 3);
        EXPECT_TRUE(loaded->Design()->TopImage()->DataStream()->Data() == bannerBytes_);
        ASSERT_EQ(payload->PayloadLanguages()->Count(), 1);
        EXPECT_TRUE(payload->PayloadLanguages()->Items(0)->Data()->DataStream()->Data() ==
                    readFile(QStringLiteral(SETUP_ENGLISH_LANGUAGE)));
    }
    // An installer cut short (an incomplete download) has no trailer, and its payload is
    // refused, not half installed.
    ASSERT_TRUE(writeFile(path("cut"), packaged.left(packaged.size() - 64)));
    // Without a trailer the function answers with the length of the file, the place where an
    // appended payload would begin.
    EXPECT_EQ(PackagedPayloadOffset(path("cut")), packaged.size() - 64);
    host::Owned<TXInstallPayload> cut(host::Construct<TXInstallPayload>());
    // The offset known from the complete file is passed in, so the load does reach the start of
    // the payload and fails only because its end is gone.
    EXPECT_FALSE(
        LoadFilerFromFileAt(path("cut"), TXInstallFiler::StaticClass(), cut.get(), offset));
    EXPECT_EQ(XError().Code, xieEndRecordMissing);
}

struct BuildFailure {
    const char* Name;
    const char* Script; // empty: the sample
    const char* Extra;  // one more argument pair: "--lang FILE" (a file under the folder)
    const char* Reason; // a part of the message
};

void PrintTo(const BuildFailure& c, std::ostream* os) {
    *os << c.Name;
}

// Payload is already a googletest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BuildFailures : public Payload, public testing::WithParamInterface<BuildFailure> {};

TEST_P(BuildFailures, StopWithAMessage) {
    const BuildFailure& c = GetParam();
    // An empty Script keeps the sample that SetUp wrote, for rows in which something other than
    // the script is at fault.
    if (*c.Script) {
        ASSERT_TRUE(writeFile(path("script.txt"), c.Script));
    }
    QStringList args{"build", path("script.txt"), "--files", path("files"),
                     "-o",    path("payload.bin")};
    if (*c.Extra)
        args << "--lang" << dir_.filePath(QLatin1String(c.Extra));
    QString errors;
    // Exactly 1 is the tool's own refusal; -1 from runTool would mean that it crashed or did not
    // finish.
    EXPECT_EQ(runTool(args, &errors), 1);
    EXPECT_TRUE(errors.contains(QLatin1String(c.Reason))) << errors.toStdString();
    // A failed build must leave no payload file that a later step could take for a complete one.
    EXPECT_FALSE(QFile::exists(path("payload.bin")));
}

// Each row breaks one thing and names the part of the message that must tell it. TXInstall as a
// second object is a known class but not an item, and gets the same answer as an unknown name.
// "../script.txt" does exist next to the files folder, so that row shows the name itself being
// refused, not a file that was not found.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildFailures,
    testing::Values(
        BuildFailure{"not_a_script", "hello\r\n", "", "an object must start here"},
        BuildFailure{"log_for_script", "object TXUndo\r\nend\r\n", "", "must be a TXInstall"},
        BuildFailure{"unknown_item_class",
                     "object TXInstall\r\nend\r\nobject TXUIBogusItem\r\nend\r\n", "",
                     "no item class"},
        BuildFailure{"object_not_an_item", "object TXInstall\r\nend\r\nobject TXInstall\r\nend\r\n",
                     "", "no item class"},
        BuildFailure{"body_outside_folder",
                     "object TXInstall\r\nend\r\nobject TXUIFileItem\r\n  Data.FileName = "
                     "'../script.txt'\r\nend\r\n",
                     "", "not a name inside"},
        BuildFailure{"body_missing",
                     "object TXInstall\r\nend\r\nobject TXUIFileItem\r\n  Data.FileName = "
                     "'missing.bin'\r\nend\r\n",
                     "", "not a file inside"},
        BuildFailure{"language_not_a_container", "", "files/body.bin", "not a language"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Tail holds the last bytes of a file and FileSize its full length; they are given separately, so
// a row needs no real file. An empty Offset means that no trailer is recognised.
struct TrailerCase {
    const char* Name;
    QByteArray Tail;
    int64_t FileSize;
    std::optional<int64_t> Offset;
};

void PrintTo(const TrailerCase& c, std::ostream* os) {
    *os << c.Name;
}

class Trailers : public testing::TestWithParam<TrailerCase> {};

TEST_P(Trailers, NameTheOffsetOnlyWhenPayloadAndTrailerFillTheFile) {
    const TrailerCase& c = GetParam();
    EXPECT_EQ(ParsePayloadTrailer(c.Tail, c.FileSize), c.Offset);
}

// Overwrites the last 8 of the trailer's 24 bytes, where the mark stands. The trailer comes in by
// value, so the caller's copy keeps its mark.
QByteArray withMark(QByteArray trailer, const char* mark) {
    return trailer.replace(16, 8, mark);
}

// Offset, payload size and the 24 bytes of the trailer must add up to the file size: 4096 + 1000 +
// 24 = 5120. With 999 or 1001 the sum is one off and the trailer is refused. An offset of -24 with
// a size of 5120 also adds up to 5120, so the sign needs a check of its own. Two sizes of
// INT64_MAX cannot be added in 64 bits. Bytes ahead of the trailer in Tail do not matter, but a
// trailer short of one byte does.
INSTANTIATE_TEST_SUITE_P(
    Table, Trailers,
    testing::Values(
        TrailerCase{"fits", PayloadTrailer(4096, 1000), 4096 + 1000 + 24, 4096},
        TrailerCase{"after_other_bytes", "xyz" + PayloadTrailer(8, 0), 32, 8},
        TrailerCase{"other_mark", withMark(PayloadTrailer(4096, 1000), "KWPAYLD2"), 5120, {}},
        TrailerCase{"payload_shorter_than_the_file", PayloadTrailer(4096, 999), 5120, {}},
        TrailerCase{"payload_beyond_the_file", PayloadTrailer(4096, 1001), 5120, {}},
        TrailerCase{"negative_offset", PayloadTrailer(-24, 5120), 5120, {}},
        TrailerCase{"sizes_that_overflow", PayloadTrailer(INT64_MAX, INT64_MAX), 5120, {}},
        TrailerCase{"cut_trailer", PayloadTrailer(0, 0).mid(1), 23, {}},
        TrailerCase{"file_smaller_than_a_trailer", PayloadTrailer(0, 0), 10, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The 5000-byte program does not fit in front of offset 4096, so packing must stop with exit code
// 1 and without writing a file; otherwise the payload would overlap the program.
TEST_F(Payload, PackagingRefusesAProgramBeyondTheOffset) {
    ASSERT_TRUE(writeFile(path("program"), QByteArray(5000, 'P')));
    ASSERT_TRUE(writeFile(path("payload.bin"), "payload"));
    QString errors;
    EXPECT_EQ(runTool({"pack", path("program"), path("payload.bin"), "--offset", "4096", "-o",
                       path("setup")},
                      &errors),
              1);
    EXPECT_TRUE(errors.contains(QLatin1String("more than the payload offset")));
    EXPECT_FALSE(QFile::exists(path("setup")));
}

// First saves and loads a log and compares it item by item, then spoils the load in three ways.
// Each gives its own error code, which is read before the next load can replace it.
TEST_F(Payload, UninstallLogsRoundTripAndUnknownClassesFailTheLoad) {
    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    fillLog(log.get());
    ASSERT_TRUE(SaveFilerToFile(path("app.xui"), TXUninstallFiler::StaticClass(), log.get()));
    host::Owned<TXUndo> loaded(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadFilerFromFile(path("app.xui"), TXUninstallFiler::StaticClass(), loaded.get()));
    ASSERT_EQ(loaded->Items().Count(), log->Items().Count());
    for (int i = 0; i < log->Items().Count(); ++i)
        EXPECT_TRUE(SameItemProperties(log->Items().Items(i), loaded->Items().Items(i)));
    EXPECT_TRUE(SameItemProperties(log->AppItems()->Items(0), loaded->AppItems()->Items(0)));

    // A log naming a class the installer does not know is refused.
    host::UnregisterClass(TXUIDelRegValItem::StaticClass());
    host::Owned<TXUndo> refused(host::Construct<TXUndo>());
    const bool ok =
        LoadFilerFromFile(path("app.xui"), TXUninstallFiler::StaticClass(), refused.get());
    host::RegisterClass(TXUIDelRegValItem::StaticClass());
    EXPECT_FALSE(ok);
    EXPECT_EQ(XError().Code, xieRead);

    // So are a cut container and a file that is none.
    const QByteArray whole = readFile(path("app.xui"));
    // Half of the file keeps a valid beginning, so the load fails on the missing end record; the
    // block of x bytes below already fails at the header.
    ASSERT_TRUE(writeFile(path("cut.xui"), whole.left(whole.size() / 2)));
    EXPECT_FALSE(
        LoadFilerFromFile(path("cut.xui"), TXUninstallFiler::StaticClass(), refused.get()));
    EXPECT_EQ(XError().Code, xieEndRecordMissing);
    ASSERT_TRUE(writeFile(path("none.xui"), QByteArray(4096, 'x')));
    EXPECT_FALSE(
        LoadFilerFromFile(path("none.xui"), TXUninstallFiler::StaticClass(), refused.get()));
    EXPECT_EQ(XError().Code, xieBadContainerHeader);
}

} // namespace

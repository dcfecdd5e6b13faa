// What the download dialog may open: documents by name and content, never a program, a
// script, a desktop entry, a link or anything executable; the folder always, as one
// argument to the desktop's opener.
#include "host/shell_launcher.h"
#include "online/dialogs/downloaded_file.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// Each row is one file to write to disk; opens is the answer expected from both
// CanOpenDownloadedFile and OpenDownloadedFile.
struct FileCase {
    const char* name;
    QString fileName;
    QByteArray content;
    bool executable;
    bool opens;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class DownloadedFiles : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override {
        // The recorder takes the place of the desktop's opener and reports success, so nothing is
        // started and each launch is kept with its target and working directory.
        host::SetShellLauncher([this](const host::ShellLaunch& launch) {
            launches_ << launch.Target + " in " + launch.Directory;
            return true;
        });
    }
    // The recorder captures this, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { host::SetShellLauncher({}); }

    QTemporaryDir dir_;
    QStringList launches_;
};

TEST_P(DownloadedFiles, OnlyDocumentsOpenTheFolderAlways) {
    const FileCase& c = GetParam();
    const QString path = dir_.filePath(c.fileName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    // The permission is added after the content is written, so executableText differs from an
    // ordinary text file by this bit alone.
    if (c.executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(CanOpenDownloadedFile(path), c.opens);
    EXPECT_EQ(OpenDownloadedFile(path), c.opens);
    EXPECT_TRUE(OpenDownloadFolder(path));
    // A refused file must leave no launch at all. For photo.jpg the list is the file and then the
    // folder; for tool.sh it is the folder alone, both with the folder as working directory.
    QStringList expected;
    if (c.opens)
        expected << path + " in " + dir_.path();
    expected << dir_.path() + " in " + dir_.path();
    EXPECT_EQ(launches_, expected);
}

const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9");

// Some rows share a harmless name and differ in one respect: notes.txt opens as plain text but not
// once it is executable, and readme.txt is refused for its script content. The archive passes its
// length because the literal holds zero bytes, which would otherwise end it early.
INSTANTIATE_TEST_SUITE_P(
    Files, DownloadedFiles,
    ::testing::Values(
        FileCase{"picture", "photo.jpg", kJpeg, false, true},
        FileCase{"text", "notes.txt", "Hello there.\n", false, true},
        FileCase{"pdf", "guide.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", false, true},
        FileCase{"archive", "photos.zip", QByteArray("PK\x03\x04\x14\0\0\0", 8).append(22, '\0'),
                 false, true},
        FileCase{"shellScript", "tool.sh", "#!/bin/sh\necho hi\n", false, false},
        FileCase{"pythonScript", "tool.py", "print('hi')\n", false, false},
        FileCase{"scriptNamedText", "readme.txt", "#!/bin/sh\nrm -rf ~\n", false, false},
        FileCase{"executableText", "notes.txt", "Hello.\n", true, false},
        FileCase{"desktopEntry", "tool.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n",
                 false, false},
        FileCase{"windowsProgram", "setup.exe", "MZ\x90\x00", false, false},
        FileCase{"webPage", "page.html", "<html><script></script></html>", false, false},
        FileCase{"empty", "nothing.txt", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DownloadedFile, ALinkAFolderOrNothingIsNeverOpened) {
    QTemporaryDir dir;
    const QString target = dir.filePath("notes.txt");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Hello.\n");
    file.close();
    // The link points to a file that may itself be opened, so the refusal below can come from
    // nothing but the link.
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.txt")));
    EXPECT_TRUE(CanOpenDownloadedFile(target));
    EXPECT_FALSE(CanOpenDownloadedFile(dir.filePath("link.txt")));
    EXPECT_FALSE(CanOpenDownloadedFile(dir.path()));
    EXPECT_FALSE(CanOpenDownloadedFile(dir.filePath("missing.txt")));
    EXPECT_FALSE(CanOpenDownloadedFile(QString()));
}

} // namespace

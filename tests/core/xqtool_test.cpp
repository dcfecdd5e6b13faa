// xqtool lists a container's header, groups, headers and items, and extracts an item.
#include "core/container/q_stream.h"
#include "host/file_version.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Builds the fixture whose names, ids and sizes the listing test expects. The file lies inside
// dir, so the caller must keep dir alive while using the returned path.
QString makeContainer(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("sample.xq"));
    TXQStream* c = Construct<TXQStream>();
    TXRFileHeader header;
    // 250 and "News" come back in the listing as the file type and the name.
    header.Init(250, 7000, 500, 0, 0, QStringLiteral("News"));
    c->SetHeaderInfo(header);
    EXPECT_TRUE(c->OpenFile(xqoCreate | xqoRead | xqoWrite, path, 0, nullptr, false));
    // The text is 10 characters long, which the listing reports as "data 10 bytes".
    EXPECT_TRUE(c->AddGroupFromString(QStringLiteral("Items"), QStringLiteral("group text")));
    // The last 2 is the entry count, matched by the two items added before EndHeader.
    EXPECT_TRUE(c->BeginHeaderInGroup(QStringLiteral("Items"), 2, 2, nullptr, false));
    // A run of 200 equal characters packs well, so the listing can be checked for its compressed
    // mark.
    EXPECT_TRUE(c->AddStringItem(-1, QString(200, QLatin1Char('n')), nullptr, false));
    EXPECT_TRUE(c->AddStringItem(4, QStringLiteral("raw item"), nullptr, false));
    EXPECT_TRUE(c->EndHeader());
    c->Free();
    return path;
}

// Returns standard output only and passes the exit code back through status.
QByteArray run(const QStringList& args, int& status) {
    QProcess p;
    p.start(QStringLiteral(XQTOOL_PATH), args);
    // False after 30 seconds or if the program could not start; the expectation records the
    // failure and the helper carries on.
    EXPECT_TRUE(p.waitForFinished(30000));
    status = p.exitCode();
    return p.readAllStandardOutput();
}

} // namespace

TEST(XQTool, ListsAndExtracts) {
    QTemporaryDir dir;
    const QString path = makeContainer(dir);
    int status = -1;
    const QByteArray listing = run({QStringLiteral("list"), path}, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(listing.contains("file type 250")) << listing.constData();
    EXPECT_TRUE(listing.contains("name \"News\""));
    // Groups count from 1, headers and entries from 0, so extract's arguments "1", "0", "0" name
    // the first item.
    EXPECT_TRUE(listing.contains("group 1 \"Items\" at 123: data 10 bytes"));
    EXPECT_TRUE(listing.contains("header 0 at "));
    EXPECT_TRUE(listing.contains("entry 0: id -1, size "));
    EXPECT_TRUE(listing.contains(", compressed"));
    EXPECT_TRUE(listing.contains("entry 1: id 4, size 8, crc "));

    // Without an output path the item's unpacked bytes go to standard output, with nothing added.
    EXPECT_EQ(run({QStringLiteral("extract"), path, QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("0")},
                  status),
              QByteArray(200, 'n'));
    EXPECT_EQ(status, 0);
    const QString out = dir.filePath(QStringLiteral("item.bin"));
    run({QStringLiteral("extract"), path, QStringLiteral("1"), QStringLiteral("0"),
         QStringLiteral("1"), out},
        status);
    EXPECT_EQ(status, 0);
    QFile f(out);
    // Asserts, since reading makes no sense if the file did not open.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("raw item"));
    // An existing output is never overwritten.
    run({QStringLiteral("extract"), path, QStringLiteral("1"), QStringLiteral("0"),
         QStringLiteral("0"), out},
        status);
    EXPECT_NE(status, 0);

    run({QStringLiteral("list"), dir.filePath(QStringLiteral("missing.xq"))}, status);
    EXPECT_NE(status, 0);
}

TEST(XQTool, CarriesTheVersionNote) {
    host::FileVersion version{};
    // Only the presence of a readable note is checked, not its values.
    EXPECT_TRUE(host::ReadFileVersionNote(QStringLiteral(XQTOOL_PATH), version));
}

// qvscan as a user runs it: a deep scan of an image file printed as tab-separated lines.
#include "tests/recovery/fixtures/jpeg_writer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Qvscan, PrintsTheCarvedFilesOfAnImage) {
    QTemporaryDir dir;
    const QByteArray jpeg = fixtures::JpegFile({200, 100});
    QByteArray image(8192, '\0');
    image += jpeg;
    image += QByteArray(16384 - image.size() % 512, '\0');
    const QString path = dir.filePath("card.img");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(image);
    f.close();

    QProcess qvscan;
    qvscan.start(QVSCAN_PATH, {"scan", path});
    ASSERT_TRUE(qvscan.waitForFinished(60000));
    EXPECT_EQ(qvscan.exitCode(), 0) << qvscan.readAllStandardError().constData();
    const QList<QByteArray> lines = qvscan.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QList<QByteArray> fields = lines[0].split('\t');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "000001.jpg");
    EXPECT_EQ(fields[1], ".jpg");
    EXPECT_EQ(fields[3], QByteArray::number(jpeg.size()));
    EXPECT_EQ(fields[4], "8192+" + QByteArray::number(jpeg.size()));
}

TEST(Qvscan, RefusesBadArgumentsAndMissingSources) {
    QProcess qvscan;
    qvscan.start(QVSCAN_PATH, {"scan"});
    ASSERT_TRUE(qvscan.waitForFinished(30000));
    EXPECT_EQ(qvscan.exitCode(), 2);
    qvscan.start(QVSCAN_PATH, {"scan", "/nonexistent/card.img"});
    ASSERT_TRUE(qvscan.waitForFinished(30000));
    EXPECT_EQ(qvscan.exitCode(), 1);
}

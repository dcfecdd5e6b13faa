/*
 * Makes FAT images by running mkfs.fat and mtools as child processes, and edits image bytes
 * directly in memory. The FatImage operations go through Run and act on the image file at once.
 * ImageEdit instead loads the whole file when it is built, finds its offsets from the boot sector
 * read then, and writes nothing back before Save. Changes made through FatImage in between are
 * therefore unknown to it, and Save overwrites them.
 */
#include "tests/recovery/fat_image.h"

#include "tests/support/test_files.h"

#include <QProcess>
#include <algorithm>
#include <cstring>

namespace fattest {

RunResult Run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // touch reads the wanted time and mcopy stores it in local time, so both need the same zone
    // for the FAT date to match the text given.
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    // A program that cannot start or runs longer than 60 seconds ends here, with Ok false and no
    // output.
    if (!p.waitForFinished(60000))
        return r;
    r.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.Output = p.readAllStandardOutput();
    return r;
}

FatImage::FatImage(int bits, int sizeKiB) {
    // -C creates the file, with the size in KiB as the last argument. Reformat leaves both out
    // because the file exists and keeps its size.
    path_ = dir_.filePath(QStringLiteral("fat%1.img").arg(bits));
    ok_ = dir_.isValid() &&
          Run(QStringLiteral("mkfs.fat"), {QStringLiteral("-C"), QStringLiteral("-F"),
                                           QString::number(bits), path_, QString::number(sizeKiB)})
              .Ok;
}

bool FatImage::MakeDir(const QString& path) {
    return Run(QStringLiteral("mmd"), {QStringLiteral("-i"), path_, QStringLiteral("::") + path})
        .Ok;
}

bool FatImage::Copy(const QString& path, const QByteArray& data, const QString& modified) {
    const QString source = dir_.filePath(QStringLiteral("src%1").arg(++files_));
    if (!testing_support::WriteWholeFile(source, data))
        return false;
    // The time must be set before mcopy runs, since -m carries the source file's time into the
    // image.
    if (!Run(QStringLiteral("touch"), {QStringLiteral("-d"), modified, source}).Ok)
        return false;
    return Run(QStringLiteral("mcopy"), {QStringLiteral("-m"), QStringLiteral("-i"), path_, source,
                                         QStringLiteral("::") + path})
        .Ok;
}

bool FatImage::Delete(const QString& path) {
    return Run(QStringLiteral("mdel"), {QStringLiteral("-i"), path_, QStringLiteral("::") + path})
        .Ok;
}

std::vector<uint32_t> FatImage::Chain(const QString& path) {
    // mshowfat prints "::/A/B <3-5> <9> <12-13>".
    const RunResult r =
        Run(QStringLiteral("mshowfat"), {QStringLiteral("-i"), path_, QStringLiteral("::") + path});
    std::vector<uint32_t> chain;
    const QString text = QString::fromUtf8(r.Output);
    if (!r.Ok)
        return chain;
    // Each bracket holds one cluster or an inclusive range, so "<3-5> <9>" gives 3, 4, 5, 9.
    for (int open = text.indexOf(QLatin1Char('<')); open >= 0;
         open = text.indexOf(QLatin1Char('<'), open + 1)) {
        const int close = text.indexOf(QLatin1Char('>'), open);
        const QStringList ends = text.mid(open + 1, close - open - 1).split(QLatin1Char('-'));
        const uint32_t first = ends[0].toUInt(), last = ends.size() > 1 ? ends[1].toUInt() : first;
        for (uint32_t c = first; c <= last; ++c)
            chain.push_back(c);
    }
    return chain;
}

int64_t FatImage::FreeBytes() {
    // mdir ends with "   16 726 016 bytes free".
    const RunResult r =
        Run(QStringLiteral("mdir"), {QStringLiteral("-i"), path_, QStringLiteral("::")});
    const QString text = QString::fromUtf8(r.Output);
    const qsizetype end = text.indexOf(QLatin1String(" bytes free"));
    if (!r.Ok || end < 0)
        return -1;
    // Only the line with the total is scanned, so numbers further up stay out. Dropping the
    // grouping spaces turns "16 726 016" into 16726016.
    QString digits;
    for (qsizetype i = text.lastIndexOf(QLatin1Char('\n'), end) + 1; i < end; ++i)
        if (text[i].isDigit())
            digits += text[i];
    return digits.toLongLong();
}

bool FatImage::Reformat(int bits) {
    return Run(QStringLiteral("mkfs.fat"), {QStringLiteral("-F"), QString::number(bits), path_}).Ok;
}

QByteArray PatternBytes(int n, int seed) {
    QByteArray b(n, Qt::Uninitialized);
    uint32_t x = uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so equal arguments give equal bytes everywhere and tests can
        // rebuild the expected data. Bits 16 to 23 are used because the low bits of such a
        // generator repeat quickly.
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

XQV::TXBootSector BootSectorOf(const QByteArray& image) {
    XQV::TXBootSector b;
    std::memcpy(b.Bytes.data(), image.constData(),
                std::min<size_t>(XQV::TXBootSector::Size, size_t(image.size())));
    return b;
}

ImageEdit::ImageEdit(const QString& path)
    : Path(path), Bytes(testing_support::ReadWholeFile(path)) {
    Boot = BootSectorOf(Bytes);
}

// Changes the first FAT copy only, low byte first. On FAT32 all 32 bits are written, including the
// top four.
void ImageEdit::SetFat(uint32_t cluster, uint32_t value) {
    const int width = Fat32() ? 4 : 2;
    char* p = Bytes.data() + Boot.FatOffset(0) + uint64_t(cluster) * width;
    for (int i = 0; i < width; ++i)
        p[i] = char(value >> (8 * i));
}

uint32_t ImageEdit::Fat(uint32_t cluster) const {
    const int width = Fat32() ? 4 : 2;
    const auto* p = reinterpret_cast<const uint8_t*>(Bytes.constData() + Boot.FatOffset(0)) +
                    uint64_t(cluster) * width;
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

QByteArray ImageEdit::Cluster(uint32_t c) const {
    return Bytes.mid(qsizetype(Boot.ClusterOffset(c)), Boot.ClusterSize());
}

void ImageEdit::SetCluster(uint32_t c, const QByteArray& data) {
    // Padding or cutting data to exactly one cluster keeps the length of Bytes, so later offsets
    // do not shift.
    Bytes.replace(qsizetype(Boot.ClusterOffset(c)), Boot.ClusterSize(),
                  data.leftJustified(Boot.ClusterSize(), '\0', true));
}

// The caller must know that a free entry exists above from. Passing the last result back in finds
// the next one.
uint32_t ImageEdit::FreeCluster(uint32_t from) const {
    for (uint32_t c = from + 1;; ++c)
        if (Fat(c) == 0)
            return c;
}

bool ImageEdit::Save() const {
    return testing_support::WriteWholeFile(Path, Bytes);
}

QByteArray record(const char* name11, uint8_t attributes, uint32_t firstCluster, uint32_t size) {
    QByteArray r(32, '\0');
    std::memcpy(r.data(), name11, 11);
    r[11] = char(attributes);
    // The cluster number is split: 0x00011234 puts 0x0001 at 20 and 0x1234 at 26.
    r[20] = char(firstCluster >> 16);
    r[21] = char(firstCluster >> 24);
    r[26] = char(firstCluster);
    r[27] = char(firstCluster >> 8);
    for (int i = 0; i < 4; ++i)
        r[28 + i] = char(size >> (8 * i));
    return r;
}

} // namespace fattest

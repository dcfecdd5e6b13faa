#pragma once
// FAT images made at test time with mkfs.fat and filled with mtools, in a temporary folder.
#include "recovery/fat/boot_sector.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace fattest {

// Runs a program with TZ=UTC and MTOOLS_SKIP_CHECK=1; its standard output, or an empty
// text with Ok False when it failed.
struct RunResult {
    bool Ok = false;
    QByteArray Output;
};
RunResult Run(const QString& program, const QStringList& args);

class FatImage {
public:
    // A fresh image of SizeKiB with mkfs.fat -F Bits (12, 16 or 32).
    FatImage(int bits, int sizeKiB);
    bool Ok() const { return ok_; }
    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

    bool MakeDir(const QString& path);
    // Copies Data into the image at Path (mtools syntax, "/A/B.JPG"), with the given
    // modification time ("2021-03-04 05:06:08", UTC).
    bool Copy(const QString& path, const QByteArray& data, const QString& modified);
    bool Delete(const QString& path);
    // The cluster chain mtools reports for Path.
    std::vector<uint32_t> Chain(const QString& path);
    // The free bytes mtools reports; -1 when it cannot tell.
    int64_t FreeBytes();
    // Formats the image again in place, as a user would a full card.
    bool Reformat(int bits);

private:
    QTemporaryDir dir_;
    QString path_;
    bool ok_ = false;
    int files_ = 0;
};

// The boot sector at the start of an image's bytes.
XQV::TXBootSector BootSectorOf(const QByteArray& image);

// An image edited in memory: FAT entries, records and clusters; Save writes it back.
struct ImageEdit {
    explicit ImageEdit(const QString& path);
    bool Fat32() const { return Boot.Kind() == XQV::TXFatKind::Fat32; }
    void SetFat(uint32_t cluster, uint32_t value);
    uint32_t Fat(uint32_t cluster) const;
    QByteArray Cluster(uint32_t c) const;
    void SetCluster(uint32_t c, const QByteArray& data);
    // The first cluster above From that the FAT marks free.
    uint32_t FreeCluster(uint32_t from) const;
    bool Save() const;

    QString Path;
    QByteArray Bytes;
    XQV::TXBootSector Boot;
};

// A 32-byte directory record.
QByteArray record(const char* name11, uint8_t attributes, uint32_t firstCluster, uint32_t size);

// Bytes 0..N-1 of a simple pattern that differs per Seed.
QByteArray PatternBytes(int n, int seed);

} // namespace fattest

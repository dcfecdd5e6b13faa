// Hostile media that make every candidate or every entry lead into the same long stretch:
// the scan's work (bytes its walks read) stays a small multiple of the medium, and the files
// it finds hold no more bytes than the medium. Each medium is made here, 16 MiB large.
#include "recovery/search/search.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace scantest;

namespace {

constexpr int kMedium = 16 << 20;
constexpr int kSector = 512;
// The walks may read each byte of the medium a few times, never once per candidate.
constexpr int64_t kReadsPerByte = 8;

void putBE32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}
void putLE(QByteArray& b, int at, uint32_t v, int width) {
    for (int i = 0; i < width; ++i)
        b[at + i] = char(v >> (8 * i));
}
void put(QByteArray& b, int at, const char* bytes, int n) {
    std::memcpy(b.data() + at, bytes, size_t(n));
}

// Every sector opens a JPEG whose header segments run on into the next sector's, up to one
// start of scan near the end and one end mark at the very end: every candidate leads into
// the same chain and the same picture data.
QByteArray jpegChain(int size) {
    QByteArray b(size, '\0');
    for (int s = 0; s < size; s += kSector) {
        put(b, s, "\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11); // APP0, 16 bytes with its length
        const bool last = s + kSector >= size;
        int at = s + 20;
        if (last) {
            put(b, at, "\xFF\xDA\x00\x08\x01\x01\x00\x00", 8); // start of scan
            break;
        }
        for (; at < s + 508; at += 4)
            put(b, at, "\xFF\xFE\x00\x02", 4); // empty comments
        put(b, at, "\xFF\xFE\x00\x04", 4);     // a comment over the next sector's FF D8
    }
    put(b, size - 2, "\xFF\xD9", 2);
    return b;
}

// Every sector opens a JPEG header that reaches its start of scan at once, and the only end
// mark is the medium's last two bytes: every candidate ends there, and every drawing fails.
QByteArray jpegHeadersOneEnd(int size) {
    QByteArray b(size, '\x55');
    for (int s = 0; s < size; s += kSector) {
        put(b, s, "\xFF\xD8\xFF\xE0\x00\x10JFIF\0", 11);
        put(b, s + 20, "\xFF\xDA\x00\x08\x01\x01\x00\x00", 8);
    }
    put(b, size - 2, "\xFF\xD9", 2);
    return b;
}

// Every sector opens a movie (a 20-byte "ftyp" and a "free" atom up to the next sector); the
// last atom is media data up to the end (Whole) or past it (a truncated movie).
QByteArray movChain(int size, bool whole) {
    QByteArray b(size, '\0');
    for (int s = 0; s < size; s += kSector) {
        putBE32(b, s, 20);
        put(b, s + 4, "ftypqt  \0\0\0\0qt  ", 16);
        const bool last = s + kSector >= size;
        putBE32(b, s + 20, uint32_t(kSector - 20 + (last && !whole ? kSector : 0)));
        put(b, s + 24, last ? "mdat" : "free", 4);
    }
    return b;
}

// Every sector opens an AVI that runs to the end of the medium.
QByteArray riffEverySector(int size) {
    QByteArray b(size, '\0');
    for (int s = 0; s < size; s += kSector) {
        put(b, s, "RIFF", 4);
        putLE(b, s + 4, uint32_t(size - s - 8), 4);
        put(b, s + 8, "AVI LIST", 8);
    }
    return b;
}

// One TIFF of 255 directories, each with four arrays of 1M entries over the same 4 MiB.
QByteArray tiffSharedArrays(int size) {
    QByteArray b(size, '\0');
    put(b, 0, "II*\0", 4);
    const uint32_t data = 1 << 20, entries = 1 << 20;
    const int directories = 255, directorySize = 2 + 4 * 12 + 4;
    putLE(b, 4, 8, 4);
    for (int d = 0; d < directories; ++d) {
        const int at = 8 + d * directorySize;
        putLE(b, at, 4, 2);
        const uint16_t tags[] = {273, 279, 324, 325};
        for (int e = 0; e < 4; ++e) {
            const int entry = at + 2 + 12 * e;
            putLE(b, entry, tags[e], 2);
            putLE(b, entry + 2, 4, 2); // LONG
            putLE(b, entry + 4, entries, 4);
            putLE(b, entry + 8, data, 4);
        }
        putLE(b, at + 2 + 48, d + 1 < directories ? uint32_t(at + directorySize) : 0, 4);
    }
    for (uint32_t i = 0; i < entries; ++i)
        putLE(b, int(data + 4 * i), 4096 + i % 4096, 4);
    return b;
}

struct Measured {
    ScanOutcome Outcome;
    int64_t Reads = 0;
    int64_t FoundBytes = 0;
};

Measured scanMeasured(const QString& path) {
    Measured m;
    const int64_t before = XQV::TXSearch::TotalReads();
    m.Outcome = RunDeepScan(ImageScan(path), 120000);
    m.Reads = XQV::TXSearch::TotalReads() - before;
    for (const Found& f : m.Outcome.Files)
        m.FoundBytes += f.Blocks.Total();
    return m;
}

void expectBounded(const Measured& m, int64_t medium) {
    ASSERT_TRUE(m.Outcome.Ended);
    EXPECT_EQ(m.Outcome.Error.Code, 0);
    EXPECT_LE(m.Reads, kReadsPerByte * medium);
    EXPECT_LE(m.FoundBytes, medium);
}

struct RawCase {
    const char* name;
    QByteArray (*make)(int size);
    size_t found; // files the scan finds
};
void PrintTo(const RawCase& c, std::ostream* os) {
    *os << c.name;
}

class RawBombs : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawBombs, ScanWithWorkAndOutputBoundedByTheMedium) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bomb.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(path, GetParam().make(kMedium)));
    const Measured m = scanMeasured(path);
    expectBounded(m, kMedium);
    EXPECT_EQ(m.Outcome.Files.size(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RawBombs,
    ::testing::Values(
        RawCase{"JpegSegmentsCrossingEverySector", jpegChain, 0},
        RawCase{"JpegHeadersSharingOneFarEnd", jpegHeadersOneEnd, 0},
        RawCase{"MovieAtEverySectorToTheEnd", [](int size) { return movChain(size, true); }, 1},
        // Cut off by the end of the medium, the first movie is listed with what is there, once.
        RawCase{"TruncatedMovieAtEverySector", [](int size) { return movChain(size, false); }, 1},
        RawCase{"AviAtEverySector", riffEverySector, 1},
        RawCase{"TiffArraysOverSharedData", tiffSharedArrays, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// FAT volumes whose entries all lead into one long stretch.
class FatBombs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(image.Ok());
        edit = std::make_unique<fattest::ImageEdit>(image.Path());
        clusters = uint32_t((kMedium - edit->Boot.ClusterOffset(2)) / edit->Boot.ClusterSize());
        ASSERT_GT(clusters, 4000u);
    }
    void setRoot(int index, const QByteArray& record) {
        edit->Bytes.replace(qsizetype(edit->Boot.RootDirOffset()) + 32 * index, 32, record);
    }
    Measured scan() {
        EXPECT_TRUE(edit->Save());
        return scanMeasured(image.Path());
    }
    static QByteArray name(const char* stem, int n, const char* extension, bool deleted) {
        QByteArray r = QByteArray(stem) + QByteArray::number(n);
        r = r.leftJustified(8, ' ', true) + extension;
        if (deleted)
            r[0] = '\xE5';
        return r;
    }

    fattest::FatImage image{16, kMedium / 1024};
    std::unique_ptr<fattest::ImageEdit> edit;
    uint32_t clusters = 0;
};

TEST_F(FatBombs, DeletedEntriesSharingOneChainAreWalkedOnce) {
    const QByteArray chain = jpegChain(14 << 20);
    edit->Bytes.replace(qsizetype(edit->Boot.ClusterOffset(2)), chain.size(), chain);
    for (int i = 0; i < 200; ++i)
        setRoot(i, fattest::record(name("BOMB", i, "JPG", true).constData(), 0x20, 2,
                                   uint32_t(chain.size())));
    const Measured m = scan();
    expectBounded(m, kMedium);
}

TEST_F(FatBombs, LostFoldersOfHugeDeletedEntriesAreBounded) {
    const uint32_t dataFirst = clusters - 500, perCluster = edit->Boot.ClusterSize() / 32;
    for (uint32_t c = 2; c < dataFirst; ++c) {
        QByteArray folder;
        for (uint32_t r = 0; r < perCluster; ++r)
            folder += fattest::record(name("LOST", int(r), "JPG", false).constData(), 0x20,
                                      dataFirst + (c + r) % 500, 900u * 1024);
        edit->SetCluster(c, folder);
    }
    const QByteArray data = jpegChain(500 * int(edit->Boot.ClusterSize()));
    edit->Bytes.replace(qsizetype(edit->Boot.ClusterOffset(dataFirst)), data.size(), data);
    const Measured m = scan();
    expectBounded(m, kMedium);
}

TEST_F(FatBombs, CrossLinkedListedEntriesAreFoundOnce) {
    const uint32_t length = (14u << 20) / edit->Boot.ClusterSize();
    for (uint32_t c = 2; c < 2 + length; ++c)
        edit->SetFat(c, c + 1 < 2 + length ? c + 1 : 0xFFFF);
    for (int i = 0; i < 20; ++i)
        setRoot(i, fattest::record(name("LINK", i, "JPG", false).constData(), 0x20, 2,
                                   length * edit->Boot.ClusterSize()));
    const Measured m = scan();
    expectBounded(m, kMedium);
    int listed = 0;
    for (const Found& f : m.Outcome.Files)
        listed += f.Name.startsWith("LINK");
    EXPECT_EQ(listed, 1);
}

} // namespace

// The container file format: the worked layout byte for byte, corruptions, item round
// trips, appending, packing, and replacing a container file.
#include "core/container/container_records.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"
#include "host/exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace XCore;

namespace {

// The CRC-32 of zlib with start value 0, computed independently of the container code so that the
// expected bytes do not depend on what is being tested.
uint32_t crcOf(const QByteArray& bytes) {
    return uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Builds a four-byte little-endian field. Negative ids are passed as their unsigned bit pattern:
// -3 becomes FD FF FF FF.
QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    PutLE32(b.data(), v);
    return b;
}

QByteArray le64(int64_t v) {
    QByteArray b(8, '\0');
    PutLE64(b.data(), v);
    return b;
}

// A fixed field of 51 bytes: one length byte, the name, then zeros up to 50 name bytes. "Language"
// gives 08, 8 letters and 42 zeros. The name must not be longer than 50 bytes.
QByteArray shortName(const QByteArray& name) {
    return char(name.size()) + name + QByteArray(50 - name.size(), '\0');
}

// A record is a 4-byte tag, the CRC of the body and the body, so body offsets start 8 bytes after
// the record position.
QByteArray record(const char* tag, const QByteArray& body) {
    return QByteArray(tag, 4) + le32(crcOf(body)) + body;
}

// A link takes 16 bytes: tag, CRC and the position of the next link. The CRC covers only the 8
// bytes of that position, not the tag.
QByteArray link(int64_t next) {
    return QByteArray("XXNQ", 4) + le32(crcOf(le64(next))) + le64(next);
}

// Recomputes the body CRC of the record at Pos after a test patched its body.
void resealRecord(QByteArray& file, int pos, int bodySize) {
    // Without a matching CRC a patched body would be refused for its checksum, and the test would
    // not reach the check on the patched value itself.
    PutLE32(file.data() + pos + 4, crcOf(file.mid(pos + 8, bodySize)));
}

// Same as resealRecord for the fixed 8-byte body of a link.
void resealLink(QByteArray& file, int pos) {
    PutLE32(file.data() + pos + 4, crcOf(file.mid(pos + 8, 8)));
}

// Masking with 0x1F leaves 32 possible byte values, about 5 bits of information in 8. The data
// therefore looks random but still deflates to roughly five eighths of its size.
QByteArray randomBytes(qsizetype size, uint32_t seed) {
    std::mt19937 gen(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(gen() & 0x1F);
    return bytes;
}

// A container of the test's own, freed with the test.
struct Owned {
    // The container must be declared after the stream it works on: locals die in reverse order, so
    // it is freed while that stream still exists. Copying is deleted because two owners would free
    // the same container twice.
    TXQStream* c = Construct<TXQStream>();
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { c->Free(); }
    TXQStream* operator->() const { return c; }
};

// 307 bytes with a long run of one letter, so the compressed form is clearly shorter than the
// item.
const QByteArray kCompressedItem = QByteArray(300, 'L') + QByteArray("anguage");
const QByteArray kRawItem("0123456789");

// The same values appear again in the expected bytes of the layout test and in the header checks.
// A change here has to be made there too.
TXRFileHeader languageHeader() {
    TXRFileHeader h;
    h.Init(100, 7000, 500, 0, 0, QStringLiteral("Corvello languages"));
    return h;
}

// The worked layout: one empty group "Language", one header of Param 3 with Id -3
// (compressed) and Id 5 (10 raw bytes).
QByteArray workedContainer() {
    // Uses EXPECT throughout because ASSERT needs a function that returns void. The header
    // announces two items, and the sign of the id selects the storage: -3 is compressed, 5 is
    // stored raw.
    host::MemoryStream stream;
    Owned q;
    q->SetHeaderInfo(languageHeader());
    EXPECT_TRUE(q->Open(xqoCreate | xqoRead | xqoWrite, &stream, 0, nullptr, false));
    host::MemoryStream empty;
    EXPECT_TRUE(q->AddGroupFromStream(QStringLiteral("Language"), &empty));
    EXPECT_TRUE(q->BeginHeaderInGroup(QStringLiteral("Language"), 3, 2, nullptr, false));
    EXPECT_TRUE(
        q->AddItem(-3, kCompressedItem.constData(), int32_t(kCompressedItem.size()), nullptr));
    EXPECT_TRUE(q->AddItem(5, kRawItem.constData(), int32_t(kRawItem.size()), nullptr));
    EXPECT_TRUE(q->EndHeader());
    q->Close();
    // The bytes are taken after Close, when the container has finished with the stream.
    return stream.Data();
}

class Container : public ::testing::Test {
protected:
    // The error code belongs to the thread and outlives a test, so it is cleared before tests that
    // expect code 0.
    void SetUp() override {
        StartupErrorRegistry();
        ClearThreadError();
    }
    void TearDown() override { StartupErrorRegistry(); }
};

} // namespace

TEST_F(Container, WorkedLayoutByteForByteAndReadBack) {
    const QByteArray file = workedContainer();
    // S is the stored size of the compressed item. The rest of the file is fixed: 300 bytes before
    // the payloads, 10 raw bytes and the 16-byte end record make 326.
    const int S = int(file.size()) - 326;
    ASSERT_GT(S, 2);

    QByteArray expected;
    QByteArray fileBody = le32(1) + le32(100) + le32(7000) + le32(500) + le32(0) + le32(0) +
                          shortName("Corvello languages");
    // The 24 zero bytes follow the record and are outside its CRC: 8 + 75 + 24 = 107.
    expected += record("XXFQ", fileBody) + QByteArray(24, '\0');
    ASSERT_EQ(expected.size(), 107);
    // The link at 107 occupies 16 bytes, so the group record starts at 123. With its 8 + 85 bytes
    // it ends at 216, where the next link stands.
    expected += link(216);
    // The group id 1 is at body offset 4 and the name at 8. The last 8 bytes, at file position
    // 208, hold the size of the group data, here 0.
    QByteArray groupBody =
        le32(0) + le32(1) + shortName("Language") + QByteArray(18, '\0') + le64(0);
    expected += record("XXGQ", groupBody);
    ASSERT_EQ(expected.size(), 216);
    // Points past the header record, its table and both payloads to the end record: 232 + 36 + 32
    // + S + 10 = 310 + S.
    expected += link(310 + S);
    // Taken from the file itself because the exact deflate output may differ between zlib builds.
    // It is verified separately below by inflating it.
    const QByteArray payload = file.mid(300, S);
    // Each table entry has 16 bytes: CRC, id and size. For the compressed item the CRC is that of
    // the plain bytes, while the size counts the S bytes stored.
    const QByteArray table = le32(crcOf(kCompressedItem)) + le32(uint32_t(-3)) + le64(S) +
                             le32(crcOf(kRawItem)) + le32(5) + le64(10);
    // The body starts with the CRC of the item table, so the table is protected through the header
    // record. Then come group id 1, Param 3, six zero bytes, the item count 2 in two bytes and
    // eight zero bytes.
    QByteArray headerBody = le32(crcOf(table)) + le32(1) + le32(3) + QByteArray(6, '\0') +
                            QByteArray("\x02\x00", 2) + QByteArray(8, '\0');
    expected += record("XXHQ", headerBody);
    ASSERT_EQ(expected.size(), 268);
    expected += table + payload + kRawItem;
    expected += QByteArray("XXEQ", 4) + QByteArray(12, '\0');
    // Compared as hex so that a failure shows readable bytes.
    EXPECT_EQ(file.toHex(), expected.toHex());

    // The compressed payload is a plain zlib stream of the item.
    QByteArray inflated(kCompressedItem.size(), '\0');
    // Goes in as the capacity of the output buffer and comes back as the number of bytes inflated.
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                         reinterpret_cast<const Bytef*>(payload.constData()), uLong(S)),
              Z_OK);
    EXPECT_EQ(inflated, kCompressedItem);

    host::MemoryStream stream(file);
    Owned q;
    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    EXPECT_EQ(GetThreadErrorCode(), 0);
    EXPECT_TRUE(q->EndFound());
    EXPECT_TRUE(q->CheckHeaderTemplate(languageHeader()));
    ASSERT_EQ(q->Groups.Count(), 1);
    TXRGroupObject* group = q->Groups.Items(0);
    EXPECT_EQ(group->Body.Name, QByteArray("Language"));
    // Pos is the position of the record, not of the link 16 bytes before it at 107. The header
    // record at 232 likewise follows the link at 216.
    EXPECT_EQ(group->Pos, 123);
    ASSERT_EQ(group->Headers.Count(), 1);
    TXRHeaderObject* header = group->Headers.Items(0);
    EXPECT_EQ(header->Pos, 232);
    EXPECT_EQ(header->Body.Param, 3);
    QByteArray item;
    ASSERT_TRUE(q->ReadItem(header, 0, item, nullptr));
    EXPECT_EQ(item, kCompressedItem);
    ASSERT_TRUE(q->ReadItem(header, 1, item, nullptr));
    EXPECT_EQ(item, kRawItem);
    // Items are addressed by index, not by id. With two entries, index 2 is the first one out of
    // range.
    EXPECT_FALSE(q->ReadItem(header, 2, item, nullptr));
    QString text;
    // Header 0, item 1: the raw item read as text.
    EXPECT_TRUE(q->ReadStringItem(QStringLiteral("Language"), 0, 1, text, nullptr, false));
    EXPECT_EQ(text, QStringLiteral("0123456789"));
}

TEST_F(Container, EmptyContainerIs107BytesAndReopensWithCode47) {
    host::MemoryStream stream;
    Owned q;
    ASSERT_TRUE(q->Open(xqoCreateIfEmpty | xqoRead | xqoWrite, &stream, 0, nullptr, false));
    q->Close();
    EXPECT_EQ(stream.Size(), 107);
    // The stream already holds a header, so xqoCreateIfEmpty does not start a new container. Open
    // succeeds and still leaves a code, because a container without groups or items has no end
    // record.
    ASSERT_TRUE(q->Open(xqoCreateIfEmpty | xqoRead, &stream, 0, nullptr, false));
    EXPECT_EQ(GetThreadErrorCode(), xecEndRecordMissing);
    EXPECT_EQ(q->Groups.Count(), 0);
}

// One kind of damage to the worked container and what must follow from it. The offsets in the
// table below rely on the layout checked byte for byte above, so a change to that container moves
// them.
struct Corruption {
    const char* name;
    std::function<void(QByteArray&)> damage;
    bool opens;
    // May be non-zero although the open succeeds: a lost end record or a damaged item header is
    // reported, but whatever was found before it stays usable.
    int32_t openCode;
    int headers;      // headers found after the open
    int32_t itemCode; // reading item 1 (the raw one): 0 success
};
void PrintTo(const Corruption& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture's SetUp and TearDown with a parameter, which TestWithParam alone would not
// inherit.
class ContainerCorruption : public Container, public ::testing::WithParamInterface<Corruption> {};

TEST_P(ContainerCorruption, GivesTheCodeAndNeverCrashes) {
    const Corruption& c = GetParam();
    QByteArray file = workedContainer();
    c.damage(file);
    host::MemoryStream stream(file);
    Owned q;
    ASSERT_EQ(q->Open(xqoRead, &stream, 0, nullptr, false), c.opens);
    // Read before the item is, because reading the item changes the thread's code.
    EXPECT_EQ(GetThreadErrorCode(), c.openCode);
    if (!c.opens) {
        EXPECT_FALSE(q->IsOpen());
        return;
    }
    TXRGroupObject* group = q->Groups.FindByID(1);
    ASSERT_NE(group, nullptr);
    // A damaged item header record is dropped while its group remains, so the count may be 0 here.
    ASSERT_EQ(group->Headers.Count(), c.headers);
    if (c.headers == 0)
        return;
    host::MemoryStream item;
    EXPECT_EQ(q->ReadStreamItem(group->Headers.Items(0), 1, &item, nullptr), c.itemCode == 0);
    // A successful read has to reset the code: after end_record_lost the open leaves
    // xecEndRecordMissing, and reading the raw item then gives 0.
    EXPECT_EQ(GetThreadErrorCode(), c.itemCode);
}

// A wrong version is reported as a bad header although the CRC no longer matches either, so the
// version is judged first. Byte 33 is the first letter of the file name field, 244 the group id in
// the item header, 284 the CRC in the second table entry. Size - 20 lies in the raw payload, 4
// bytes before the end record.
INSTANTIATE_TEST_SUITE_P(
    Damage, ContainerCorruption,
    ::testing::Values(Corruption{"version_two_before_checksum", [](QByteArray& f) { f[8] = 2; },
                                 false, xecBadContainerHeader, 0, 0},
                      Corruption{"header_name_byte", [](QByteArray& f) { f[33] = 'c'; }, false,
                                 xecChecksumMismatch, 0, 0},
                      Corruption{"item_header_byte", [](QByteArray& f) { f[244] ^= 1; }, true,
                                 xecChecksumMismatch, 0, 0},
                      Corruption{"item_crc_in_the_table", [](QByteArray& f) { f[284] ^= 1; }, true,
                                 xecChecksumMismatch, 1, xecChecksumMismatch},
                      Corruption{"payload_byte", [](QByteArray& f) { f[f.size() - 20] ^= 1; }, true,
                                 0, 1, xecChecksumMismatch},
                      Corruption{"link_crc", [](QByteArray& f) { f[219] ^= 1; }, false,
                                 xecChecksumMismatch, 0, 0},
                      Corruption{"foreign_tag_for_a_link", [](QByteArray& f) { f[216] = 'Y'; },
                                 false, xecChecksumMismatch, 0, 0},
                      Corruption{"end_record_lost", [](QByteArray& f) { f.chop(16); }, true,
                                 xecEndRecordMissing, 1, 0},
                      Corruption{"cut_inside_payloads", [](QByteArray& f) { f.truncate(305); },
                                 true, xecEndRecordMissing, 0, 0},
                      Corruption{"cut_inside_file_header", [](QByteArray& f) { f.truncate(60); },
                                 false, xecRead, 0, 0},
                      Corruption{"link_to_itself",
                                 [](QByteArray& f) {
                                     // The target field of the link at 216 starts at 224, after
                                     // tag and CRC. With its CRC made valid again, the link can
                                     // only be refused for pointing at itself, which would
                                     // otherwise loop forever.
                                     PutLE64(f.data() + 224, 216);
                                     resealLink(f, 216);
                                 },
                                 false, xecChecksumMismatch, 0, 0},
                      Corruption{"link_back_to_the_first",
                                 [](QByteArray& f) {
                                     // The same for a cycle of two links: 107 leads to 216 and 216
                                     // back to 107.
                                     PutLE64(f.data() + 224, 107);
                                     resealLink(f, 216);
                                 },
                                 false, xecChecksumMismatch, 0, 0},
                      Corruption{"item_size_two_to_the_40",
                                 [](QByteArray& f) {
                                     // The second table entry starts at 284, so its size field is
                                     // at 292.
                                     PutLE64(f.data() + 292, int64_t(1) << 40);
                                     // Two checksums have to be repaired from the inside out:
                                     // first the table CRC, which is part of the header body at
                                     // 240, then the CRC of the record over that body.
                                     PutLE32(f.data() + 240, crcOf(f.mid(268, 32)));
                                     resealRecord(f, 232, 28);
                                 },
                                 true, 0, 1, xecRead},
                      Corruption{"group_size_two_to_the_40",
                                 [](QByteArray& f) {
                                     // The size claims far more group data than the file holds.
                                     // The open reports a read error but keeps the group and its
                                     // header.
                                     PutLE64(f.data() + 208, int64_t(1) << 40);
                                     resealRecord(f, 123, 85);
                                 },
                                 true, xecRead, 1, 0},
                      Corruption{"count_beyond_the_file",
                                 [](QByteArray& f) {
                                     // The item count is the two-byte field at body offset 18, 240
                                     // + 18 = 258. A table of 65535 entries would need about a
                                     // megabyte, far beyond the end of the file.
                                     PutLE16(f.data() + 258, 65535);
                                     resealRecord(f, 232, 28);
                                 },
                                 true, xecRead, 1, xecRead}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Container, ItemsOfEverySizeRoundTripStoredAndCompressed) {
    // The two edge sizes, no bytes and one byte, and one item of a mebibyte.
    const QList<QByteArray> items = {QByteArray(), QByteArray("x"), randomBytes(1 << 20, 7)};
    host::MemoryStream stream;
    Owned q;
    ASSERT_TRUE(q->Open(xqoCreate | xqoRead | xqoWrite, &stream, 0, nullptr, false));
    host::MemoryStream groupData(randomBytes(70000, 9));
    ASSERT_TRUE(q->AddGroupFromStream(QStringLiteral("Data"), &groupData));
    // Each item is stored twice, so the header must announce 6 entries. Compressed ones get even
    // indexes and raw ones odd indexes.
    ASSERT_TRUE(q->BeginHeaderInGroup(QStringLiteral("Data"), 1, uint16_t(2 * items.size()),
                                      nullptr, false));
    for (int i = 0; i < items.size(); ++i) {
        host::MemoryStream source(items[i]);
        ASSERT_TRUE(q->AddStreamItemWhole(-(i + 1), &source, nullptr, false));
        // The same source is added a second time without a rewind, so adding it whole must not
        // depend on where the first call left the position.
        ASSERT_TRUE(q->AddStreamItemWhole(i + 1, &source, nullptr, false));
    }
    ASSERT_TRUE(q->EndHeader());
    q->Close();

    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    TXRGroupObject* group = q->Groups.FindByName("Data");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Data.Data(), groupData.Data());
    TXRHeaderObject* header = group->Headers.Items(0);
    // Entry 4 is the compressed copy of the third item (2 * 2 + 0) and entry 5 the raw copy.
    EXPECT_LT(header->Entries[4].Size, 1 << 20); // compressed
    EXPECT_EQ(header->Entries[5].Size, 1 << 20); // raw
    for (int i = 0; i < items.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            host::MemoryStream back;
            // The expected id is passed without its sign: entry 4 was written with id -3 and is
            // accepted as 3.
            ASSERT_TRUE(q->ReadStreamItemChecked(QStringLiteral("Data"), i + 1, 0, 2 * i + k, &back,
                                                 nullptr, false));
            EXPECT_EQ(back.Data(), items[i]) << "item " << i << (k ? " raw" : " compressed");
        }
    }
    host::MemoryStream back;
    // Entry 0 carries id -1, so asking for 7 has to fail even though the entry itself is intact.
    EXPECT_FALSE(q->ReadStreamItemChecked(QStringLiteral("Data"), 7, 0, 0, &back, nullptr, false));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
}

TEST_F(Container, OrphanHeadersJoinANamelessGroupAndTheFirstGroupRecordStands) {
    host::MemoryStream stream;
    Owned q;
    ASSERT_TRUE(q->Open(xqoCreate | xqoRead | xqoWrite, &stream, 0, nullptr, false));
    // Writes a header for group 7, for which no group record is written in this test.
    ASSERT_TRUE(q->BeginHeader(7, 0, 1, nullptr));
    ASSERT_TRUE(q->AddItem(6, "abc", 3, nullptr));
    ASSERT_TRUE(q->EndHeader());
    host::MemoryStream first(QByteArray("first")), second(QByteArray("second"));
    ASSERT_TRUE(q->WriteGroup(3, "A", &first, nullptr));
    ASSERT_TRUE(q->WriteGroup(3, "B", &second, nullptr));
    q->Close();

    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    TXRGroupObject* orphan = q->Groups.FindByID(7);
    ASSERT_NE(orphan, nullptr);
    // Position 0 belongs to the file header, so it can stand for a group without a record of its
    // own.
    EXPECT_EQ(orphan->Pos, 0);
    EXPECT_TRUE(orphan->Body.Name.isEmpty());
    QByteArray item;
    ASSERT_TRUE(q->ReadItem(orphan->Headers.Items(0), 0, item, nullptr));
    EXPECT_EQ(item, QByteArray("abc"));
    TXRGroupObject* three = q->Groups.FindByID(3);
    // Both group records use id 3. The second changes neither the name nor the data of the first.
    EXPECT_EQ(three->Body.Name, QByteArray("A"));
    EXPECT_EQ(three->Data.Data(), QByteArray("first"));
}

TEST_F(Container, ReadingNeedsTheReadFlag) {
    const QByteArray file = workedContainer();
    host::MemoryStream stream(file);
    Owned q;
    // The open still scans the groups and headers; only reading items and packing depend on
    // xqoRead.
    ASSERT_TRUE(q->Open(xqoWrite, &stream, 0, nullptr, false));
    QByteArray item;
    EXPECT_FALSE(q->ReadItem(q->Groups.Items(0)->Headers.Items(0), 1, item, nullptr));
    host::MemoryStream packed;
    EXPECT_FALSE(q->Pack(&packed, nullptr, false));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
}

// A stream that stops accepting writes once it holds Limit bytes.
class FullStream : public host::MemoryStream {
public:
    FullStream(QByteArray data, qint64 limit) : MemoryStream(std::move(data)), limit_(limit) {}
    qint64 Write(const void* buffer, qint64 count) override {
        // Accepts what still fits and reports the shorter count. With a limit of 500, a write of
        // 100 bytes at 480 stores 20, and at 600 it stores none instead of a negative number.
        if (Position() + count > limit_)
            count = std::max<qint64>(limit_ - Position(), 0);
        return MemoryStream::Write(buffer, count);
    }

private:
    qint64 limit_;
};

TEST_F(Container, FailedItemSpoilsTheHeaderAndTheFileScansAsBefore) {
    const QByteArray file = workedContainer();
    // Leaves 200 bytes of room after the worked container, which is too little for the raw item of
    // 1000 bytes.
    FullStream stream(file, file.size() + 200);
    Owned q;
    ASSERT_TRUE(q->Open(xqoRead | xqoWrite, &stream, 0, nullptr, false));
    ASSERT_TRUE(q->BeginHeaderInGroup(QStringLiteral("Language"), 4, 2, nullptr, false));
    const QByteArray big = randomBytes(1000, 5);
    EXPECT_FALSE(q->AddItem(8, big.constData(), int32_t(big.size()), nullptr));
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    // This single byte is refused because the earlier failure has spoiled the header, and
    // EndHeader fails for the same reason with the write code still in place.
    EXPECT_FALSE(q->AddItem(9, "x", 1, nullptr));
    EXPECT_FALSE(q->EndHeader());
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    q->Close();

    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    // Code 0 means the scan found an intact end record again, so the failed header left no trace
    // in the chain.
    EXPECT_EQ(GetThreadErrorCode(), 0);
    ASSERT_EQ(q->Groups.Count(), 1);
    EXPECT_EQ(q->Groups.Items(0)->Headers.Count(), 1);
}

// Sets the Deleted flag of the record at Pos and reseals it.
void markDeleted(QByteArray& file, int pos, bool group) {
    // Offsets within the body: in a group the flag is the second byte after the 51-byte name
    // field, 4 + 4 + 51 + 1 = 60. In an item header it is the second byte after Param, 12 + 1 =
    // 13.
    file[pos + 8 + (group ? 60 : 13)] = 1;
    resealRecord(file, pos, group ? 85 : 28);
}

TEST_F(Container, AppendReopenAndPackKeepExactlyTheLiveRecords) {
    host::MemoryStream stream(workedContainer());
    Owned q;
    ASSERT_TRUE(q->OpenAppend(xqoRead | xqoWrite, &stream, 0, nullptr, false));
    EXPECT_TRUE(q->IsAppending());
    // Appending does not load the existing groups. It only finds the end of the chain, which is
    // the end record in the last 16 bytes, so new records continue from there.
    EXPECT_EQ(q->Groups.Count(), 0);
    EXPECT_EQ(q->ChainPos, stream.Size() - 16);
    host::MemoryStream extra(QByteArray("extra data"));
    ASSERT_TRUE(q->AddGroupFromStream(QStringLiteral("Extra"), &extra));
    // A group added while appending gets a GroupID of its own.
    EXPECT_EQ(q->Groups.Items(0)->Body.GroupID, 2);
    ASSERT_TRUE(q->WriteStreamItemHeader(QStringLiteral("Extra"), 9, -4, &extra, nullptr, false));
    // Adds a header to group 1, which is in the file but was not loaded. The reopened container
    // must show it next to the group's first header.
    ASSERT_TRUE(q->BeginHeader(1, 5, 1, nullptr));
    ASSERT_TRUE(q->AddItem(1, "late", 4, nullptr));
    ASSERT_TRUE(q->EndHeader());
    // Positions are noted while the objects exist, because the flags are patched in a copy of the
    // bytes later.
    const int64_t extraPos = q->Groups.FindByID(2)->Pos;
    const int64_t lateHeaderPos = q->Groups.FindByID(1)->Headers.Items(0)->Pos;
    q->Close();

    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    EXPECT_TRUE(q->EndFound());
    ASSERT_EQ(q->Groups.Count(), 2);
    EXPECT_EQ(q->Groups.FindByID(1)->Headers.Count(), 2);
    QString text;
    ASSERT_TRUE(q->ReadStringItem(QStringLiteral("Extra"), 0, 0, text, nullptr, false));
    EXPECT_EQ(text, QStringLiteral("extra data"));
    q->Close();

    QByteArray damaged = stream.Data();
    // Deleting the group record must also drop the header written for that group, as the packed
    // result holds nothing of it.
    markDeleted(damaged, int(extraPos), true);
    markDeleted(damaged, int(lateHeaderPos), false);
    host::MemoryStream source(damaged);
    ASSERT_TRUE(q->Open(xqoRead, &source, 0, nullptr, false));
    // The target starts with 100000 old bytes, so the comparison fails unless packing also cuts
    // off what lies beyond the new end.
    host::MemoryStream packed(QByteArray(100000, 'z'));
    ASSERT_TRUE(q->Pack(&packed, nullptr, false));
    // The source is declared after the container and so destroyed before it; closing here ends its
    // use in time.
    q->Close();
    EXPECT_EQ(packed.Data(), workedContainer()); // the live records, links renumbered from 107
}

TEST_F(Container, HeaderChecksRecord42) {
    host::MemoryStream stream(workedContainer());
    Owned q;
    ASSERT_TRUE(q->Open(xqoRead, &stream, 0, nullptr, false));
    TXRFileHeader other = languageHeader();
    other.Name = "corvello languages";
    // A name that differs only in case passes the full check but not the template check, which
    // also sets the code.
    EXPECT_TRUE(q->CheckHeaderFull(other));
    EXPECT_FALSE(q->CheckHeaderTemplate(other));
    EXPECT_EQ(GetThreadErrorCode(), xecBadContainerHeader);
    other.AppVer = 501;
    ClearThreadError();
    // With another AppVer and true as the last argument, the ID check reports by exception instead
    // of by result.
    EXPECT_THROW(q->CheckHeaderIDs(other, true), EXError);
}

TEST_F(Container, ContainerAtABaseInsideALargerStream) {
    host::MemoryStream stream(QByteArray(1000, 'P'));
    stream.Seek(0, host::SeekOrigin::End);
    Owned q;
    // Emptiness is judged from the base: the stream holds 1000 bytes, but none from position 1000
    // on, so a container is created there.
    ASSERT_TRUE(q->Open(xqoCreateIfEmpty | xqoRead | xqoWrite, &stream, 1000, nullptr, false));
    ASSERT_TRUE(q->AddGroupFromString(QStringLiteral("Payload"), QStringLiteral("setup data")));
    q->Close();
    EXPECT_EQ(stream.Data().left(1000), QByteArray(1000, 'P'));
    ASSERT_TRUE(q->Open(xqoRead, &stream, 1000, nullptr, false));
    ASSERT_NE(q->Groups.FindByName("Payload"), nullptr);
    EXPECT_EQ(q->Groups.FindByName("Payload")->Data.Data(), QByteArray("setup data"));
}

TEST_F(Container, ReplacingAFileKeepsTheOldOneUntilTheNewOneIsComplete) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.xq"));
    {
        // The inner scope closes the file, so its bytes are on disk and no handle is open when the
        // container takes over the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(workedContainer());
    }
    Owned q;
    ASSERT_TRUE(q->OpenFile(xqoCreate | xqoRead | xqoWrite, path, 0, nullptr, false));
    ASSERT_TRUE(q->AddGroupFromString(QStringLiteral("New"), QStringLiteral("n")));
    {
        // Closed again before Close below replaces the file, which an open handle could prevent on
        // Windows.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), workedContainer()); // untouched while the new one is written
    }
    q->Close();
    ASSERT_TRUE(q->OpenFile(xqoRead, path, 0, nullptr, false));
    ASSERT_EQ(q->Groups.Count(), 1);
    EXPECT_EQ(q->Groups.Items(0)->Body.Name, QByteArray("New"));
    q->Close();

    // A write that fails drops the new file and keeps the old one.
    ASSERT_TRUE(q->OpenFile(xqoCreate | xqoRead | xqoWrite, path, 0, nullptr, false));
    ASSERT_TRUE(q->BeginHeader(1, 0, 1, nullptr));
    // Five bytes are requested from a null source, which makes the item fail and the new file
    // incomplete.
    EXPECT_FALSE(q->AddStreamItem(1, nullptr, 0, 5, nullptr));
    q->Close();
    ASSERT_TRUE(q->OpenFile(xqoRead, path, 0, nullptr, false));
    EXPECT_EQ(q->Groups.Items(0)->Body.Name, QByteArray("New"));
    q->Close();
    // The old file is the only one left, so the unfinished replacement was removed as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("lang.xq")});
}

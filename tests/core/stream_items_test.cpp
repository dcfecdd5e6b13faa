// Stream objects with their Data/CData binary property, stream items and boxes, and the
// language fallback of string collections.
#include "core/container/byte_quotients.h"
#include "core/container/stream_object.h"
#include "core/container/string_collection.h"
#include "host/property_info.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace XCore;

namespace {

// Collects the binary properties an object would write, with their bytes.
class RecordingFiler : public host::Filer {
public:
    // The reader is kept for unwritten properties too, so a test can feed bytes to an object that
    // had nothing to write.
    struct Defined {
        std::function<void(host::Stream*)> read;
        QByteArray written;
    };
    QMap<QString, Defined> properties;

    // Runs the writer at once into a memory stream and keeps the bytes, so a test can inspect them
    // without a full streaming format. The reader is only stored; calling it later requires the
    // object that defined it to be still alive.
    void DefineBinaryProperty(const QString& name,
                              const std::function<void(host::Stream*)>& readData,
                              const std::function<void(host::Stream*)>& writeData,
                              bool hasData) override {
        Defined d{readData, {}};
        if (hasData) {
            host::MemoryStream bytes;
            writeData(&bytes);
            d.written = bytes.Data();
            properties.insert(name, d);
        } else {
            // The question mark keeps such an entry apart from a written one: an empty object
            // yields "Data?" and a filled one "Data".
            properties.insert(name + QStringLiteral("?"), d); // defined, not written
        }
    }
    // QMap iterates by key, so the names come out sorted and not in the order of definition.
    QStringList Written() const {
        QStringList names;
        for (auto it = properties.begin(); it != properties.end(); ++it)
            if (!it.key().endsWith(QLatin1Char('?')))
                names << it.key();
        return names;
    }
};

// An object of the test's own, freed with the test.
template <typename T> struct Owned {
    // Creates its object with the holder, and the destructor releases it through Free, not delete.
    // Copying is deleted because two holders would free the same pointer.
    T* p = host::Construct<T>();
    Owned() = default;
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { p->Free(); }
    T* operator->() const { return p; }
};

} // namespace

struct DataCase {
    const char* name;
    bool stored;
    bool compressed;
    bool empty;
    const char* written; // the property written, or "" for none
};
void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamObjectData : public ::testing::TestWithParam<DataCase> {};

TEST_P(StreamObjectData, WritesOneBinaryPropertyThatReadsBack) {
    const DataCase& c = GetParam();
    // 5003 bytes in all: the long run compresses well, which the size check needs, and the
    // different ending reveals data that was cut off.
    const QByteArray data = c.empty ? QByteArray() : QByteArray(5000, 'd') + QByteArray("end");
    Owned<TXStreamObject> object;
    host::MemoryStream source(data);
    ASSERT_TRUE(object->LoadFromStream(QStringLiteral(".bin"), &source));
    object->SetStored(c.stored);
    object->SetCompressed(c.compressed);
    // Stands in for a real writer: DefineProperties hands it the callbacks and it records which of
    // them would write.
    RecordingFiler filer;
    object->DefineProperties(&filer);
    const QString written = QString::fromLatin1(c.written);
    EXPECT_EQ(filer.Written(), written.isEmpty() ? QStringList() : QStringList{written});
    if (written.isEmpty())
        return;

    const QByteArray bytes = filer.properties[written].written;
    if (c.compressed) {
        // 0x78 is the usual first byte of a zlib stream, so this shows that the property holds
        // zlib data and not the plain bytes.
        EXPECT_EQ(uint8_t(bytes[0]), 0x78);
        EXPECT_LT(bytes.size(), data.size());
    } else {
        EXPECT_EQ(bytes, data);
    }
    // An empty object defines the same property, unwritten, and reads it back.
    Owned<TXStreamObject> back;
    // The flag chooses between the names Data and CData, so it must match the saved object or the
    // lookup below would miss the reader.
    back->SetCompressed(c.compressed);
    RecordingFiler reader;
    back->DefineProperties(&reader);
    host::MemoryStream stream(bytes);
    // The callback writes into back, which has to outlive this call.
    reader.properties[written + QStringLiteral("?")].read(&stream);
    EXPECT_EQ(back->DataStream()->Data(), data);
}

// Compression decides the name, Data or CData. An empty object and one that is not stored write
// neither, whatever the compression flag says.
INSTANTIATE_TEST_SUITE_P(StoredCompressedEmpty, StreamObjectData,
                         ::testing::Values(DataCase{"raw", true, false, false, "Data"},
                                           DataCase{"compressed", true, true, false, "CData"},
                                           DataCase{"empty", true, false, true, ""},
                                           DataCase{"empty_compressed", true, true, true, ""},
                                           DataCase{"not_stored", false, false, false, ""},
                                           DataCase{"not_stored_compressed", false, true, false,
                                                    ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamObject, CutShortCDataKeepsWhatWasDecoded) {
    QByteArray plain;
    // The letters advance by 15 places modulo 26, since 7919 % 26 is 15: a, p, e, t and so on. The
    // largest product, 199999 * 7919, is about 1.58 billion and still fits a 32-bit int.
    for (int i = 0; i < 200000; ++i)
        plain += char('a' + (i * 7919) % 26);
    Owned<TXStreamObject> object;
    host::MemoryStream source(plain);
    object->LoadFromStream(QString(), &source);
    object->SetCompressed(true);
    RecordingFiler filer;
    object->DefineProperties(&filer);
    const QByteArray packed = filer.properties[QStringLiteral("CData")].written;
    // Half of the packed bytes gives a zlib stream without its end.
    host::MemoryStream half(packed.left(packed.size() / 2));
    // The reader belongs to the same object that still holds the full data. The size check below
    // therefore also proves that the old content was replaced by the decoded part.
    ASSERT_NO_THROW(filer.properties[QStringLiteral("CData")].read(&half));
    const QByteArray decoded = object->DataStream()->Data();
    EXPECT_GT(decoded.size(), 0);
    EXPECT_LT(decoded.size(), plain.size());
    EXPECT_TRUE(plain.startsWith(decoded));
}

TEST(StreamObject, AssignClearAndLoadFromFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Photo.JPG"));
    {
        // The block closes the file before it is loaded, which flushes what QFile has buffered.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg bytes");
    }
    Owned<TXCustomSizeStreamObject> object;
    ASSERT_TRUE(object->LoadFromFile(path, true));
    // The class is the file extension in lower case with its dot, so Photo.JPG gives .jpg.
    EXPECT_EQ(object->DataClass(), QStringLiteral(".jpg"));
    EXPECT_EQ(object->Size(), 10);
    EXPECT_TRUE(object->FileName().isEmpty());
    object->SetName(QStringLiteral("photo"));
    object->SetLgID(7);
    object->SetCompressed(true);
    object->SetVersion(QStringLiteral("2"));
    object->SetWidth(640);

    Owned<TXCustomSizeStreamObject> copy;
    // Carries over the settings as well as the bytes: name, language id, compression and width are
    // checked below.
    copy->Assign(object.p);
    EXPECT_EQ(copy->DataStream()->Data(), QByteArray("jpeg bytes"));
    EXPECT_EQ(copy->Name(), QStringLiteral("photo"));
    EXPECT_EQ(copy->GetLgID(), 7);
    EXPECT_TRUE(copy->Compressed());
    EXPECT_EQ(copy->Width(), 640);

    // Empties the data and resets width and version, but keeps the compression flag.
    copy->Clear();
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_TRUE(copy->Compressed());
    EXPECT_EQ(copy->Width(), 0);
    EXPECT_TRUE(copy->Version().isEmpty());
    // After a failed load the data class stays empty; it must not become .png from the name of a
    // file that was never read.
    EXPECT_FALSE(copy->LoadFromFile(dir.filePath(QStringLiteral("missing.png")), false));
    EXPECT_TRUE(copy->DataClass().isEmpty());

    Owned<TXStreamItem> item;
    // An item accepts a bare stream object as source and puts its content into its own Data.
    item->Assign(object.p);
    EXPECT_EQ(item->Data()->DataStream()->Data(), QByteArray("jpeg bytes"));
    // The item passes the flag on to its Data object. The content stays, so the item is still not
    // empty.
    item->SetStored(false);
    EXPECT_FALSE(item->Data()->Stored());
    EXPECT_FALSE(item->IsEmpty());

    TXStreamBox* box = host::Construct<TXStreamBox>();
    TXStreamBox* other = host::Construct<TXStreamBox>();
    box->Data()->Assign(object.p);
    // Here the source is another box, not a stream object, and the bytes must arrive just the
    // same.
    other->Assign(box);
    EXPECT_EQ(other->Data()->DataStream()->Data(), QByteArray("jpeg bytes"));
    box->Free();
    other->Free();
}

TEST(StreamObject, PublishesItsPropertiesInOrder) {
    QStringList names;
    for (const host::PropertyInfo& p : TXStreamObject::StaticClass().Properties())
        names << p.name;
    const QStringList own = {"Name",     "Compressed", "DataClass", "DataStream",
                             "FileName", "Version",    "Size",      "TimeStamp"};
    // Properties listed before Name are ignored. From Name to the end the list must match exactly,
    // so a property added to the class has to be added to own as well.
    EXPECT_EQ(names.mid(names.indexOf(QStringLiteral("Name"))), own);
}

struct FallbackCase {
    const char* name;
    QList<int32_t> items; // language ids, in collection order; the text is "t<id>"
    int32_t own;          // the collection's language id
    int32_t asked;
    bool withDefault;
    const char* expected; // "" for none
};
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class StringFallback : public ::testing::TestWithParam<FallbackCase> {};

// Each item's text carries its id in decimal, so the result tells which item was chosen: 0x0407
// reads t1031.
TEST_P(StringFallback, FindsTheTextOfTheFirstMatchingStep) {
    const FallbackCase& c = GetParam();
    TXStringCollection texts;
    texts.SetLgID(c.own);
    for (int32_t id : c.items) {
        TXStringItem* item = texts.Add();
        item->SetLgID(id);
        item->SetS(QStringLiteral("t%1").arg(id));
    }
    // A negative index means that no step matched, and it is compared as empty text.
    const int index = texts.FindLgIndex(c.asked, c.withDefault);
    EXPECT_EQ(index < 0 ? QString() : texts.Items(index)->s(), QString::fromLatin1(c.expected));
}

// The exact id wins first, then the primary language in the low ten bits, so 0x0407 falls back to
// 7. After that come the collection's own language and language 0, and last 9, but only when
// withDefault is true. The own language beats 9 even if 9 stands earlier: {9, 0x0c} with own 0x0c
// gives t12.
INSTANTIATE_TEST_SUITE_P(
    Steps, StringFallback,
    ::testing::Values(FallbackCase{"exact", {9, 0x0407, 7}, 9, 0x0407, true, "t1031"},
                      FallbackCase{"primary", {9, 7}, 9, 0x0407, true, "t7"},
                      FallbackCase{"own_language", {3, 9}, 9, 0x0407, true, "t9"},
                      FallbackCase{"own_other_than_nine", {9, 0x0c}, 0x0c, 0x0407, true, "t12"},
                      FallbackCase{"language_zero", {0, 9}, 5, 0x0407, true, "t0"},
                      FallbackCase{"english_with_default", {9}, 5, 0x0407, true, "t9"},
                      FallbackCase{"english_without_default", {9}, 5, 0x0407, false, ""},
                      FallbackCase{"nothing", {3}, 9, 0x0407, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringCollection, GetSetAndNamed) {
    TXStringCollection texts;
    texts.SetLgID(9);
    texts.SetText(9, QStringLiteral("Hello"));
    texts.SetText(7, QStringLiteral("Hallo"));
    // Setting a language that is already there replaces its text, so three calls leave two items.
    texts.SetText(9, QStringLiteral("Hi"));
    EXPECT_EQ(texts.Count(), 2);
    QString text;
    texts.GetText(0x0407, true, text);
    EXPECT_EQ(text, QStringLiteral("Hallo"));
    // Without the default flag not even the primary language 7 is used, and the old content of
    // text is cleared.
    texts.GetText(0x0407, false, text);
    EXPECT_TRUE(text.isEmpty());
    // The primary language of 0x040C is 12, which has no item, so the collection's own language 9
    // answers with its latest text.
    texts.GetText(0x040C, true, text);
    EXPECT_EQ(text, QStringLiteral("Hi"));
    TXStringItem* named = texts.AddNamed(QStringLiteral("greeting"), QStringLiteral("Hey"));
    EXPECT_EQ(named->GetName(), QStringLiteral("greeting"));
    EXPECT_EQ(named->s(), QStringLiteral("Hey"));
}

// The first index is the dividend and the second the divisor, rounded down: 200 / 7 gives 28 and 3
// / 4 gives 0. A zero divisor is defined to give 0 and needs no check by the caller.
TEST(ByteQuotients, HoldTheQuotientsWithZeroEdges) {
    const TXByteQuotients& q = ByteQuotients();
    EXPECT_EQ(q[255][1], 255);
    EXPECT_EQ(q[200][7], 28);
    EXPECT_EQ(q[3][4], 0);
    EXPECT_EQ(q[0][5], 0);
    EXPECT_EQ(q[5][0], 0);
}

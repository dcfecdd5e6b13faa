// The container filer: an object with its data index entries and a collection of stream
// items round-trips in both object text forms with the specified header layout (checked
// through xqtool's layout); the header template; filter lists; a group without an object;
// saving twice; appending; a failing group does not stop the others; and hostile headers.
#include "core/base/collection.h"
#include "core/container/q_stream.h"
#include "core/container/stream_object.h"
#include "core/container/string_collection.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer.h"
#include "core/filers/container_filer_group.h"
#include "core/filers/data_index.h"
#include "core/streaming/object_component.h"
#include "core/workers/progress_tree.h"
#include "host/owned.h"
#include "streaming_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XCore;
using streaming_fixture::Inner;
namespace {

// A stream item that keeps a header position and a filter text.
class Track : public TXStreamItem, public virtual IXFilerable {
    X_OBJECT(Track, TXStreamItem)
public:
    int32_t GetIdx() const override { return idx_; }
    void SetIdx(int32_t value) override { idx_ = value; }
    QString GetXFilter() const override { return filter_; }
    void SetXFilter(const QString& value) override { filter_ = value; }

protected:
    Track() = default;

private:
    // Starts at -1, which no stored item has: the filer sets the header position on saving and on
    // loading, and since header 0 belongs to the object, the first item of a fresh file gets 1.
    int32_t idx_ = -1;
    QString filter_;
};
X_DEFINE_CLASS(Track)

// The group's object: two published properties, and three pieces of data that travel
// beside its text through the data index (a stream, a text and an object).
class Album : public TXPersistent {
    X_OBJECT(Album, TXPersistent)
public:
    // The album owns these four objects. The data index entries and the filer group just point at
    // them, so the album has to outlive any filer bound to it. The null test covers a member that
    // Initialize has not filled.
    ~Album() override {
        for (host::Object* o : std::initializer_list<host::Object*>{Cover, Caption, Extra, Tracks})
            if (o)
                o->Free();
    }
    // What is listed here goes into the object's text. Cover, Caption, Extra and Tracks are left
    // out, so they reach the file through the group's data hooks and its item list instead. A new
    // member needs one of these routes, or it is lost on saving.
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Title", &Album::title, &Album::setTitle);
        list.Add("Year", &Album::year, &Album::setYear);
    }
    QString Title;
    int32_t Year = 0;
    host::MemoryStream* Cover = nullptr;
    TXStringItem* Caption = nullptr;
    Inner* Extra = nullptr;
    TXCollection<Track>* Tracks = nullptr;

    QString title() const { return Title; }
    void setTitle(const QString& v) { Title = v; }
    int32_t year() const { return Year; }
    void setYear(int32_t v) { Year = v; }

protected:
    Album() = default;
    // Builds the data objects up front, because reading fills existing objects: ReadObjectData
    // hands these pointers to the index and Bind hands Tracks to the group.
    void Initialize() override {
        Cover = host::Construct<host::MemoryStream>();
        Caption = host::Construct<TXStringItem>();
        Extra = host::Construct<Inner>();
        Tracks = host::Construct<TXCollection<Track>>(this);
    }
};
X_DEFINE_CLASS_PROPS(Album)

class AlbumGroup : public TXRStreamItemsFilerGroup {
    X_OBJECT(AlbumGroup, TXRStreamItemsFilerGroup)
public:
    // The order of the AddEntry calls sets the places in the object header: places 0 and 1 hold
    // the object text and the index, so Cover lands at 2, Caption at 3 and Extra at 4. The layout
    // test checks this order.
    bool WriteObjectData(TXDataIndex* index) override {
        // The cast is unchecked and the result is dereferenced at once, so both data hooks count
        // on Obj being an Album and not null.
        auto* album = static_cast<Album*>(Obj);
        index->DataIndex()->AddEntry(QStringLiteral("Cover"), QString(), 0)->Target = album->Cover;
        index->DataIndex()->AddEntry(QStringLiteral("Caption"), QString(), 0)->Target =
            album->Caption;
        index->DataIndex()->AddEntry(QStringLiteral("Extra"), QString(), 0)->Target = album->Extra;
        return true;
    }
    // The counterpart of WriteObjectData: ties each named entry to the object that is to receive
    // its data. Entries are matched by name, so the names in the two methods must stay the same.
    bool ReadObjectData(TXDataIndex* index) override {
        auto* album = static_cast<Album*>(Obj);
        index->DataIndex()->MarkEntry(QStringLiteral("Cover"), album->Cover);
        index->DataIndex()->MarkEntry(QStringLiteral("Caption"), album->Caption);
        index->DataIndex()->MarkEntry(QStringLiteral("Extra"), album->Extra);
        return true;
    }

protected:
    AlbumGroup() = default;
};
X_DEFINE_CLASS(AlbumGroup)

// One "Streams" group for an Album and its tracks; BindMode 1 writes objects as component
// text.
class AlbumFiler : public TXRStreamFiler {
    X_OBJECT(AlbumFiler, TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) override {
        // The base class binds first, then the group is added. Each call adds one more group, so a
        // filer is meant to be bound once; the tests then reach the group as Groups.Items(0).
        TXRStreamFiler::Bind(obj, bindMode, params);
        // Gives null for a null object and for one that is not an Album. The group is then still
        // added, but with neither an object nor a list.
        auto* album = dynamic_cast<Album*>(obj);
        auto* group = static_cast<AlbumGroup*>(Groups.AddGroup(
            this, AlbumGroup::StaticClass(), album, album ? album->Tracks : nullptr));
        // Matters for writing. loadAlbum names no bind mode for either form, so reading has to
        // tell the form from the stored text itself.
        group->AsFormText = bindMode == 1;
    }

protected:
    AlbumFiler() = default;
};
X_DEFINE_CLASS(AlbumFiler)

host::Owned<Album> makeAlbum(const QString& title, int tracks) {
    host::Owned<Album> album(host::Construct<Album>());
    album->Title = title;
    album->Year = 1999;
    album->Cover->WriteBuffer("cover bytes", 11);
    album->Caption->SetS(QStringLiteral("Caption text"));
    album->Extra->Depth = 4;
    album->Extra->Data = QByteArray("extra data");
    for (int i = 0; i < tracks; ++i) {
        Track* track = album->Tracks->Add();
        track->SetDisplayName(QStringLiteral("track%1").arg(i));
        track->SetXFilter(QStringLiteral("f%1").arg(i));
        track->Data()->SetDataClass(QStringLiteral(".wav"));
        // Odd tracks are compressed and even ones are not, so an album of two or more tracks
        // covers both ways of storing data.
        track->Data()->SetCompressed(i % 2 == 1);
        // The title is part of the data so that tracks of different albums differ, which lets the
        // append test tell whose track it got. With the title "First" the tracks hold 14, 114 and
        // 214 bytes: 14 for the text, plus i * 100 filler letters.
        QByteArray bytes = QByteArray("sound of ") + title.toLatin1();
        bytes += QByteArray(i * 100, char('a' + i));
        host::MemoryStream source(bytes);
        track->Data()->DataStream()->LoadFromStream(&source);
    }
    return album;
}

// The filer keeps plain pointers into the album, so the caller must hold the album for as long as
// it uses the filer.
host::Owned<AlbumFiler> filerFor(Album* album, int32_t bindMode = 0) {
    host::Owned<AlbumFiler> filer(host::Construct<AlbumFiler>());
    filer->Bind(album, bindMode, {});
    return filer;
}

void expectSameAlbum(const Album& expected, const Album& actual) {
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.Year, expected.Year);
    EXPECT_EQ(actual.Cover->Data(), expected.Cover->Data());
    EXPECT_EQ(actual.Caption->s(), expected.Caption->s());
    EXPECT_EQ(actual.Extra->Depth, expected.Extra->Depth);
    EXPECT_EQ(actual.Extra->Data, expected.Extra->Data);
    // A failed ASSERT leaves just this helper, before the loop could index past a shorter list.
    // The calling test goes on after it.
    ASSERT_EQ(actual.Tracks->Count(), expected.Tracks->Count());
    for (int i = 0; i < expected.Tracks->Count(); ++i) {
        const Track* e = expected.Tracks->Items(i);
        const Track* a = actual.Tracks->Items(i);
        EXPECT_EQ(a->DisplayName(), e->DisplayName());
        EXPECT_EQ(a->GetXFilter(), e->GetXFilter());
        EXPECT_EQ(a->Data()->DataClass(), e->Data()->DataClass());
        EXPECT_EQ(a->Data()->Compressed(), e->Data()->Compressed());
        EXPECT_EQ(a->Data()->DataStream()->Data(), e->Data()->DataStream()->Data());
        EXPECT_TRUE(a->Data()->Stored());
        // Holds for a file written in one go and read without a filter. Appended or filtered items
        // have other positions, so those tests check them on their own.
        EXPECT_EQ(a->GetIdx(), i + 1) << "the header position in the group";
    }
}

host::Owned<Album> loadAlbum(const QString& path, bool expectOk = true) {
    host::Owned<Album> album(host::Construct<Album>());
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failed
    // load the caller therefore still gets the album, in whatever state the load left it.
    EXPECT_EQ(FilerLoadFromFile(path, AlbumFiler::StaticClass(), album.get()), expectOk)
        << "code " << GetThreadErrorCode();
    return album;
}

QStringList xqtool(const QStringList& args) {
    QProcess p;
    // QStringLiteral takes a string literal, so XQTOOL_PATH has to be defined as one by the build.
    p.start(QStringLiteral(XQTOOL_PATH), args);
    // Waits up to 30 seconds. A run that hangs or ends with a non-zero exit code fails the test,
    // with the tool's error output in the message.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // Empty lines are dropped but leading spaces stay, since entryIds and the layout checks match
    // on the indentation.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The "entry N: id I" lines of header H in xqtool's layout, as "N:I".
QStringList entryIds(const QStringList& layout, int header) {
    QStringList ids;
    // Tracks the header number alone, not the group it stands in. In a layout with several groups
    // the entries of every header H would be run together, so the callers use it on files with one
    // group.
    bool inHeader = false;
    // An entry line such as "    entry 2: id -2," is cut at each single space. The four leading
    // spaces give empty fields 0 to 3, "entry" is field 4, "2:" field 5, "id" field 6 and "-2,"
    // field 7, which makes "2:-2".
    for (const QString& line : layout) {
        // The colon belongs to the match: without it a search for header 1 would also take header
        // 10.
        if (line.startsWith(QStringLiteral("  header ")))
            inHeader = line.startsWith(QStringLiteral("  header %1:").arg(header));
        else if (inHeader && line.startsWith(QStringLiteral("    entry ")))
            ids << line.section(u' ', 5, 5).remove(u':') + u':' +
                       line.section(u' ', 7, 7).remove(u',');
    }
    return ids;
}

class ContainerFiler : public ::testing::Test {
protected:
    void SetUp() override {
        StartupErrorRegistry();
        RegisterFilerClasses();
        streaming_fixture::RegisterClasses();
        // The error code belongs to the thread and outlives a test, so a code left by an earlier
        // test would spoil the checks that expect 0.
        ClearThreadError();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Each test gets a fresh directory, which Qt removes with the fixture, so fixed file names
    // cannot clash between tests.
    QTemporaryDir dir;
};

struct FormCase {
    const char* name;
    int32_t bindMode;
    const char* textStart; // how the object's stored text begins
};
// gtest finds this overload by the argument's type and prints the case name instead of the raw
// bytes of the struct. The other case types have one for the same reason.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class ContainerFilerForms : public ContainerFiler,
                            public ::testing::WithParamInterface<FormCase> {};

} // namespace

TEST_P(ContainerFilerForms, ObjectWithDataAndStreamItemsRoundTrips) {
    const FormCase& c = GetParam();
    host::Owned<Album> album = makeAlbum(QStringLiteral("First"), 3);
    const QString file = path("album.xq");
    ASSERT_TRUE(filerFor(album.get(), c.bindMode)->SaveToFile(file)) << GetThreadErrorCode();
    for (int i = 0; i < 3; ++i) {
        // Saving writes the header positions back into the source items, so they can be checked
        // before anything is loaded.
        EXPECT_EQ(album->Tracks->Items(i)->GetIdx(), i + 1);
        EXPECT_TRUE(album->Tracks->Items(i)->Data()->Stored()) << "the flag is given back";
    }

    host::Owned<Album> back = loadAlbum(file);
    expectSameAlbum(*album, *back);

    // The specified places of every item, and data kept out of the texts.
    const QStringList layout = xqtool({QStringLiteral("layout"), file});
    EXPECT_TRUE(layout.contains(QStringLiteral("group \"Streams\" (id 1): 4 headers")))
        << layout.join(u'\n').toStdString();
    // Place 0 is the object text (-3) and place 1 the data index (-6). Then come the three entries
    // in the order WriteObjectData added them: the Cover stream (-2), the Caption text (-1) and
    // the Extra object, stored as object text again (-3).
    EXPECT_EQ(entryIds(layout, 0), QStringList({"0:-3", "1:-6", "2:-2", "3:-1", "4:-3"}));
    // Track headers begin at 1. Each holds the filter text (-1), the item's own text (-4), its
    // data index (-6) and the sound data as a stream (-2).
    for (int h = 1; h <= 3; ++h)
        EXPECT_EQ(entryIds(layout, h), QStringList({"0:-1", "1:-4", "2:-6", "3:-2"}));
    // The param value tells the two kinds of header apart: 3 marks the object's header and 2 an
    // item's. The hostile cases below build their headers with the same values.
    EXPECT_TRUE(layout.contains(QStringLiteral("  header 0: param 3, object header, 5 entries")));
    EXPECT_TRUE(layout.contains(QStringLiteral("  header 2: param 2, item header, 4 entries")));
    EXPECT_TRUE(layout.filter(QStringLiteral("data \"Caption\"")).size() == 1);

    // Opens the file as a plain container, past the filer, to look at the stored texts as they
    // are.
    host::Owned<TXQStream> container(host::Construct<TXQStream>());
    ASSERT_TRUE(container->OpenFile(xqoRead, file, 0, nullptr, false));
    QByteArray objectText, itemText;
    {
        host::MemoryStream s;
        // Header 0, item 0 is the object text.
        ASSERT_TRUE(
            container->ReadStreamItemByIndex(QStringLiteral("Streams"), 0, 0, &s, nullptr, false));
        objectText = s.Data();
        host::MemoryStream t;
        // Header 3, item 1 is the text of the third track, track2, because track i stands in
        // header i + 1. Its data is not compressed, so leaked bytes would be found by the searches
        // below.
        ASSERT_TRUE(
            container->ReadStreamItemByIndex(QStringLiteral("Streams"), 3, 1, &t, nullptr, false));
        itemText = t.Data();
    }
    EXPECT_TRUE(objectText.startsWith(c.textStart)) << objectText.left(40).constData();
    EXPECT_TRUE(itemText.contains("track2"));
    EXPECT_FALSE(itemText.contains("sound of")) << "item data travels beside the text";
    // A text form can hold binary data as hex digits, so the bytes are looked for in that shape
    // too: "sound of" would read 736F756E64206F66.
    EXPECT_FALSE(itemText.contains(QByteArray("sound of").toHex().toUpper()));
}

// The case name becomes part of the test name, and gtest accepts just letters, digits and
// underscores there, so keep spaces and dashes out of it.
INSTANTIATE_TEST_SUITE_P(BothTextForms, ContainerFilerForms,
                         ::testing::Values(FormCase{"xml_object_text", 0, "<?xml"},
                                           FormCase{"component_text", 1, "object"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TemplateCase {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The header is thus
    // built inside the running test and not while the suite is being registered.
    TXRFileHeader (*make)(); // the reader's template; the file is 250/7000/500/1/2/"News"
    bool accepted;
};
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

TXRFileHeader header(int32_t type, int32_t app, int32_t ver, int32_t r1, int32_t r2,
                     const char* name) {
    TXRFileHeader h;
    h.Init(type, app, ver, r1, r2, QString::fromLatin1(name));
    return h;
}

class ContainerFilerTemplates : public ContainerFiler,
                                public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(ContainerFilerTemplates, HeaderTemplateDecidesWhatIsRead) {
    host::Owned<Album> album = makeAlbum(QStringLiteral("T"), 1);
    host::Owned<AlbumFiler> writer = filerFor(album.get());
    // The writer's template supplies the header fields of the new file. On the reader the same
    // member is the pattern that the file's header must match.
    writer->Template = header(250, 7000, 500, 1, 2, "News");
    const QString file = path("t.xq");
    ASSERT_TRUE(writer->SaveToFile(file));

    host::Owned<Album> back(host::Construct<Album>());
    host::Owned<AlbumFiler> reader = filerFor(back.get());
    // Replaces the template before loading, because the header is compared first and decides
    // whether any group is read.
    reader->Template = GetParam().make();
    const bool ok = reader->LoadFromFile(file);
    EXPECT_EQ(ok, GetParam().accepted);
    if (ok) {
        EXPECT_EQ(back->Title, QStringLiteral("T"));
    } else {
        // A header that does not fit the template is reported with this code, although no checksum
        // is involved in the case.
        EXPECT_EQ(GetThreadErrorCode(), xecChecksumMismatch);
        // The refusal comes before any object text is taken, so the album stays as it was
        // constructed.
        EXPECT_TRUE(back->Title.isEmpty());
    }
}

// The refused rows differ from the file in one field that counts. The row for the second reserved
// field also drops the name, which the row "no_name_ignores_name" shows to be harmless. A zero in
// a filled template is compared like any other value, and the name is compared with regard to
// case, so "news" does not match "News".
INSTANTIATE_TEST_SUITE_P(
    FieldByField, ContainerFilerTemplates,
    ::testing::Values(
        TemplateCase{"empty_reads_any", [] { return TXRFileHeader(); }, true},
        TemplateCase{"all_equal", [] { return header(250, 7000, 500, 1, 2, "News"); }, true},
        TemplateCase{"no_name_ignores_name", [] { return header(250, 7000, 500, 1, 2, ""); }, true},
        TemplateCase{"file_type", [] { return header(100, 7000, 500, 1, 2, "News"); }, false},
        TemplateCase{"app_id", [] { return header(250, 7001, 500, 1, 2, "News"); }, false},
        TemplateCase{"app_version", [] { return header(250, 7000, 501, 1, 2, "News"); }, false},
        TemplateCase{"first_reserved", [] { return header(250, 7000, 500, 0, 2, "News"); }, false},
        TemplateCase{"second_reserved", [] { return header(250, 7000, 500, 1, 0, ""); }, false},
        TemplateCase{"name", [] { return header(250, 7000, 500, 1, 2, "news"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContainerFiler, FilterListSkipsHeadersNotListed) {
    host::Owned<Album> album = makeAlbum(QStringLiteral("F"), 4);
    const QString file = path("f.xq");
    ASSERT_TRUE(filerFor(album.get())->SaveToFile(file));

    host::Owned<Album> back(host::Construct<Album>());
    host::Owned<AlbumFiler> reader = filerFor(back.get());
    // The four tracks have the filters f0 to f3 in headers 1 to 4, so this list picks headers 2
    // and 4. It must be set after Bind, which creates the group.
    reader->Groups.Items(0)->Filter = QStringList{QStringLiteral("f1"), QStringLiteral("f3")};
    ASSERT_TRUE(reader->LoadFromFile(file));
    // Skipping a header is not an error and leaves the thread's code alone.
    EXPECT_EQ(GetThreadErrorCode(), 0);
    ASSERT_EQ(back->Tracks->Count(), 2);
    EXPECT_EQ(back->Tracks->Items(0)->DisplayName(), QStringLiteral("track1"));
    // The position is that of the header in the file, not the place in the loaded list: track1 is
    // the first item here but keeps 2.
    EXPECT_EQ(back->Tracks->Items(0)->GetIdx(), 2);
    EXPECT_EQ(back->Tracks->Items(1)->DisplayName(), QStringLiteral("track3"));
    // The last track lies behind skipped headers and is compressed, so equal bytes show that
    // skipping did not lose the place in the file.
    EXPECT_EQ(back->Tracks->Items(1)->Data()->DataStream()->Data(),
              album->Tracks->Items(3)->Data()->DataStream()->Data());
}

TEST_F(ContainerFiler, GroupWithoutObjectStillExists) {
    // Items without an object: the object header holds one empty item.
    host::Owned<Album> album = makeAlbum(QStringLiteral("N"), 2);
    host::Owned<AlbumFiler> writer = filerFor(album.get());
    // Done after Bind, so the group loses its object but keeps the track list it was given.
    writer->Groups.Items(0)->Obj = nullptr;
    // The hex escape ends at the bracket, since that is not a hex digit. A letter from a to f or a
    // digit in its place would become part of the escape.
    album->Tracks->Items(1)->SetXFilter(QStringLiteral("esc\x1b[2J"));
    const QString file = path("n.xq");
    ASSERT_TRUE(writer->SaveToFile(file));

    const QStringList layout = xqtool({QStringLiteral("layout"), file});
    EXPECT_TRUE(layout.contains(QStringLiteral("  header 0: param 3, object header, 1 entries")))
        << layout.join(u'\n').toStdString();
    // The object header is written even without an object, with a single item of id 0. This keeps
    // the items at header 1 and after.
    EXPECT_EQ(entryIds(layout, 0), QStringList({"0:0"}));
    // A control character read from the file is shown, not sent to the terminal.
    EXPECT_EQ(layout.filter(QStringLiteral("filter text \"esc\\x1b[2J\"")).size(), 1);

    // This reader does have an object. The marker title shows that an empty object item leaves it
    // alone instead of resetting it.
    host::Owned<Album> back(host::Construct<Album>());
    back->Title = QStringLiteral("untouched");
    ASSERT_TRUE(filerFor(back.get())->LoadFromFile(file));
    EXPECT_EQ(back->Title, QStringLiteral("untouched"));
    EXPECT_EQ(back->Tracks->Count(), 2);
}

TEST_F(ContainerFiler, SavingTwiceThenLoadingGivesTheSecondVersion) {
    const QString file = path("twice.xq");
    // Both temporaries, the album and the filer that points into it, live until the end of the
    // full expression, so the album is still there while the file is written.
    ASSERT_TRUE(filerFor(makeAlbum(QStringLiteral("Old"), 3).get())->SaveToFile(file));
    // One track after three makes the second container shorter, so leftovers of the first would
    // have room to show.
    host::Owned<Album> second = makeAlbum(QStringLiteral("New"), 1);
    ASSERT_TRUE(filerFor(second.get())->SaveToFile(file));
    host::Owned<Album> back = loadAlbum(file);
    expectSameAlbum(*second, *back);
}

TEST_F(ContainerFiler, SavingAtABaseKeepsWhatStandsBeforeIt) {
    const QString file = path("based.xq");
    const QByteArray prefix("program bytes before the container");
    // The prefix is 34 bytes long, so the container starts at offset 34.
    const int64_t base = prefix.size();
    QByteArray oldBytes;
    ASSERT_TRUE(
        filerFor(makeAlbum(QStringLiteral("Long old"), 6).get())->SaveToRawString(oldBytes));
    {
        // The inner scope closes the file and so flushes its bytes before the writer opens it by
        // name.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(prefix + oldBytes);
    }
    host::Owned<Album> second = makeAlbum(QStringLiteral("New"), 1);
    host::Owned<AlbumFiler> writer = filerFor(second.get());
    // Base is the offset at which the container begins. It is not found by searching: the reader
    // below has to be given the same value.
    writer->Base = base;
    ASSERT_TRUE(writer->SaveToFile(file)) << GetThreadErrorCode();
    QByteArray newBytes;
    // The same album saved without a base gives the container's true length, which the size check
    // below adds to the prefix.
    ASSERT_TRUE(filerFor(second.get())->SaveToRawString(newBytes));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_EQ(all.left(base), prefix);
    EXPECT_EQ(all.size(), base + newBytes.size()) << "nothing of the longer old container is left";
    host::Owned<Album> back(host::Construct<Album>());
    host::Owned<AlbumFiler> reader = filerFor(back.get());
    reader->Base = base;
    ASSERT_TRUE(reader->LoadFromFile(file)) << GetThreadErrorCode();
    expectSameAlbum(*second, *back);

    // A missing file gets zeros before the container.
    const QString fresh = path("fresh.xq");
    // The same writer is used a second time, with its base still set.
    ASSERT_TRUE(writer->SaveToFile(fresh));
    QFile g(fresh);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.read(base), QByteArray(base, '\0'));
}

TEST_F(ContainerFiler, AppendingAddsItemsAfterThoseThere) {
    const QString file = path("append.xq");
    host::Owned<Album> first = makeAlbum(QStringLiteral("One"), 2);
    ASSERT_TRUE(filerFor(first.get())->AppendToFile(file)) << "a missing file is created";
    host::Owned<Album> second = makeAlbum(QStringLiteral("Two"), 1);
    ASSERT_TRUE(filerFor(second.get())->AppendToFile(file));

    // The object of the first write stands in header 0; the second object header is no item.
    host::Owned<Album> back = loadAlbum(file);
    EXPECT_EQ(back->Title, QStringLiteral("One"));
    // Two tracks from the first write and one from the second.
    ASSERT_EQ(back->Tracks->Count(), 3);
    EXPECT_EQ(back->Tracks->Items(2)->Data()->DataStream()->Data(),
              second->Tracks->Items(0)->Data()->DataStream()->Data());
    // The headers are: 0 the first object, 1 and 2 its tracks, 3 the second object, 4 its track.
    // The skipped object header still counts, hence 4 and not 3.
    EXPECT_EQ(back->Tracks->Items(2)->GetIdx(), 4);
}

TEST_F(ContainerFiler, MissingEndRecordIsAcceptedUnlessRequired) {
    host::Owned<Album> album = makeAlbum(QStringLiteral("Cut"), 2);
    QByteArray bytes;
    ASSERT_TRUE(filerFor(album.get())->SaveToRawString(bytes));
    bytes.chop(16); // the end record
    // One cut container is read under both settings, each time into a fresh album, so the flag is
    // the sole difference.
    for (bool required : {false, true}) {
        host::Owned<Album> back(host::Construct<Album>());
        host::Owned<AlbumFiler> reader = filerFor(back.get());
        reader->EndRecordRequired = required;
        EXPECT_EQ(reader->LoadFromRawString(bytes), !required);
        // The code is set in the accepted case too. A caller has to go by the returned value, as a
        // set code does not mean that the load failed.
        EXPECT_EQ(GetThreadErrorCode(), xecEndRecordMissing);
        // When the record is required its absence is found before any item is kept, so the list
        // stays empty.
        EXPECT_EQ(back->Tracks->Count(), required ? 0 : 2);
    }
}

namespace {

// Objects of the list's item class only: EntryA.
class EntryGroup : public TXRStreamFilerGroup {
    X_OBJECT(EntryGroup, TXRStreamFilerGroup)
protected:
    // The tag is the group's name in the container. It has to differ from "Streams" so that both
    // groups can stand in one file, and the reader must use the same tag to find its group.
    EntryGroup() { TagName = QStringLiteral("Entries"); }
};
X_DEFINE_CLASS(EntryGroup)

// A group whose object names a data entry the filer cannot write.
class BrokenGroup : public TXRStreamFilerGroup {
    X_OBJECT(BrokenGroup, TXRStreamFilerGroup)
public:
    bool WriteObjectData(TXDataIndex* index) override {
        // The index keeps a pointer to odd until the entry is written, so odd is a member of the
        // group and not a local of this method.
        index->DataIndex()->AddEntry(QStringLiteral("Odd"), QString(), 0)->Target = &odd;
        return true;
    }
    TXCustomObjectList odd; // neither a stream, a string item nor a persistent

protected:
    BrokenGroup() { TagName = QStringLiteral("Broken"); }
};
X_DEFINE_CLASS(BrokenGroup)

} // namespace

TEST_F(ContainerFiler, FailingGroupMakesTheResultFalseAndTheOthersStillRun) {
    using namespace streaming_fixture;
    TXObjectList<Entry> entries;
    auto* a = host::Construct<EntryA>();
    a->Count = 7;
    entries.Add(a);
    auto* b = host::Construct<EntryB>();
    b->Label = QStringLiteral("b");
    entries.Add(b);
    host::Owned<Album> album = makeAlbum(QStringLiteral("G"), 1);

    // Writing: the broken group fails, the album group after it is written.
    host::Owned<AlbumFiler> writer = filerFor(album.get());
    writer->Groups.AddGroup(writer.get(), EntryGroup::StaticClass(), nullptr, &entries);
    // AddGroup puts the group at the end. Extract takes it out without destroying it and Insert
    // places it first, giving the order Broken, Streams, Entries. If the failing group stood last,
    // the test could not show that the others still run.
    writer->Groups.Insert(0, writer->Groups.Extract(writer->Groups.AddGroup(
                                 writer.get(), BrokenGroup::StaticClass(), album.get(), nullptr)));
    host::MemoryStream written;
    EXPECT_FALSE(writer->WriteStream(&written, nullptr));
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    host::Owned<TXQStream> container(host::Construct<TXQStream>());
    // The container stays readable although WriteStream returned false: a failed group does not
    // spoil the structure around it.
    ASSERT_TRUE(container->Open(xqoRead, &written, 0, nullptr, false));
    EXPECT_NE(container->Groups.FindByName("Streams"), nullptr);
    EXPECT_NE(container->Groups.FindByName("Entries"), nullptr);

    // Reading: entries of a class outside the list's item class fail their group; the
    // album group is still read.
    host::Owned<Album> back(host::Construct<Album>());
    TXObjectList<Entry> onlyA;
    // Narrows the list to EntryA. The file holds an EntryA followed by an EntryB, so the first
    // entry is accepted and the second makes the group fail.
    onlyA.SetItemClass(EntryA::StaticClass());
    host::Owned<AlbumFiler> reader = filerFor(back.get());
    // The same move to the front as for the writer, so that the album group is read after the
    // failing one.
    reader->Groups.Insert(0, reader->Groups.Extract(reader->Groups.AddGroup(
                                 reader.get(), EntryGroup::StaticClass(), nullptr, &onlyA)));
    // The failed write left xecWrite behind. Clearing it makes sure that the code checked below
    // comes from the read.
    ClearThreadError();
    EXPECT_FALSE(reader->LoadFromStream(&written));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    // The entry read before the failure is kept, which is the same rule the hostile cases check
    // for tracks.
    ASSERT_EQ(onlyA.Count(), 1);
    EXPECT_EQ(static_cast<EntryA*>(onlyA.Items(0))->Count, 7);
    EXPECT_EQ(back->Title, QStringLiteral("G"));
    EXPECT_EQ(back->Tracks->Count(), 1);
}

TEST_F(ContainerFiler, ComponentListItemsRoundTripThroughTheirWrapperText) {
    host::RegisterClass(TXStreamBox::StaticClass());
    TXObjectList<TXStreamBox> boxes;
    for (const char* bytes : {"first box", "second box"}) {
        auto* box = host::Construct<TXStreamBox>(nullptr);
        // The class is the first five characters, "first" and "secon", so the two boxes differ in
        // class as well as in data.
        box->Data()->SetDataClass(QString::fromLatin1(bytes).left(5));
        box->Data()->DataStream()->WriteBuffer(bytes, qint64(qstrlen(bytes)));
        boxes.Add(box);
    }
    host::Owned<TXRStreamFiler> writer(host::Construct<TXRStreamFiler>());
    // No Bind here: the group is added by hand with a null object and the list of boxes.
    writer->Groups.AddGroup(writer.get(), EntryGroup::StaticClass(), nullptr, &boxes);
    const QString file = path("boxes.xq");
    ASSERT_TRUE(writer->SaveToFile(file)) << GetThreadErrorCode();
    const QStringList layout = xqtool({QStringLiteral("layout"), file});
    // A component in a list is stored under id -5, where a stream item's text has -4. Its data
    // sits inside that text, so the index item is empty (0) and no -2 item follows.
    EXPECT_EQ(entryIds(layout, 1), QStringList({"0:-1", "1:-5", "2:0"}))
        << layout.join(u'\n').toStdString();

    TXObjectList<TXStreamBox> back;
    host::Owned<TXRStreamFiler> reader(host::Construct<TXRStreamFiler>());
    // The list starts empty, so the reader has to create the boxes from the stored text.
    reader->Groups.AddGroup(reader.get(), EntryGroup::StaticClass(), nullptr, &back);
    ASSERT_TRUE(reader->LoadFromFile(file)) << GetThreadErrorCode();
    ASSERT_EQ(back.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.Items(i)->Data()->DataClass(), boxes.Items(i)->Data()->DataClass());
        EXPECT_EQ(back.Items(i)->Data()->DataStream()->Data(),
                  boxes.Items(i)->Data()->DataStream()->Data());
    }
}

namespace {

QByteArray textOf(host::Object* object) {
    host::MemoryStream text;
    EXPECT_TRUE(SaveObjectAsText(object, &text, false));
    return text.Data();
}

// A data index naming Name at Idx.
QByteArray indexText(const char* name, int32_t idx) {
    host::Owned<TXDataIndex> index(host::Construct<TXDataIndex>());
    // SetIdx sets by hand the place within the header that the writer would otherwise work out.
    // This lets a case point an entry at an item that is not there.
    index->DataIndex()->AddEntry(QString::fromLatin1(name), QString(), 0)->SetIdx(idx);
    return textOf(index.get());
}

struct Item {
    int32_t id;
    QByteArray bytes;
};
using Header = std::pair<int32_t, QList<Item>>; // Param and items

struct HostileCase {
    const char* name;
    QList<Header> (*headers)(); // after a valid object header, in group "Streams"
    bool objectRead;            // the album's own text was taken
    QStringList tracks;         // the tracks left after the read
};
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

Album* sample() {
    // Built on first use and released from its owner, so it stays for the rest of the run. The
    // case lambdas are captureless and could not hold an album themselves.
    static Album* album = makeAlbum(QStringLiteral("Hostile"), 1).release();
    return album;
}

QList<Item> track(const char* name, QByteArray index) {
    host::Owned<Track> t(host::Construct<Track>());
    t->SetDisplayName(QString::fromLatin1(name));
    // The four items stand at places 0 to 3, with the data at 3, so indexText("Data", 3) is the
    // right index for this header. An empty index gets id 0, which marks an item without content,
    // and the track is then read without its data.
    return {{-1, ""}, {-4, textOf(t.get())}, {index.isEmpty() ? 0 : -6, index}, {-2, "bytes"}};
}

// The count covers the whole header, including the object text and the index: 2 adds nothing more,
// while 3 adds one "cover" item at place 2. Giving the index's id as an argument lets a case store
// it under a wrong one.
QList<Header> objectWith(int32_t indexId, QByteArray index, int count) {
    QList<Item> items{{-3, textOf(sample())}, {indexId, index}};
    for (int i = 2; i < count; ++i)
        items << Item{-2, "cover"};
    return {{3, items}};
}

class ContainerFilerHostile : public ContainerFiler,
                              public ::testing::WithParamInterface<HostileCase> {};

} // namespace

TEST_P(ContainerFilerHostile, BadHeadersFailTheirGroupAndKeepNothingHalfRead) {
    const HostileCase& c = GetParam();
    host::MemoryStream file;
    {
        // The scope closes the container before the stream is read, so what the reader sees is
        // complete.
        host::Owned<TXQStream> out(host::Construct<TXQStream>());
        ASSERT_TRUE(out->Open(xqoCreate | xqoRead | xqoWrite, &file, 0, nullptr, false));
        ASSERT_TRUE(out->AddGroupFromString(QStringLiteral("Streams"), QString()));
        for (const Header& h : c.headers()) {
            // The number of items is announced before the items are added, so the loop must add
            // just as many as the header's list holds.
            ASSERT_TRUE(out->BeginHeaderInGroup(QStringLiteral("Streams"), h.first,
                                                uint16_t(h.second.size()), nullptr, false));
            for (const Item& item : h.second)
                ASSERT_TRUE(out->AddItem(item.id, item.bytes.constData(),
                                         int32_t(item.bytes.size()), nullptr));
            ASSERT_TRUE(out->EndHeader());
        }
    }
    host::Owned<Album> back(host::Construct<Album>());
    ClearThreadError();
    EXPECT_FALSE(filerFor(back.get())->LoadFromStream(&file));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    // The object text is read before its index and data. A fault in those fails the group, but the
    // title has been set by then.
    EXPECT_EQ(back->Title, c.objectRead ? QStringLiteral("Hostile") : QString());
    QStringList names;
    for (int i = 0; i < back->Tracks->Count(); ++i)
        names << back->Tracks->Items(i)->DisplayName();
    // The order counts as well as the names: removing a faulty item must not disturb its
    // neighbours.
    EXPECT_EQ(names, c.tracks);
}

INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, ContainerFilerHostile,
    ::testing::Values(
        // The data index is read only as a data index, whatever class its text names.
        HostileCase{"index_naming_another_class",
                    [] { return objectWith(-6, textOf(sample()->Extra), 2); },
                    true,
                    {}},
        HostileCase{"index_under_another_id",
                    [] { return objectWith(7, indexText("Cover", 2), 3); },
                    true,
                    {}},
        HostileCase{"data_entry_past_the_header",
                    [] { return objectWith(-6, indexText("Cover", 9), 3); },
                    true,
                    {}},
        HostileCase{"object_text_unreadable",
                    [] {
                        // The text breaks off inside a tag, so no property is set and the title
                        // stays empty.
                        return QList<Header>{{3, {{-3, "<objects><o"}, {0, ""}}}};
                    },
                    false,
                    {}},
        // An item whose data cannot be read is removed; the items after it are read.
        HostileCase{"item_data_past_its_header",
                    [] {
                        // Each header ends at place 3. The entries of a and c point there, while
                        // that of b points to 8, so b is created, fails on its data and is taken
                        // out again.
                        return objectWith(0, "", 2) +
                               QList<Header>{{2, track("a", indexText("Data", 3))},
                                             {2, track("b", indexText("Data", 8))},
                                             {2, track("c", indexText("Data", 3))}};
                    },
                    true,
                    {"a", "c"}},
        // An item that cannot be read itself stops its group.
        HostileCase{"item_header_too_short",
                    [] {
                        // The middle header has one item, so the item's text at place 1 is missing
                        // and no track can be made from it. The group ends there, and c is not
                        // read although its header is sound.
                        return objectWith(0, "", 2) + QList<Header>{{2, track("a", "")},
                                                                    {2, {{-1, ""}}},
                                                                    {2, track("c", "")}};
                    },
                    true,
                    {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Every operation given a progress range ends it, on success and failure alike.
struct ProgressCase {
    const char* name;
    void (*run)(const QString& file, TXProgress* progress);
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class ContainerFilerProgress : public ContainerFiler,
                               public ::testing::WithParamInterface<ProgressCase> {};

} // namespace

TEST_P(ContainerFilerProgress, EndsTheRangeItWasGiven) {
    const QString file = path("p.xq");
    // Written without progress, because append and load need a file to work on; save simply
    // replaces it.
    ASSERT_TRUE(filerFor(makeAlbum(QStringLiteral("P"), 2).get())->SaveToFile(file));
    host::Owned<TXProgressGear> gear(host::Construct<TXProgressGear>(nullptr));
    TXProgress* root = gear->Manager()->Start(QStringLiteral("Filing"));
    // Hands the operation a section worth 50 of the root's range. The operation has to end it
    // itself, as nothing here does.
    GetParam().run(file, root->BeginSection(50));
    // An open section hangs on its parent as Child, so null shows that it was ended.
    EXPECT_EQ(root->Child, nullptr);
    // A finished section of 50 moves the root to 500. An operation that stopped partway without
    // ending its range would leave a smaller value.
    EXPECT_EQ(root->Position, 500u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ContainerFilerProgress,
    ::testing::Values(ProgressCase{"save",
                                   [](const QString& file, TXProgress* p) {
                                       EXPECT_TRUE(filerFor(makeAlbum(QStringLiteral("S"), 2).get())
                                                       ->SaveToFile(file, p));
                                   }},
                      ProgressCase{"append",
                                   [](const QString& file, TXProgress* p) {
                                       EXPECT_TRUE(filerFor(makeAlbum(QStringLiteral("S"), 2).get())
                                                       ->AppendToFile(file, p));
                                   }},
                      ProgressCase{"load",
                                   [](const QString& file, TXProgress* p) {
                                       host::Owned<Album> back(host::Construct<Album>());
                                       // The 0 and the empty braces are the bind mode and the bind
                                       // parameters, spelled out to reach the progress argument
                                       // behind them.
                                       EXPECT_TRUE(FilerLoadFromFile(
                                           file, AlbumFiler::StaticClass(), back.get(), 0, {}, p));
                                       EXPECT_EQ(back->Tracks->Count(), 2);
                                   }},
                      ProgressCase{"refused_header",
                                   [](const QString& file, TXProgress* p) {
                                       host::Owned<Album> back(host::Construct<Album>());
                                       host::Owned<AlbumFiler> reader = filerFor(back.get());
                                       // A template the file does not match makes the load return
                                       // early, before any group is read. The range has to be
                                       // ended on that path too.
                                       reader->Template = header(1, 1, 1, 0, 0, "");
                                       EXPECT_FALSE(reader->LoadFromFile(file, p));
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

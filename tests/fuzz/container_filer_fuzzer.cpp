// Reads arbitrary bytes through the container filer into a fixture: an object with three
// data index entries (a stream, a string item, a string collection), a collection of
// stream items, and an object list that accepts only Leaf; or, when bit 2 of the first
// byte is set, through the images filer into an image item with a thumbnail, an images box
// and an image group object. The first byte chooses how the rest is taken:
//   even: as a container, whose record checksums are repaired first when bit 1 is set
//         (so that the fuzzer reaches the items);
//   odd:  as item texts separated by "|#|", written into a well-formed container laid out
//         as the filer writes it (so that the fuzzer reaches the object texts, the data
//         indexes and the item texts).
// The fixture is written back and read again after every read that succeeds.
#include "appframe/images/image_containers.h"
#include "appframe/images/image_item_filer.h"
#include "container_reseal.h"
#include "core/base/collection.h"
#include "core/container/q_stream.h"
#include "core/container/stream_object.h"
#include "core/container/string_collection.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer.h"
#include "core/filers/container_filer_group.h"
#include "core/filers/data_index.h"
#include "fuzz_objects.h"

#include <cstddef>
#include <cstdint>

using namespace XCore;

namespace {

class Album : public TXPersistent {
    X_OBJECT(Album, TXPersistent)
public:
    ~Album() override {
        for (host::Object* o :
             std::initializer_list<host::Object*>{cover_, caption_, names_, tracks_})
            if (o)
                o->Free();
        delete entries_;
    }
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Title", &Album::title, &Album::setTitle);
        list.Add("Year", &Album::year, &Album::setYear);
    }
    QString title() const { return title_; }
    void setTitle(const QString& v) { title_ = v; }
    int32_t year() const { return year_; }
    void setYear(int32_t v) { year_ = v; }
    host::MemoryStream* cover() const { return cover_; }
    TXStringItem* caption() const { return caption_; }
    TXStringCollection* names() const { return names_; }
    TXCollection<TXStreamItem>* tracks() const { return tracks_; }
    TXObjectList<TXPersistent>* entries() const { return entries_; }

protected:
    Album() = default;
    void Initialize() override {
        cover_ = host::Construct<host::MemoryStream>();
        caption_ = host::Construct<TXStringItem>();
        names_ = host::Construct<TXStringCollection>();
        tracks_ = host::Construct<TXCollection<TXStreamItem>>(this);
        entries_ = new TXObjectList<TXPersistent>();
        entries_->SetItemClass(fuzz_objects::Leaf::StaticClass());
    }

private:
    QString title_;
    int32_t year_ = 0;
    host::MemoryStream* cover_ = nullptr;
    TXStringItem* caption_ = nullptr;
    TXStringCollection* names_ = nullptr;
    TXCollection<TXStreamItem>* tracks_ = nullptr;
    TXObjectList<TXPersistent>* entries_ = nullptr;
};
X_DEFINE_CLASS_PROPS(Album)

class AlbumGroup : public TXRStreamItemsFilerGroup {
    X_OBJECT(AlbumGroup, TXRStreamItemsFilerGroup)
public:
    bool WriteObjectData(TXDataIndex* index) override {
        auto* album = static_cast<Album*>(Obj);
        index->DataIndex()->AddEntry(QStringLiteral("Cover"), QString(), 0)->Target =
            album->cover();
        index->DataIndex()->AddEntry(QStringLiteral("Caption"), QString(), 0)->Target =
            album->caption();
        index->DataIndex()->AddEntry(QStringLiteral("Names"), QString(), 0)->Target =
            album->names();
        return true;
    }
    bool ReadObjectData(TXDataIndex* index) override {
        auto* album = static_cast<Album*>(Obj);
        index->DataIndex()->MarkEntry(QStringLiteral("Cover"), album->cover());
        index->DataIndex()->MarkEntry(QStringLiteral("Caption"), album->caption());
        index->DataIndex()->MarkEntry(QStringLiteral("Names"), album->names());
        return true;
    }

protected:
    AlbumGroup() = default;
};
X_DEFINE_CLASS(AlbumGroup)

class AlbumFiler : public TXRStreamFiler {
    X_OBJECT(AlbumFiler, TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) override {
        TXRStreamFiler::Bind(obj, bindMode, params);
        auto* album = static_cast<Album*>(obj);
        Groups.AddGroup(this, AlbumGroup::StaticClass(), album, album->tracks());
        Groups.AddTagGroup(this, TXRStreamFilerGroup::StaticClass(), QStringLiteral("Entries"),
                           nullptr, album->entries());
        InflateLimit = 16 << 20;
    }

protected:
    AlbumFiler() = default;
};
X_DEFINE_CLASS(AlbumFiler)

void addHeader(TXQStream& c, const char* group, int32_t param, const QList<int32_t>& ids,
               const QList<QByteArray>& pieces, int& next) {
    if (!c.BeginHeaderInGroup(QString::fromLatin1(group), param, uint16_t(ids.size()), nullptr,
                              false))
        return;
    for (int32_t id : ids) {
        const QByteArray piece = next < pieces.size() ? pieces[next++] : QByteArray();
        c.AddItem(id, piece.constData(), int32_t(piece.size()), nullptr);
    }
    c.EndHeader();
}

// How the fuzzed group is laid out: its name, the entries of its object header, the Param
// of its item headers and another Param that some headers get instead.
struct Layout {
    const char* group;
    QList<int32_t> objectIds;
    int32_t itemParam, otherParam;
};

const Layout kAlbumLayout{"Streams", {-3, -6, -2, -1, -3}, 2, 3};
const Layout kImagesLayout{"Data", {-3, -6, -2}, 3, 2};

// The pieces as item texts, laid out as the filer writes the fixture: the object header
// and a header per item; after a piece "Entries", the entries' object header (one empty
// item) and their item headers.
QByteArray laidOut(const QList<QByteArray>& pieces, const Layout& layout) {
    host::MemoryStream out;
    TXQStream* c = Construct<TXQStream>();
    const QString group = QString::fromLatin1(layout.group);
    if (c->Open(xqoCreate | xqoRead | xqoWrite, &out, 0, nullptr, false) &&
        c->AddGroupFromString(group, QString()) &&
        c->AddGroupFromString(QStringLiteral("Entries"), QString())) {
        int next = 0;
        addHeader(*c, layout.group, 3, layout.objectIds, pieces, next);
        while (next < pieces.size() && next < 40 && pieces[next] != "Entries") {
            const int32_t param =
                (pieces[next].size() & 3) == 3 ? layout.otherParam : layout.itemParam;
            addHeader(*c, layout.group, param, {-1, -4, -6, -2}, pieces, next);
        }
        ++next;
        if (c->BeginHeaderInGroup(QStringLiteral("Entries"), 3, 1, nullptr, false) &&
            c->AddItem(0, "", 0, nullptr))
            c->EndHeader();
        while (next < pieces.size() && next < 60)
            addHeader(*c, "Entries", 4, {-1, -3, 0}, pieces, next);
    }
    c->Free();
    return out.Data();
}

QList<QByteArray> splitPieces(const QByteArray& text) {
    QList<QByteArray> pieces;
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf("|#|", from)) >= 0; from = at + 3)
        pieces << text.mid(from, at - from);
    pieces << text.mid(from);
    return pieces;
}

void readAlbum(const QByteArray& bytes) {
    host::Owned<Album> album(host::Construct<Album>());
    host::Owned<AlbumFiler> filer(host::Construct<AlbumFiler>());
    filer->Bind(album.get(), 0, {});
    host::MemoryStream stream(bytes);
    if (!filer->LoadFromStream(&stream))
        return;
    // What was read is written back and reads again.
    QByteArray again;
    if (filer->SaveToRawString(again)) {
        host::Owned<Album> copy(host::Construct<Album>());
        host::Owned<AlbumFiler> reader(host::Construct<AlbumFiler>());
        reader->Bind(copy.get(), 0, {});
        reader->LoadFromRawString(again);
    }
}

// Reads Bytes into a new object of class T through the images filer; what was read is
// written back and read again.
template <typename T> void readImagesInto(const QByteArray& bytes) {
    host::Owned<T> target(host::Construct<T>());
    host::Owned<XMedia::TXRImagesFiler> filer(host::Construct<XMedia::TXRImagesFiler>());
    filer->Bind(target.get(), 0, {});
    filer->InflateLimit = 16 << 20;
    if (!filer->LoadFromRawString(bytes))
        return;
    QByteArray again;
    if (filer->SaveToRawString(again)) {
        host::Owned<T> copy(host::Construct<T>());
        host::Owned<XMedia::TXRImagesFiler> reader(host::Construct<XMedia::TXRImagesFiler>());
        reader->Bind(copy.get(), 0, {});
        reader->LoadFromRawString(again);
    }
}

void readImages(const QByteArray& bytes) {
    readImagesInto<XMedia::TXThnImageItem>(bytes);
    readImagesInto<XMedia::TXImagesBox>(bytes);
    readImagesInto<XMedia::TXImageGroupObject>(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started =
        (StartupErrorRegistry(), RegisterFilerClasses(), fuzz_objects::RegisterClasses(),
         XMedia::StartupImageItemFiler(), true);
    (void)started;
    if (size == 0)
        return 0;
    const bool images = data[0] & 4;
    QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1) {
        rest = laidOut(splitPieces(rest), images ? kImagesLayout : kAlbumLayout);
    } else if (data[0] & 2) {
        fuzz_container::ResealChain(rest);
    }
    if (images)
        readImages(rest);
    else
        readAlbum(rest);
    return 0;
}

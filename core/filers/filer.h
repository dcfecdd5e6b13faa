#pragma once
// Filers. A filer binds one object (its target) to a list of groups and reads or writes
// them from and to a text, a byte string, a stream or a file. A group names a tag and binds
// an object, a collection or an object list; its virtual hooks decide what each object and
// item becomes in the filer's form. This layer fixes the calling order, the progress and
// the error codes; descendants (text, tag, XML and container filers) supply the form.
//
// Errors go to the calling thread's error record: a failed read records 44, a failed write
// 45, unless the failing step recorded a more specific code first. The Raise argument (1)
// asks for EXError with the code held. Every operation that takes a progress range ends it
// before it returns, on success and failure alike; an ended range that had a parent is
// freed by it, so a caller never touches a range after handing it on.
#include "core/base/object_list.h"
#include "core/base/persistent.h"
#include "host/collection.h"
#include "host/stream.h"

#include <QStringList>
#include <array>
#include <initializer_list>

namespace XCore {

class TXFiler;
class TXProgress;

// A set of small option numbers 1..15, one bit each.
using TXFilerOptions = uint16_t;

constexpr TXFilerOptions FilerOptions(std::initializer_list<int> members) {
    TXFilerOptions set = 0;
    for (int m : members)
        set |= TXFilerOptions(1u << m);
    return set;
}

// Eight numbers handed to Bind, free for descendants (header templates travel in them).
using TXBindParams = std::array<int32_t, 8>;

// How LoadFromStream reads.
enum TXReadMode : uint8_t {
    xrmResetAndRead = 0, // empty the groups' collections and lists, then the first form
    xrmRead = 1,         // the first form, adding to what the groups hold
    xrmReadSecond = 2,   // the second form
};

class TXFilerGroup : public TXPersistent {
    X_OBJECT(TXFilerGroup, TXPersistent)
public:
    TXFiler* Filer = nullptr;
    QString TagName;
    // The group's own object (may be nullptr; not owned).
    host::Object* Obj = nullptr;
    // A bound collection or object list (may be nullptr; not owned).
    host::Object* Items = nullptr;
    // Free for descendants (the container filers keep the accepted filter texts here).
    QStringList Filter;
    // Option 1 of WriteOptions writes the group's own object; the other members are kept
    // for descendants, which give them meaning.
    TXFilerOptions ReadOptions = FilerOptions({1, 2, 3, 4});
    TXFilerOptions WriteOptions = FilerOptions({1, 3, 5});

    bool HasReadOption(int option) const { return ReadOptions & (1u << option); }
    bool HasWriteOption(int option) const { return WriteOptions & (1u << option); }
    host::Collection* ItemCollection() const { return dynamic_cast<host::Collection*>(Items); }
    TXCustomObjectList* ItemList() const { return dynamic_cast<TXCustomObjectList*>(Items); }

    // Runs BeforeReset, then empties the bound collection or object list.
    void Reset() override;

    // Hooks. Boolean hooks answer True and text hooks an empty text in this class; a hook
    // that answers False fails the read or write it belongs to.

    // An object's or item's stored text, before it is loaded.
    virtual bool StreamRead(host::Stream* /*stream*/) { return true; }
    // An object's or item's text, after it was written.
    virtual bool StreamWritten(host::Stream* /*stream*/, bool /*flag*/) { return true; }
    virtual bool BeforeReadObject() { return true; }
    virtual bool AfterReadObject() { return true; }
    virtual bool BeginWriteObject() { return true; }
    virtual bool AfterReadItem(host::Object* /*item*/) { return true; }
    virtual bool BeginWriteItem(host::Object* /*item*/) { return true; }
    virtual bool AfterReadGroup() { return true; }
    virtual bool BeginWriteGroup() { return true; }

    // The first (text) form: the object from its text, and the object's text.
    virtual bool ReadObject(const QByteArray& /*text*/) { return true; }
    virtual QByteArray WriteObject() { return {}; }
    // The second form, over streams.
    virtual bool ReadObjectStream(host::Stream* /*stream*/) { return true; }
    virtual bool WriteObjectStream(host::Stream* /*stream*/) { return true; }
    // An item from its text: returns the item to keep (normally Item itself), or nullptr to
    // refuse it, which removes it again and lets the read go on.
    virtual host::Object* ReadItem(host::Object* item, const QByteArray& /*text*/) { return item; }
    virtual QByteArray WriteItem(host::Object* /*item*/) { return {}; }
    virtual host::Object* ReadItemStream(host::Object* item, host::Stream* /*stream*/) {
        return item;
    }
    virtual bool WriteItemStream(host::Object* /*item*/, host::Stream* /*stream*/) { return true; }
    // The group's whole text in the text forms.
    virtual QByteArray WriteGroupText(TXProgress* progress);

protected:
    TXFilerGroup() = default;
    // Called by Reset before the collection or list is emptied.
    virtual void BeforeReset() {}
};

// The filer's owning list of groups.
class TXFilerGroupList : public TXObjectList<TXFilerGroup> {
public:
    // Creates a group of GroupClass (a TXFilerGroup descendant), binds it and appends it.
    // Raises EInvalidOperation when GroupClass cannot make a group.
    TXFilerGroup* AddGroup(TXFiler* filer, const host::MetaClass& groupClass, host::Object* obj,
                           host::Object* items);
    // The same, with the group's TagName.
    TXFilerGroup* AddTagGroup(TXFiler* filer, const host::MetaClass& groupClass,
                              const QString& tagName, host::Object* obj, host::Object* items);
};

class TXFiler : public TXPersistent {
    X_OBJECT(TXFiler, TXPersistent)
public:
    // The bound object (not owned).
    host::Object* Target = nullptr;
    TXFilerGroupList Groups;
    uint8_t ReadMode = xrmResetAndRead;
    int32_t BindMode = 0;
    TXBindParams BindParams{};
    // Free for descendants; zeroed before every read and write.
    std::array<uint32_t, 4> Counters{};

    virtual bool BeforeLoad() { return true; }
    virtual bool AfterLoad() { return true; }
    // Stores the target and the bind arguments and empties the group list; descendants
    // then add their groups.
    virtual void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params);
    // Resets every group.
    void ResetGroups();

    // Reading in the first form: a text (taken as UTF-8), a raw byte string, a stream.
    virtual bool LoadFromAnsiString(const QString& text, TXProgress* progress = nullptr,
                                    uint8_t raise = 0);
    virtual bool LoadFromRawString(const QByteArray& bytes, TXProgress* progress = nullptr,
                                   uint8_t raise = 0);
    // The stream from its position; this class has no form and fails (44).
    virtual bool ReadStream(host::Stream* stream, TXProgress* progress);
    // The same three in the second form.
    virtual bool LoadFromAnsiString2(const QString& text, TXProgress* progress = nullptr,
                                     uint8_t raise = 0);
    virtual bool LoadFromRawString2(const QByteArray& bytes, TXProgress* progress = nullptr,
                                    uint8_t raise = 0);
    virtual bool ReadStream2(host::Stream* stream, TXProgress* progress);
    // By ReadMode: 0 resets the groups and reads the first form, 1 reads the first form,
    // 2 the second; any other mode fails (44).
    bool LoadFromStream(host::Stream* stream, TXProgress* progress = nullptr, uint8_t raise = 0);
    // Opens the file for reading (others may read, not write) and loads it by ReadMode.
    // A file that cannot be opened records 4 with the system error and its message.
    bool LoadFromFile(const QString& fileName, TXProgress* progress = nullptr, uint8_t raise = 0);

    // Writing: the text as UTF-8, the raw bytes, into a stream at its position (this class
    // has no form and fails, 45).
    virtual bool SaveToAnsiString(QString& text, TXProgress* progress = nullptr, uint8_t raise = 0);
    virtual bool SaveToRawString(QByteArray& bytes, TXProgress* progress = nullptr,
                                 uint8_t raise = 0);
    virtual bool WriteStream(host::Stream* stream, TXProgress* progress);
    // Writes a new file, which replaces an existing one only once it is complete. A file
    // that cannot be created records 4 with the system error.
    virtual bool SaveToFile(const QString& fileName, TXProgress* progress = nullptr,
                            uint8_t raise = 0);
    // Writes at the end of the file, which is created when missing.
    virtual bool AppendToFile(const QString& fileName, TXProgress* progress = nullptr,
                              uint8_t raise = 0);

protected:
    TXFiler() = default;
    void ResetCounters() { Counters.fill(0); }
    // Called by SaveToFile with the new file before anything is written into it, while
    // FileName still holds the old content; nothing here.
    virtual void StartReplacement(host::Stream* /*replacement*/, const QString& /*fileName*/) {}

private:
    bool loadBytes(const QByteArray& bytes, bool secondForm, TXProgress* progress, uint8_t raise);
    bool saveBytes(QByteArray& bytes, TXProgress* progress, uint8_t raise);
};

// Ends a progress range handed to an operation (nothing for nullptr) and forgets it.
void EndProgress(TXProgress*& progress);

// Create a filer of FilerClass (a TXFiler descendant), Bind it to Obj, run BeforeLoad, read
// by its ReadMode, run AfterLoad after a successful read, and free it. Failures record 44.
bool FilerLoadFromString(const QString& source, const host::MetaClass& filerClass,
                         host::Object* obj, int32_t bindMode = 0, const TXBindParams& params = {},
                         TXProgress* progress = nullptr, uint8_t raise = 0);
bool FilerLoadFromStream(host::Stream* source, const host::MetaClass& filerClass, host::Object* obj,
                         int32_t bindMode = 0, const TXBindParams& params = {},
                         TXProgress* progress = nullptr, uint8_t raise = 0);
// A missing file records 31 with its name, and no filer is created.
bool FilerLoadFromFile(const QString& fileName, const host::MetaClass& filerClass,
                       host::Object* obj, int32_t bindMode = 0, const TXBindParams& params = {},
                       TXProgress* progress = nullptr, uint8_t raise = 0);

} // namespace XCore

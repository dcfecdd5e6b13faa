/*
 * Maps one filer group to the container groups that carry its TagName: an object header first,
 * then one header per item of the collection or list. An object header holds the object's text,
 * its data index and the data entries; an item header has a filter text in front of these. Writing
 * collects the entries in the data index, numbers them by position and then stores them; reading
 * loads the index, lets a hook mark the entries it wants and fetches only those. One data index
 * object serves all headers in turn, so it is emptied before each use. Failed checks throw, and
 * ReadGroup and WriteGroup turn that into a False result.
 */
#include "core/filers/container_filer_group.h"

#include "core/base/class_factory.h"
#include "core/base/interfaces.h"
#include "core/container/container_objects.h"
#include "core/container/r_stream.h"
#include "core/container/stream_object.h"
#include "core/container/string_collection.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/streaming/object_component.h"
#include "core/text/ansi_codec.h"
#include "core/workers/progress_tree.h"
#include "host/component.h"
#include "host/exceptions.h"
#include "host/owned.h"

#include <QList>

namespace XCore {

X_DEFINE_CLASS(TXRStreamFilerGroup)
X_DEFINE_CLASS(TXRStreamItemsFilerGroup)

namespace {

// Writing and reading must use the same name, which is stored in the data index; with another
// name, the data of existing containers would no longer be matched.
const QString kDataEntry = QStringLiteral("Data");

[[noreturn]] void readFailed(const char* what) {
    throw host::EReadError(QStringLiteral("The container filer cannot read %1").arg(what));
}

[[noreturn]] void writeFailed(const char* what) {
    throw host::EWriteError(QStringLiteral("The container filer cannot write %1").arg(what));
}

// Turns a False from a container call or a hook into an exception, so that the steps of a header
// can follow one another without handing a result up; ReadGroup catches it. checkWrite does the
// same for WriteGroup.
void checkRead(bool ok, const char* what) {
    if (!ok)
        readFailed(what);
}

void checkWrite(bool ok, const char* what) {
    if (!ok)
        writeFailed(what);
}

void stepTo(TXProgress* progress, int position) {
    if (progress)
        progress->SetPosition(uint32_t(position));
}

// While a header is written, the object's data stays out of its own text (or in it, as the
// option says); afterwards the object has its flag back.
class StoredFlagScope {
public:
    StoredFlagScope(host::Object* object, bool stored)
        : storable_(dynamic_cast<IXDataStorable*>(object)) {
        // An object without IXDataStorable has no such flag, and then both ends of the scope do
        // nothing.
        if (storable_) {
            old_ = storable_->DataStored();
            storable_->SetDataStored(stored);
        }
    }
    ~StoredFlagScope() {
        if (storable_)
            storable_->SetDataStored(old_);
    }
    StoredFlagScope(const StoredFlagScope&) = delete;
    StoredFlagScope& operator=(const StoredFlagScope&) = delete;

private:
    IXDataStorable* storable_;
    bool old_ = true;
};

// The headers of every container group named Name, group by group in the order the chain
// holds them: a container appended to under the same group name reads as one group.
QList<TXRHeaderObject*> groupHeaders(TXRStream& container, const QString& name) {
    // The name is converted and cut before it is compared with the stored bytes. Two TagNames that
    // differ only beyond kShortNameLength therefore select the same groups.
    const QByteArray ansi = TextToAnsi(name).left(kShortNameLength);
    QList<TXRHeaderObject*> headers;
    for (int g = 0; g < container.Groups.Count(); ++g) {
        TXRGroupObject* group = container.Groups.Items(g);
        if (group->Body.Name != ansi)
            continue;
        for (int h = 0; h < group->Headers.Count(); ++h)
            headers.append(group->Headers.Items(h));
    }
    return headers;
}

// An index outside the header gives xidEmpty, so a header that ends early is treated like one with
// an empty item at that place.
int32_t entryId(const TXRHeaderObject* header, int index) {
    return index >= 0 && size_t(index) < header->Entries.size() ? header->Entries[size_t(index)].Id
                                                                : xidEmpty;
}

// Entry Index of Header (decompressed and checked) into Dest.
void readEntry(TXRStream& container, TXRHeaderObject* header, int index, host::MemoryStream& dest) {
    dest.Clear();
    checkRead(container.ReadStreamItem(header, index, &dest, nullptr), "an item");
    // Reading the item leaves the position behind the bytes; the loaders that follow start at the
    // current position.
    dest.SetPosition(0);
}

// The data index at entry At of Header into Index (emptied first); an empty item there
// means none was written. Only a data index is read, whatever class the text names.
void readDataIndex(TXRStream& container, TXRHeaderObject* header, int at, TXDataIndex* index) {
    index->Clear();
    const int32_t id = entryId(header, at);
    if (id == xidEmpty)
        return;
    // The Id is accepted with either sign; any other Id at this place means that the header is not
    // laid out as expected.
    checkRead(id == xidDataIndex || id == -xidDataIndex, "a data index (wrong Id)");
    host::MemoryStream text;
    readEntry(container, header, at, text);
    checkRead(LoadDataIndexFromStream(index, &text), "a data index");
}

void addStream(TXRStream& container, int32_t id, host::Stream* source) {
    checkWrite(container.AddStreamItemWhole(id, source, nullptr, false), "an item");
}

void addEmpty(TXRStream& container) {
    checkWrite(container.AddStringItem(xidEmpty, QString(), nullptr, false), "an empty item");
}

// Reads a text into an object that exists already (the wrapper creates nothing).
void readSupplied(host::Object* object, host::MemoryStream& text) {
    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
    wrapper->SetObj(object);
    wrapper->SetSupplied(true);
    checkRead(wrapper->LoadFromStream(&text, &object->ClassType()), "an object");
}

// Idx of every entry is its position in the header.
void numberEntries(TXDataIndex* index, int32_t first) {
    TXDataIndexCollection* entries = index->DataIndex();
    entries->IndexBase = first;
    for (int i = 0; i < entries->Count(); ++i)
        entries->Items(i)->SetIdx(first + i);
}

uint16_t headerCount(int32_t firstData, const TXDataIndex* index) {
    // Added in 64 bits so that the sum cannot wrap before the test. With firstData 3, 65532
    // entries give 65535 and still fit the 16-bit count; one more is refused.
    const int64_t count = int64_t(firstData) + index->DataIndex()->Count();
    if (count > 0xFFFF)
        writeFailed("more than 65535 items in one header");
    return uint16_t(count);
}

// The Id tells which kind of text was stored. ReadItemHeader does not depend on it: there the
// group's own collection or list decides how the text is loaded.
int32_t itemTextId(host::Object* item) {
    if (dynamic_cast<host::CollectionItem*>(item))
        return xidItem;
    if (dynamic_cast<host::Component*>(item))
        return xidComponent;
    return xidObject;
}

// The bytes read for a data entry into its target (see TXDataIndexItem::Target).
void fillTarget(TXDataIndexItem* entry, host::MemoryStream& bytes) {
    host::Object* target = entry->Target;
    if (auto* stream = dynamic_cast<host::Stream*>(target)) {
        stream->SetPosition(0);
        // Cut to nothing first, otherwise data shorter than the old content would leave the old
        // tail behind.
        stream->SetSize(0);
        stream->WriteBuffer(bytes.Data().constData(), bytes.Size());
        stream->SetPosition(0);
    } else if (auto* text = dynamic_cast<TXStringItem*>(target)) {
        text->SetS(AnsiToText(bytes.Data()));
    } else if (auto* persistent = dynamic_cast<host::Persistent*>(target)) {
        // A fresh object of the target's own class reads the text, so that what the text
        // leaves out keeps its default; nothing of any other class is ever made.
        host::Owned<host::Object> read(CreateInstanceOf(&target->ClassType()));
        checkRead(read != nullptr, "an object of the data index's class");
        readSupplied(read.get(), bytes);
        // The cast holds because the object was made from the target's exact class, which the
        // branch has just found to be a Persistent.
        persistent->Assign(static_cast<host::Persistent*>(read.get()));
    } else {
        // No target, or one of a kind not handled above: the bytes stay in the entry's own data,
        // where the group's hooks can pick them up.
        entry->Data()->Clear();
        entry->Data()->LoadFromStream(&bytes);
    }
}

} // namespace

TXRStreamFilerGroup::~TXRStreamFilerGroup() {
    if (dataIndex_)
        dataIndex_->Free();
}

void TXRStreamFilerGroup::Initialize() {
    TXFilerGroup::Initialize();
    // Set after the inherited call so that these values stand. 1 writes the object header, 2 the
    // object's data and 4 the items' data. 3 and 5 are left out: they would keep the data of the
    // object and of the items inside their own texts as well.
    WriteOptions = FilerOptions({1, 2, 4});
    dataIndex_ = host::Construct<TXDataIndex>();
}

// Refuses by default, and WriteIndexItems turns the refusal into a failed write. A group whose
// entries have targets of its own kind must override this, or WriteItemIndexEntry for items, and
// add exactly one container item per call, because the header's count and the entries' Idx values
// are fixed by then.
bool TXRStreamFilerGroup::WriteObjectIndexEntry(TXRStream& /*container*/,
                                                TXDataIndexItem* /*entry*/) {
    return false;
}

bool TXRStreamFilerGroup::WriteItemIndexEntry(TXRStream& /*container*/, host::Object* /*item*/,
                                              TXDataIndexItem* /*entry*/) {
    return false;
}

bool TXRStreamFilerGroup::ReadGroup(TXRStream& container, TXProgress* progress) {
    bool ok = true;
    try {
        const QList<TXRHeaderObject*> headers = groupHeaders(container, TagName);
        // A container without this group is no error: the result stays True, and neither the
        // object nor AfterReadGroup is touched.
        if (!headers.isEmpty()) {
            // One step for the object and one per header. With three headers the maximum is 4: the
            // object gives 1, and the headers at 1 and 2 give 2 and 3.
            if (progress)
                progress->SetMax(uint32_t(headers.size() + 1));
            if (HasReadOption(1))
                ReadGroupObject(container, headers.first());
            stepTo(progress, 1);
            // The writer puts the object header first whenever its option 1 is set.
            const int first = HasReadOption(1) || HasWriteOption(1) ? 1 : 0;
            if (ItemCollection() || ItemList()) {
                for (int i = first; i < headers.size(); ++i) {
                    // Only item headers: a second object header (of a container appended
                    // to) is no item.
                    if (headers[i]->Body.Param == ItemParam)
                        ok = ReadItemHeader(container, headers[i], i) && ok;
                    stepTo(progress, i + 1);
                }
            }
            // Called even when single items failed, and its own refusal fails the group. An
            // exception above skips it.
            ok = AfterReadGroup() && ok;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    if (!ok)
        SetThreadErrorIfEmpty(xecRead);
    return ok;
}

bool TXRStreamFilerGroup::ReadGroupObject(TXRStream& container, TXRHeaderObject* header) {
    // A group written without an object holds one empty item: nothing to read.
    if (!Obj || entryId(header, 0) == xidEmpty)
        return true;
    // The hooks frame the read in a fixed order: BeforeReadObject before anything is loaded,
    // StreamRead with the raw text before it is parsed, ReadObjectData with the loaded index, and
    // AfterReadObject when the data is in place. A refusal at any of them ends the whole group.
    checkRead(BeforeReadObject(), "the object (refused)");
    host::MemoryStream text;
    readEntry(container, header, 0, text);
    checkRead(StreamRead(&text), "the object's text (refused)");
    readSupplied(Obj, text);
    if (HasReadOption(2)) {
        TXDataIndex* index = dataIndex_;
        readDataIndex(container, header, 1, index);
        // The hook marks the wanted entries and sets their targets; ReadHeaderItems then fills
        // just these, so the order of the two calls matters.
        checkRead(ReadObjectData(index), "the object's data (refused)");
        checkRead(ReadHeaderItems(container, header, index), "the object's data");
    }
    checkRead(AfterReadObject(), "the object (refused)");
    return true;
}

bool TXRStreamFilerGroup::ReadHeaderItems(TXRStream& container, TXRHeaderObject* header,
                                          TXDataIndex* index) {
    TXDataIndexCollection* entries = index->DataIndex();
    for (int i = 0; i < entries->Count(); ++i) {
        TXDataIndexItem* entry = entries->Items(i);
        // Unmarked entries are not fetched at all. Position 0 holds the object's text or the
        // item's filter, so an Idx of 0 or less cannot point to data.
        if (!entry->Marked || entry->GetIdx() <= 0)
            continue;
        host::MemoryStream bytes;
        readEntry(container, header, entry->GetIdx(), bytes);
        fillTarget(entry, bytes);
    }
    return true;
}

// There are two ways to fail. If the item's data cannot be read, the item is removed and False is
// returned, so ReadGroup goes on with the next header. A broken header, filter or text, or a
// refusal by AfterReadItem, throws and ends the group.
bool TXRStreamFilerGroup::ReadItemHeader(TXRStream& container, TXRHeaderObject* header, int i) {
    checkRead(header->Entries.size() >= 2, "an item header with fewer than two items");
    host::MemoryStream filterText;
    readEntry(container, header, 0, filterText);
    const QString filter = AnsiToText(filterText.Data());
    // An empty Filter takes every item. Otherwise an item whose text is not contained in it is
    // skipped and counts as a success; since the filter text comes first in the header, the rest
    // need not be decompressed for that.
    if (!Filter.isEmpty() && !Filter.contains(filter))
        return true;

    host::MemoryStream text;
    readEntry(container, header, 1, text);
    checkRead(StreamRead(&text), "an item's text (refused)");
    host::Object* item = nullptr;
    if (host::Collection* collection = ItemCollection()) {
        host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
        checkRead(wrapper->LoadCollectionItem(collection, &text), "a collection item");
        // The loaded item has been appended to the collection, so it is the last one.
        item = collection->Items(collection->Count() - 1);
    } else if (TXCustomObjectList* list = ItemList()) {
        // Only a class of the list's own kind is made from the class named in the text.
        item = ObjectFromStream(&text, list->ItemClass());
        checkRead(item != nullptr, "an object list item");
        list->Add(item);
    } else {
        return true;
    }
    // The list gives up the item before it is freed, so that it keeps no pointer to a dead object.
    const auto removeItem = [this, item] {
        if (TXCustomObjectList* list = ItemList())
            list->Extract(item);
        item->Free();
    };
    try {
        // Idx and filter are set before the data hooks run, so ReadItemData and AfterReadItem can
        // rely on them. The index counts over all container groups of this name taken together.
        if (auto* filerable = dynamic_cast<IXFilerable*>(item)) {
            filerable->SetIdx(i);
            filerable->SetXFilter(filter);
        }
        if (HasReadOption(4)) {
            bool dataRead = false;
            try {
                TXDataIndex* index = dataIndex_;
                // Entry 2 is the data index, after filter and text. Exceptions are caught right
                // here so that damaged data costs this one item and not the group.
                readDataIndex(container, header, 2, index);
                dataRead = ReadItemData(item, index) && ReadHeaderItems(container, header, index);
            } catch (const std::exception&) {
                dataRead = false;
            }
            if (!dataRead) {
                removeItem();
                SetThreadErrorIfEmpty(xecRead);
                return false;
            }
        }
        checkRead(AfterReadItem(item), "an item (refused)");
    } catch (...) {
        // Whatever is thrown, a half-read item must not stay in the collection or list; the
        // exception then goes on to ReadGroup.
        removeItem();
        throw;
    }
    return true;
}

// Unlike reading, writing stops at the first failure: later items are not written, and the group's
// result is False.
bool TXRStreamFilerGroup::WriteGroup(TXRStream& container, TXProgress* progress) {
    bool ok = false;
    try {
        checkWrite(BeginWriteGroup(), "the group (refused)");
        checkWrite(container.AddGroupFromString(TagName, QString()), "the container group");
        host::Collection* collection = ItemCollection();
        TXCustomObjectList* list = ItemList();
        // A collection takes precedence over a list; with neither, only the object header is
        // written.
        const int count = collection ? collection->Count() : list ? list->Count() : 0;
        if (progress)
            progress->SetMax(uint32_t(count + 1));
        if (HasWriteOption(1))
            checkWrite(WriteObjectHeader(container), "the object header");
        stepTo(progress, 1);
        for (int i = 0; i < count; ++i) {
            host::Object* item =
                collection ? static_cast<host::Object*>(collection->Items(i)) : list->Items(i);
            checkWrite(WriteItemHeader(container, item), "an item header");
            // Position 1 stands for the object, so item i ends at i + 2. With two items the
            // maximum is 3 and the positions are 1, 2 and 3.
            stepTo(progress, i + 2);
        }
        ok = true;
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    if (!ok)
        SetThreadErrorIfEmpty(xecWrite);
    return ok;
}

bool TXRStreamFilerGroup::WriteObjectHeader(TXRStream& container) {
    // A header with one empty item holds the object's place, so that items still start at the
    // second header; ReadGroupObject recognises it by the empty Id.
    if (!Obj) {
        checkWrite(container.BeginHeaderInGroup(TagName, ObjectParam, 1, nullptr, false),
                   "a header");
        addEmpty(container);
        checkWrite(container.EndHeader(), "a header");
        return true;
    }
    checkWrite(BeginWriteObject(), "the object (refused)");
    TXDataIndex* index = dataIndex_;
    index->Clear();
    index->DataIndex()->IndexBase = ObjectDataPos;
    const bool withIndex = HasWriteOption(2);
    if (withIndex)
        checkWrite(WriteObjectData(index), "the object's data (refused)");
    // Must come before the index is saved as text, because the reader finds each entry by the Idx
    // stored there.
    numberEntries(index, ObjectDataPos);

    StoredFlagScope stored(Obj, HasWriteOption(3));
    // Both texts are built in memory before the header is begun: the number of items has to be
    // known at its start, and a failure up to here leaves no header half written.
    host::MemoryStream text;
    checkWrite(SaveObjectAsText(Obj, &text, AsFormText), "the object's text");
    checkWrite(StreamWritten(&text, false), "the object's text (refused)");
    host::MemoryStream indexText;
    if (withIndex)
        checkWrite(SaveObjectAsText(index, &indexText, AsFormText), "the data index");

    checkWrite(container.BeginHeaderInGroup(TagName, ObjectParam, headerCount(ObjectDataPos, index),
                                            nullptr, false),
               "a header");
    addStream(container, xidObject, &text);
    // The empty item keeps the index's place at position 1. Without option 2 the index has no
    // entries, so no data follows it.
    if (withIndex)
        addStream(container, xidDataIndex, &indexText);
    else
        addEmpty(container);
    checkWrite(WriteIndexItems(container, index, nullptr), "the object's data");
    checkWrite(container.EndHeader(), "a header");
    return true;
}

bool TXRStreamFilerGroup::WriteItemHeader(TXRStream& container, host::Object* item) {
    checkWrite(BeginWriteItem(item), "an item (refused)");
    auto* filerable = dynamic_cast<IXFilerable*>(item);
    const QString filter = filerable ? filerable->GetXFilter() : QString();
    TXDataIndex* index = dataIndex_;
    index->Clear();
    index->DataIndex()->IndexBase = ItemDataPos;
    if (HasWriteOption(4))
        checkWrite(WriteItemData(item, index), "an item's data (refused)");
    numberEntries(index, ItemDataPos);
    // An item gets an index only if it has entries, whereas an object gets one whenever option 2
    // is set. The empty item written in its place reads back as no index.
    const bool withIndex = index->DataIndex()->Count() > 0;

    StoredFlagScope stored(item, HasWriteOption(5));
    host::MemoryStream text;
    checkWrite(SaveObjectAsText(item, &text, AsFormText), "an item's text");
    checkWrite(StreamWritten(&text, true), "an item's text (refused)");
    host::MemoryStream indexText;
    if (withIndex)
        checkWrite(SaveObjectAsText(index, &indexText, AsFormText), "an item's data index");

    checkWrite(container.BeginHeaderInGroup(TagName, ItemParam, headerCount(ItemDataPos, index),
                                            nullptr, false),
               "a header");
    // The header's position in its group, which a filerable item keeps as its Idx.
    TXRGroupObject* group = container.Groups.Current();
    const int position = group ? group->Headers.Count() : 0;
    // Written even when the filter is empty, because the reader expects the item's text at
    // position 1 and the index at position 2.
    checkWrite(container.AddStringItem(xidText, filter, nullptr, false), "a filter text");
    addStream(container, itemTextId(item), &text);
    if (withIndex)
        addStream(container, xidDataIndex, &indexText);
    else
        addEmpty(container);
    checkWrite(WriteIndexItems(container, index, item), "an item's data");
    checkWrite(container.EndHeader(), "a header");
    // Changed only after the header is complete, so an item whose write failed keeps its former
    // Idx.
    if (filerable)
        filerable->SetIdx(position);
    return true;
}

// Writes one container item per entry, in index order, which the numbering and the header's count
// depend on. A null item means that the entries belong to the group's object and selects which of
// the two hooks handles unknown targets.
bool TXRStreamFilerGroup::WriteIndexItems(TXRStream& container, TXDataIndex* index,
                                          host::Object* item) {
    TXDataIndexCollection* entries = index->DataIndex();
    for (int i = 0; i < entries->Count(); ++i) {
        TXDataIndexItem* entry = entries->Items(i);
        host::Object* target = entry->Target;
        // An entry without a target carries its bytes in its own data, the counterpart of the last
        // branch in fillTarget.
        if (!target) {
            addStream(container, xidStream, entry->Data());
        } else if (auto* stream = dynamic_cast<host::Stream*>(target)) {
            addStream(container, xidStream, stream);
        } else if (auto* text = dynamic_cast<TXStringItem*>(target)) {
            checkWrite(container.AddStringItem(xidText, text->s(), nullptr, false), "a text");
        } else if (dynamic_cast<host::Persistent*>(target)) {
            host::MemoryStream objectText;
            checkWrite(SaveObjectAsText(target, &objectText, AsFormText), "an object's text");
            addStream(container, xidObject, &objectText);
        } else {
            checkWrite(item ? WriteItemIndexEntry(container, item, entry)
                            : WriteObjectIndexEntry(container, entry),
                       "a data entry of its own kind");
        }
    }
    return true;
}

TXRStreamItemsFilerGroup::TXRStreamItemsFilerGroup() {
    TagName = QStringLiteral("Streams");
    // The reader picks item headers by this value, so headers written under a different one are
    // passed over.
    ItemParam = 2;
}

bool TXRStreamItemsFilerGroup::ReadItemData(host::Object* item, TXDataIndex* index) {
    if (auto* streamItem = dynamic_cast<TXCustomStreamItem*>(item)) {
        host::MemoryStream* data = streamItem->Data()->DataStream();
        // Emptied before anything is read, so an item whose container holds no such entry ends up
        // without data and not with old bytes. Items of other classes are accepted and have
        // nothing to load.
        data->Clear();
        index->DataIndex()->MarkEntry(kDataEntry, data);
    }
    return true;
}

bool TXRStreamItemsFilerGroup::WriteItemData(host::Object* item, TXDataIndex* index) {
    // The entry refers to the item's own stream and copies nothing; the stream must stay alive and
    // unchanged until WriteIndexItems has stored it.
    if (auto* streamItem = dynamic_cast<TXCustomStreamItem*>(item))
        index->DataIndex()->AddEntry(kDataEntry, QString(), 0)->Target =
            streamItem->Data()->DataStream();
    return true;
}

} // namespace XCore

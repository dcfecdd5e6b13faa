#pragma once
// Filer groups of the container filer. A group becomes a container group of its TagName;
// its own object becomes one header and each item of its collection or object list one
// further header. Objects travel as object texts through the object wrapper; named data of
// an object (streams, texts, further objects) travels as items of their own, found through
// a data index.
//
//   object header (Param ObjectParam, normally 3)
//     entry 0        the object's text (Id -3)
//     entry 1        the data index (Id -6) when option 2 writes it, else an empty item
//     entries 2...   the data named by the index (Idx 2, 3, ...)
//   a group without an object writes one header with one empty item of Id 0.
//
//   item header (Param ItemParam)
//     entry 0        the item's filter text (Id -1): its XFilter when it is filerable
//     entry 1        the item's text: -4 collection item, -5 component, -3 other
//     entry 2        the item's data index (Id -6) when option 4 writes entries, else empty
//     entries 3...   the data named by the index (Idx 3, 4, ...)
//
// Data items: a stream target is written whole (Id -2), a string item as its ANSI text
// (-1), a persistent as its object text (-3); an entry without a target writes its own
// bytes (-2). Negative Ids are stored compressed.
//
// WriteOptions (default {1, 2, 4}): 1 the object header, 2 the object's data index, 4 each
// item's data index; options 3 and 5 say whether the object and each item keep their data
// inside their own text (IXDataStorable) while they are written, so by default a stream
// object's bytes are not repeated there. ReadOptions (default {1, 2, 3, 4}): 1 the object
// header, 2 the object's data items, 4 each item's data items.
#include "core/filers/filer.h"

namespace XCore {

class TXDataIndex;
class TXDataIndexItem;
class TXRHeaderObject;
class TXRStream;

// Item Ids inside a header.
enum : int32_t {
    xidText = -1,      // a filter text or a text of the data index
    xidStream = -2,    // a stream of the data index
    xidObject = -3,    // an object's text
    xidItem = -4,      // a collection item's text
    xidComponent = -5, // a component's text
    xidDataIndex = -6, // the data index
    xidEmpty = 0,      // the single item of a group without an object
};

class TXRStreamFilerGroup : public TXFilerGroup {
    X_OBJECT(TXRStreamFilerGroup, TXFilerGroup)
public:
    ~TXRStreamFilerGroup() override;

    int32_t ObjectParam = 3;
    int32_t ItemParam = 4;
    // The first data positions of object and item headers.
    int32_t ObjectDataPos = 2;
    int32_t ItemDataPos = 3;
    // Objects are written in the component text form instead of XML (both are read).
    bool AsFormText = false;
    // The index of the header being read or written; entries added by the hooks.
    TXDataIndex* DataIndex() const { return dataIndex_; }

    // Hooks for descendants; they do nothing in this class. The read hooks mark the index
    // entries to be read (TXDataIndexCollection::MarkEntry); the write hooks add entries
    // (TXDataIndexCollection::AddEntry) with their targets.
    virtual bool ReadObjectData(TXDataIndex* /*index*/) { return true; }
    virtual bool WriteObjectData(TXDataIndex* /*index*/) { return true; }
    virtual bool ReadItemData(host::Object* /*item*/, TXDataIndex* /*index*/) { return true; }
    virtual bool WriteItemData(host::Object* /*item*/, TXDataIndex* /*index*/) { return true; }
    // Write exactly one item for an entry whose target is neither a stream, a string item
    // nor a persistent. This class refuses such an entry (False).
    virtual bool WriteObjectIndexEntry(TXRStream& container, TXDataIndexItem* entry);
    virtual bool WriteItemIndexEntry(TXRStream& container, host::Object* item,
                                     TXDataIndexItem* entry);

    // Reads the group from the container's headers of groups named TagName, in chain order.
    // False (44) when the object, its data or an item could not be read; an item that
    // fails is removed again. A container without such a group reads nothing and succeeds.
    virtual bool ReadGroup(TXRStream& container, TXProgress* progress);
    // Writes the group: a container group of TagName when there is none yet, the object
    // header (option 1), then one header per item. False (45) at the first failure.
    virtual bool WriteGroup(TXRStream& container, TXProgress* progress);

protected:
    TXRStreamFilerGroup() = default;
    void Initialize() override;

    // Header 0 into the group's object: its text, then (option 2) its data index and the
    // marked data items.
    virtual bool ReadGroupObject(TXRStream& container, TXRHeaderObject* header);
    // The marked entries of Index with an Idx above 0, from Header into their targets.
    virtual bool ReadHeaderItems(TXRStream& container, TXRHeaderObject* header, TXDataIndex* index);
    // Header I (its position in the group) into a new item, which gets Idx I when it is
    // filerable; a header whose filter text is not listed in Filter is passed by. False
    // when the item's data items could not be read (the item is removed again, the next
    // items are still read); raises when the item itself cannot be read (it is removed
    // again and the group stops).
    virtual bool ReadItemHeader(TXRStream& container, TXRHeaderObject* header, int i);
    virtual bool WriteObjectHeader(TXRStream& container);
    virtual bool WriteItemHeader(TXRStream& container, host::Object* item);
    // The data items of the index's entries in order; Item is nullptr for the object header.
    virtual bool WriteIndexItems(TXRStream& container, TXDataIndex* index, host::Object* item);

private:
    TXDataIndex* dataIndex_ = nullptr;
};

// Stream items: each stream item (of any stream item class) stores its data as the index
// entry "Data" beside its text. Item headers have Param 2.
class TXRStreamItemsFilerGroup : public TXRStreamFilerGroup {
    X_OBJECT(TXRStreamItemsFilerGroup, TXRStreamFilerGroup)
public:
    // Clears the item's data and marks the entry "Data" to refill it.
    bool ReadItemData(host::Object* item, TXDataIndex* index) override;
    // The entry "Data" with the item's data.
    bool WriteItemData(host::Object* item, TXDataIndex* index) override;

protected:
    TXRStreamItemsFilerGroup();
};

} // namespace XCore

#pragma once
// The data index: the persistent table that names the data an object stores beside its
// own text in a container (streams, texts, further objects), each entry with its position
// inside the container header. Also the filerable bases that carry such a position and a
// filter text.
#include "core/locale/localized.h"
#include "host/property_info.h"
#include "host/stream.h"

namespace XCore {

// A data position inside a container header and a filter text.
class IXFilerable : public virtual IInterface {
public:
    virtual int32_t GetIdx() const = 0;
    virtual void SetIdx(int32_t value) = 0;
    virtual QString GetXFilter() const = 0;
    virtual void SetXFilter(const QString& value) = 0;
};

// Adds the data position and the filter text to Base.
template <class Base> class TXFilerable : public Base, public virtual IXFilerable {
public:
    int32_t GetIdx() const override { return idx_; }
    void SetIdx(int32_t value) override { idx_ = value; }
    QString GetXFilter() const override { return xFilter_; }
    void SetXFilter(const QString& value) override { xFilter_ = value; }

protected:
    using Base::Base;

private:
    int32_t idx_ = -1;
    QString xFilter_;
};

class TXFilerablePersistent : public TXFilerable<TXLocalizedPersistent> {
    X_OBJECT(TXFilerablePersistent, TXLocalizedPersistent)
protected:
    explicit TXFilerablePersistent(uint8_t mode = 0) : TXFilerable(mode) {}
};

class TXFilerableItem : public TXFilerable<TXLocalizedCollectionItem> {
    X_OBJECT(TXFilerableItem, TXLocalizedCollectionItem)
protected:
    TXFilerableItem() = default;
};

// One named piece of data: its name ("Data", "Words"), language, position and filter, and
// the bytes themselves (not published).
class TXDataIndexItem : public TXFilerableItem {
    X_OBJECT(TXDataIndexItem, TXFilerableItem)
public:
    ~TXDataIndexItem() override;
    static void DescribeProperties(host::PropertyList& list);

    // Where the container filers take the entry's data from when writing and put it when
    // reading (not owned, not streamed, not copied): a stream (its whole content), a
    // string item (its text), a persistent (its object text); any other object is the
    // filer group's business. Without a target the entry's own bytes (Data) serve.
    host::Object* Target = nullptr;
    // Set by a filer group while reading: the entry's data is to be read into its target.
    bool Marked = false;

    quint32 LgID() const { return quint32(GetLgID()); }
    void SetLgIDValue(quint32 value) { SetLgID(int32_t(value)); }
    host::MemoryStream* Data() const { return data_; }

protected:
    TXDataIndexItem() = default;
    void Initialize() override;
    // Copies the name, language, position, filter and bytes.
    bool AssignFrom(host::Persistent* source) override;

private:
    host::MemoryStream* data_ = nullptr;
};

class TXDataIndexCollection : public TXLocalizedCollection<TXDataIndexItem> {
    X_OBJECT(TXDataIndexCollection, TXLocalizedCollection<TXDataIndexItem>)
public:
    explicit TXDataIndexCollection(host::Persistent* owner = nullptr)
        : TXLocalizedCollection<TXDataIndexItem>(owner) {}

    // Added to an entry's index to give its position (the container filers put the first
    // data entry after the object's own entries).
    int32_t IndexBase = 0;

    // Appends an entry; its Idx is its index plus IndexBase.
    TXDataIndexItem* AddEntry(const QString& name, const QString& xFilter, quint32 lgID);
    // The first entry of that name (A-Z folded); nullptr when none.
    TXDataIndexItem* FindEntry(const QString& name) const;
    // Marks the entry of that name to be read into Target; nullptr when there is none.
    TXDataIndexItem* MarkEntry(const QString& name, host::Object* target);
};

class TXDataIndex : public TXFilerablePersistent {
    X_OBJECT(TXDataIndex, TXFilerablePersistent)
public:
    ~TXDataIndex() override;
    static void DescribeProperties(host::PropertyList& list);

    quint32 LgID() const { return quint32(GetLgID()); }
    // Sets the language of the index and of its collection.
    void SetLgIDValue(quint32 value);
    void SetLgID(int32_t value) override;
    TXDataIndexCollection* DataIndex() const { return dataIndex_; }

    // Empties the collection and sets the language to 0.
    void Clear() override;

protected:
    TXDataIndex() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXDataIndexCollection* dataIndex_ = nullptr;
};

// Registers the data index for creation by name (streaming) and takes it back.
void RegisterFilerClasses();
void UnregisterFilerClasses();

} // namespace XCore

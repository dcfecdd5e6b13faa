#pragma once
// A persistent with a published property of every kind the descriptors have, used by the
// XML object, component text and object wrapper tests.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/base/object_list.h"
#include "core/base/persistent.h"
#include "host/property_info.h"
#include "host/stream.h"
#include "host/strings.h"

namespace streaming_fixture {

enum class Size { xsSmall, xsBig, xsHuge };

class Inner : public XCore::TXPersistent {
    X_OBJECT(Inner, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);
    int32_t Depth = 0;
    QByteArray Data; // streamed as the binary value "Data"
    int32_t depth() const { return Depth; }
    void setDepth(int32_t v) { Depth = v; }
    void DefineProperties(host::Filer* filer) override;

protected:
    Inner() = default;
    // Copies the depth and the binary value.
    bool AssignFrom(host::Persistent* source) override;
};

class Item : public XCore::TXCollectionItem {
    X_OBJECT(Item, XCore::TXCollectionItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    int32_t Weight = 0;
    int32_t weight() const { return Weight; }
    void setWeight(int32_t v) { Weight = v; }
    QString name() const { return DisplayName(); }
    void setName(const QString& v) { SetDisplayName(v); }

protected:
    Item() = default;
};

// The base of the entries of the object list; counts the entries ever constructed.
class Entry : public XCore::TXPersistent {
    X_OBJECT(Entry, XCore::TXPersistent)
public:
    static inline int Constructed = 0;

protected:
    Entry() { ++Constructed; }
};

class EntryA : public Entry {
    X_OBJECT(EntryA, Entry)
public:
    static void DescribeProperties(host::PropertyList& list);
    int32_t Count = 0;
    int32_t count() const { return Count; }
    void setCount(int32_t v) { Count = v; }

protected:
    EntryA() = default;
};

class EntryB : public Entry {
    X_OBJECT(EntryB, Entry)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString Label;
    QString label() const { return Label; }
    void setLabel(const QString& v) { Label = v; }

protected:
    EntryB() = default;
};

// Registered, but no entry: the readers must refuse it where an entry is expected.
class Stranger : public XCore::TXPersistent {
    X_OBJECT(Stranger, XCore::TXPersistent)
public:
    static inline int Constructed = 0;

protected:
    Stranger() { ++Constructed; }
};

class AllKinds : public XCore::TXPersistent {
    X_OBJECT(AllKinds, XCore::TXPersistent)
public:
    ~AllKinds() override;
    static void DescribeProperties(host::PropertyList& list);

    int32_t Count = 0;  // no declared default: always written
    int32_t Level = 7;  // declared default 7
    quint32 Serial = 0; // unsigned 32-bit
    qint64 Big = 0;
    bool Active = false; // declared default False
    bool Visible = true; // declared default True
    Size Kind = Size::xsSmall;
    quint64 Flags = 0; // set over xfA, xfB, xfC
    double Ratio = 0;
    double Stamp = 0; // date-time
    QString Caption;
    QByteArray Blob;
    host::StringList* Lines = nullptr;
    Inner* Nested = nullptr;
    XCore::TXCollection<Item>* Items = nullptr;
    XCore::TXObjectList<Entry>* Entries = nullptr;
    host::MemoryStream* Stream = nullptr; // never stored
    Inner* Missing = nullptr;             // never set: never stored

    // Accessors for the descriptors.
    int32_t count() const { return Count; }
    void setCount(int32_t v) { Count = v; }
    int32_t level() const { return Level; }
    void setLevel(int32_t v) { Level = v; }
    quint32 serial() const { return Serial; }
    void setSerial(quint32 v) { Serial = v; }
    qint64 big() const { return Big; }
    void setBig(qint64 v) { Big = v; }
    bool active() const { return Active; }
    void setActive(bool v) { Active = v; }
    bool visible() const { return Visible; }
    void setVisible(bool v) { Visible = v; }
    Size kind() const { return Kind; }
    void setKind(Size v) { Kind = v; }
    quint64 flags() const { return Flags; }
    void setFlags(quint64 v) { Flags = v; }
    double ratio() const { return Ratio; }
    void setRatio(double v) { Ratio = v; }
    double stamp() const { return Stamp; }
    void setStamp(double v) { Stamp = v; }
    QString caption() const { return Caption; }
    void setCaption(const QString& v) { Caption = v; }
    QByteArray blob() const { return Blob; }
    void setBlob(const QByteArray& v) { Blob = v; }
    host::StringList* lines() const { return Lines; }
    Inner* nested() const { return Nested; }
    XCore::TXCollection<Item>* items() const { return Items; }
    XCore::TXObjectList<Entry>* entries() const { return Entries; }
    host::MemoryStream* stream() const { return Stream; }
    Inner* missing() const { return Missing; }

protected:
    AllKinds() = default;
    void Initialize() override;
};

// Registers every fixture class for creation by name (once).
void RegisterClasses();
// An AllKinds with a value in every property: quotes, CR LF and non-Latin letters in the
// caption, a Cardinal of 2^31 or more, and a 70-byte binary value.
host::Object* FilledAllKinds();
// The values of Expected and Actual differ nowhere (reported through gtest).
void ExpectSameValues(const AllKinds& expected, const AllKinds& actual);

} // namespace streaming_fixture

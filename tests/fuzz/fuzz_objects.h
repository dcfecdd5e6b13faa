/*
 * Gives readers and writers of the text form a small object tree to work on. Each
 * DescribeProperties ties a name in the text to accessors of its class. The objects a Node or
 * Branch owns have a getter alone, so a reader fills the instance that Initialize made and cannot
 * swap it. RegisterClasses has to run before a text is read that creates a Leaf or Node by name.
 */
#pragma once
// Objects for the fuzz targets of the object readers: a persistent with a published
// property of every kind (a nested object with a binary value, a string list, a collection
// whose items hold a collection again, and an object list), and the classes registered for
// creation by name, one of them outside the list's kind.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/base/object_list.h"
#include "core/base/persistent.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "host/stream.h"
#include "host/strings.h"

namespace fuzz_objects {

class Leaf : public XCore::TXPersistent {
    X_OBJECT(Leaf, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Depth", &Leaf::depth, &Leaf::setDepth);
        list.Add("Title", &Leaf::title, &Leaf::setTitle);
    }
    void DefineProperties(host::Filer* filer) override {
        // Both callbacks capture this, so they may run only while the Leaf is alive. The last
        // argument is computed at this call: false for an empty data_, true from one byte on.
        filer->DefineBinaryProperty(
            QStringLiteral("Data"),
            [this](host::Stream* s) {
                // Sized first, because ReadBuffer writes straight into the array. Earlier bytes
                // beyond the new size go too: a stream of 5 bytes leaves exactly 5.
                data_.resize(qsizetype(s->Size()));
                s->ReadBuffer(data_.data(), data_.size());
            },
            [this](host::Stream* s) { s->WriteBuffer(data_.constData(), data_.size()); },
            !data_.isEmpty());
    }
    int32_t depth() const { return depth_; }
    void setDepth(int32_t v) { depth_ = v; }
    QString title() const { return title_; }
    void setTitle(const QString& v) { title_ = v; }

protected:
    Leaf() = default;

private:
    int32_t depth_ = 0;
    QString title_;
    QByteArray data_;
};

class Node;

class Branch : public XCore::TXCollectionItem {
    X_OBJECT(Branch, XCore::TXCollectionItem)
public:
    // children_ is null until Initialize has run, hence the test.
    ~Branch() override {
        if (children_)
            children_->Free();
    }
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("Name", &Branch::name, &Branch::setName);
        list.Add("Size", &Branch::size, &Branch::setSize);
        // A Branch holds Branch items again, so the text decides how deep the tree goes.
        list.Add("Children", &Branch::children);
    }
    QString name() const { return DisplayName(); }
    void setName(const QString& v) { SetDisplayName(v); }
    qint64 size() const { return size_; }
    void setSize(qint64 v) { size_ = v; }
    XCore::TXCollection<Branch>* children() const { return children_; }

protected:
    Branch() = default;
    // Makes the collection but adds no item; a Branch that built a child Branch here would never
    // finish.
    void Initialize() override { children_ = host::Construct<XCore::TXCollection<Branch>>(this); }

private:
    qint64 size_ = 0;
    XCore::TXCollection<Branch>* children_ = nullptr;
};

class Node : public XCore::TXPersistent {
    X_OBJECT(Node, XCore::TXPersistent)
public:
    ~Node() override {
        // link_ is not in this list because Node does not own it. entries_ comes from plain new,
        // so it is deleted instead, which also accepts null.
        for (host::Object* o : std::initializer_list<host::Object*>{lines_, leaf_, branches_})
            if (o)
                o->Free();
        delete entries_;
    }
    static void DescribeProperties(host::PropertyList& list) {
        // Has to match the initial count_: if a writer leaves out a Count of 3 as the default, the
        // Node that reads the text back must already hold 3.
        list.Add("Count", &Node::count, &Node::setCount).defaultValue = 3;
        list.Add("Serial", &Node::serial, &Node::setSerial);
        list.Add("Big", &Node::big, &Node::setBig);
        list.Add("Active", &Node::active, &Node::setActive);
        list.AddEnum("Kind", &Node::kind, &Node::setKind, {"nkA", "nkB", "nkC"});
        list.AddSet("Flags", &Node::flags, &Node::setFlags, {"nfA", "nfB", "nfC"});
        list.Add("Ratio", &Node::ratio, &Node::setRatio);
        // Shares ratio_ with Ratio, so the one set last wins: Ratio 1.5 followed by Stamp 2 leaves
        // 2 in both. The accessors deal in double, so the date kind is set by hand after Add.
        list.Add("Stamp", &Node::ratio, &Node::setRatio).kind = host::PropertyKind::DateTime;
        list.Add("Caption", &Node::caption, &Node::setCaption);
        list.Add("Blob", &Node::blob, &Node::setBlob);
        list.Add("Lines", &Node::lines);
        list.Add("Leaf", &Node::leaf);
        list.Add("Branches", &Node::branches);
        list.Add("Entries", &Node::entries);
        list.AddReference("Link", &Node::link, &Node::setLink);
    }
    int32_t count() const { return count_; }
    void setCount(int32_t v) { count_ = v; }
    quint32 serial() const { return serial_; }
    void setSerial(quint32 v) { serial_ = v; }
    qint64 big() const { return big_; }
    void setBig(qint64 v) { big_ = v; }
    bool active() const { return active_; }
    void setActive(bool v) { active_ = v; }
    int32_t kind() const { return kind_; }
    void setKind(int32_t v) { kind_ = v; }
    quint64 flags() const { return flags_; }
    void setFlags(quint64 v) { flags_ = v; }
    double ratio() const { return ratio_; }
    void setRatio(double v) { ratio_ = v; }
    QString caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v; }
    QByteArray blob() const { return blob_; }
    void setBlob(const QByteArray& v) { blob_ = v; }
    host::StringList* lines() const { return lines_; }
    Leaf* leaf() const { return leaf_; }
    XCore::TXCollection<Branch>* branches() const { return branches_; }
    XCore::TXObjectList<XCore::TXPersistent>* entries() const { return entries_; }
    // Another object by name: a node owns no components, so only an empty name fits.
    Leaf* link() const { return link_; }
    void setLink(Leaf* v) { link_ = v; }

protected:
    Node() = default;
    void Initialize() override {
        lines_ = host::Construct<host::StringList>();
        leaf_ = host::Construct<Leaf>();
        branches_ = host::Construct<XCore::TXCollection<Branch>>(this);
        entries_ = new XCore::TXObjectList<XCore::TXPersistent>();
        // The template argument alone would also admit a Node, which is a TXPersistent too; the
        // item class narrows the list to Leaf.
        entries_->SetItemClass(Leaf::StaticClass());
    }

private:
    Leaf* link_ = nullptr;
    int32_t count_ = 3;
    quint32 serial_ = 0;
    qint64 big_ = 0;
    bool active_ = false;
    int32_t kind_ = 0;
    quint64 flags_ = 0;
    double ratio_ = 0;
    QString caption_;
    QByteArray blob_;
    host::StringList* lines_ = nullptr;
    Leaf* leaf_ = nullptr;
    XCore::TXCollection<Branch>* branches_ = nullptr;
    XCore::TXObjectList<XCore::TXPersistent>* entries_ = nullptr;
};

inline X_DEFINE_CLASS_PROPS(Leaf) inline X_DEFINE_CLASS_PROPS(Branch) inline X_DEFINE_CLASS_PROPS(
    Node)

    // Registers the classes once: Leaf fits the object list, Node does not.
    inline void RegisterClasses() {
    // A local static is initialised on the first call alone, so later calls register nothing
    // again. Branch is absent: its collections name it as their item type.
    static const bool done = [] {
        host::RegisterClass(Leaf::StaticClass());
        host::RegisterClass(Node::StaticClass());
        return true;
    }();
    (void)done;
}

} // namespace fuzz_objects

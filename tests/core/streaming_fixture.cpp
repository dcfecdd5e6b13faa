/*
 * Supplies sample classes that streaming tests write and read back, along with functions to
 * register, fill and compare them. AllKinds is the centre: it describes properties of many kinds
 * and holds the nested object, item collection and entry list built from the smaller classes. A
 * round trip starts with FilledAllKinds, and ExpectSameValues then compares the original with the
 * loaded object. Inner and Item also serve the settings tests as nested object and collection
 * item.
 */
#include "streaming_fixture.h"

#include "host/owned.h"

#include <gtest/gtest.h>

namespace streaming_fixture {

// Classes that describe properties of their own use the PROPS form of the macro; Entry and
// Stranger describe none and use the plain one.
X_DEFINE_CLASS_PROPS(Inner)
X_DEFINE_CLASS_PROPS(Item)
X_DEFINE_CLASS(Entry)
X_DEFINE_CLASS_PROPS(EntryA)
X_DEFINE_CLASS_PROPS(EntryB)
X_DEFINE_CLASS(Stranger)
X_DEFINE_CLASS_PROPS(AllKinds)

void Inner::DescribeProperties(host::PropertyList& list) {
    list.Add("Depth", &Inner::depth, &Inner::setDepth);
}

// Data is not in the property list; it travels as a binary block. When it is empty nothing is
// written, so a later load never calls the reader and leaves the target's Data as it was.
void Inner::DefineProperties(host::Filer* filer) {
    filer->DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](host::Stream* s) {
            // The buffer is sized to the whole stream before reading, so the stream must stand at
            // its start.
            Data.resize(qsizetype(s->Size()));
            s->ReadBuffer(Data.data(), Data.size());
        },
        [this](host::Stream* s) { s->WriteBuffer(Data.constData(), Data.size()); },
        !Data.isEmpty());
}

// A null source or one of another class fails the cast, and the object stays unchanged.
bool Inner::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<Inner*>(source);
    if (!other)
        return false;
    Depth = other->Depth;
    Data = other->Data;
    return true;
}

void Item::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &Item::name, &Item::setName);
    list.Add("Weight", &Item::weight, &Item::setWeight);
}

void EntryA::DescribeProperties(host::PropertyList& list) {
    list.Add("Count", &EntryA::count, &EntryA::setCount);
}

void EntryB::DescribeProperties(host::PropertyList& list) {
    list.Add("Label", &EntryB::label, &EntryB::setLabel);
}

AllKinds::~AllKinds() {
    for (host::Object* o : std::initializer_list<host::Object*>{Lines, Nested, Items, Stream})
        if (o)
            o->Free();
    // Entries was made with plain new, so it is deleted, while the objects from host::Construct
    // are released with Free.
    delete Entries;
}

// Creates the sub-objects that the getters expose. The property list gives them no setters, so
// loading has to fill these instances.
void AllKinds::Initialize() {
    Lines = host::Construct<host::StringList>();
    Nested = host::Construct<Inner>();
    Items = host::Construct<XCore::TXCollection<Item>>(this);
    Entries = new XCore::TXObjectList<Entry>();
    Stream = host::Construct<host::MemoryStream>(QByteArray("never stored"));
}

void AllKinds::DescribeProperties(host::PropertyList& list) {
    list.Add("Count", &AllKinds::count, &AllKinds::setCount);
    list.Add("Level", &AllKinds::level, &AllKinds::setLevel).defaultValue = 7;
    list.Add("Serial", &AllKinds::serial, &AllKinds::setSerial);
    list.Add("Big", &AllKinds::big, &AllKinds::setBig);
    list.Add("Active", &AllKinds::active, &AllKinds::setActive).defaultValue = false;
    list.Add("Visible", &AllKinds::visible, &AllKinds::setVisible).defaultValue = true;
    list.AddEnum("Kind", &AllKinds::kind, &AllKinds::setKind, {"xsSmall", "xsBig", "xsHuge"})
        .defaultValue = 0;
    list.AddSet("Flags", &AllKinds::flags, &AllKinds::setFlags, {"xfA", "xfB", "xfC"});
    list.Add("Ratio", &AllKinds::ratio, &AllKinds::setRatio);
    // Stamp is added like the double Ratio; setting the kind makes it a date and time.
    list.Add("Stamp", &AllKinds::stamp, &AllKinds::setStamp).kind = host::PropertyKind::DateTime;
    list.Add("Caption", &AllKinds::caption, &AllKinds::setCaption);
    list.Add("Blob", &AllKinds::blob, &AllKinds::setBlob);
    list.Add("Lines", &AllKinds::lines);
    list.Add("Nested", &AllKinds::nested);
    list.Add("Items", &AllKinds::items);
    list.Add("Entries", &AllKinds::entries);
    list.Add("Stream", &AllKinds::stream);
    list.Add("Missing", &AllKinds::missing);
}

// Item and Entry are not among the registered classes.
void RegisterClasses() {
    for (const host::MetaClass* cls :
         {&AllKinds::StaticClass(), &EntryA::StaticClass(), &EntryB::StaticClass(),
          &Stranger::StaticClass(), &Inner::StaticClass()})
        host::RegisterClass(*cls);
}

// Returns an object that the caller must free. Level is the one plain value not set here.
host::Object* FilledAllKinds() {
    auto* o = host::Construct<AllKinds>();
    o->Count = -5;
    // Above the signed 32-bit maximum of 2147483647 but within the unsigned range, so a signed
    // detour would show. Big likewise needs more than 32 bits.
    o->Serial = 3000000000u;
    o->Big = -5000000000LL;
    // Active and Visible are set against their declared defaults, so a writer that omits defaults
    // still has to store them.
    o->Active = true;
    o->Visible = false;
    o->Kind = Size::xsHuge;
    o->Flags = 1 | 4;
    o->Ratio = 0.5;
    o->Stamp = 45000.25;
    // Mixes quotes, a line break, Cyrillic letters, the euro sign and markup characters, so both
    // text and XML output must escape or encode them correctly.
    o->Caption = QString::fromUtf8(
        "He said \"it's\"\r\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac <&>");
    // The leading zero byte exposes code that treats the block as a C string.
    o->Blob = QByteArray::fromHex("00017fff");
    o->Lines->Lines = {QStringLiteral("one"), QStringLiteral("two")};
    o->Nested->Depth = 3;
    // The 70 bytes run from 0 to 207 and pass 127 at i = 43, so bytes with the high bit set are
    // covered.
    for (int i = 0; i < 70; ++i)
        o->Nested->Data += char(i * 3);
    Item* a = o->Items->Add();
    a->setName(QStringLiteral("a"));
    a->Weight = 1;
    Item* b = o->Items->Add();
    b->setName(QStringLiteral("b"));
    b->Weight = 2;
    // Two different entry classes in one list force the reader to recreate each entry by its
    // class.
    auto* entryA = host::Construct<EntryA>();
    entryA->Count = 9;
    o->Entries->Add(entryA);
    auto* entryB = host::Construct<EntryB>();
    entryB->Label = QStringLiteral("x'y");
    o->Entries->Add(entryB);
    return o;
}

// Stream is left out of the comparison. Mismatched counts stop the function before items are read
// by index.
void ExpectSameValues(const AllKinds& expected, const AllKinds& actual) {
    EXPECT_EQ(actual.Count, expected.Count);
    EXPECT_EQ(actual.Level, expected.Level);
    EXPECT_EQ(actual.Serial, expected.Serial);
    EXPECT_EQ(actual.Big, expected.Big);
    EXPECT_EQ(actual.Active, expected.Active);
    EXPECT_EQ(actual.Visible, expected.Visible);
    EXPECT_EQ(actual.Kind, expected.Kind);
    EXPECT_EQ(actual.Flags, expected.Flags);
    EXPECT_EQ(actual.Ratio, expected.Ratio);
    EXPECT_EQ(actual.Stamp, expected.Stamp);
    EXPECT_EQ(actual.Caption, expected.Caption);
    EXPECT_EQ(actual.Blob, expected.Blob);
    EXPECT_EQ(actual.Lines->Lines, expected.Lines->Lines);
    EXPECT_EQ(actual.Nested->Depth, expected.Nested->Depth);
    EXPECT_EQ(actual.Nested->Data, expected.Nested->Data);
    ASSERT_EQ(actual.Items->Count(), expected.Items->Count());
    for (int i = 0; i < expected.Items->Count(); ++i) {
        EXPECT_EQ(actual.Items->Items(i)->DisplayName(), expected.Items->Items(i)->DisplayName());
        EXPECT_EQ(actual.Items->Items(i)->Weight, expected.Items->Items(i)->Weight);
    }
    ASSERT_EQ(actual.Entries->Count(), expected.Entries->Count());
    for (int i = 0; i < expected.Entries->Count(); ++i) {
        const host::Object* want = expected.Entries->Items(i);
        const host::Object* got = actual.Entries->Items(i);
        // Must stay an assertion: the static_casts below rely on both entries having the same
        // class.
        ASSERT_EQ(got->ClassName(), want->ClassName());
        if (auto* a = dynamic_cast<const EntryA*>(want)) {
            EXPECT_EQ(static_cast<const EntryA*>(got)->Count, a->Count);
        }
        if (auto* b = dynamic_cast<const EntryB*>(want)) {
            EXPECT_EQ(static_cast<const EntryB*>(got)->Label, b->Label);
        }
    }
}

} // namespace streaming_fixture

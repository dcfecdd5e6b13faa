// The object wrapper and the routines around it: both text forms load back, class names
// read from the text are refused unless registered and of the expected kind (nothing is
// created then), and the collection-item and data-index loaders.
#include "core/base/object_list.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/streaming/object_component.h"
#include "host/owned.h"
#include "streaming_fixture.h"

#include <gtest/gtest.h>

using namespace XCore;
using namespace streaming_fixture;

namespace {

// An object list whose entries are object lists of its own kind, so XML can nest it without end.
class Branch : public TXCustomObjectList {
    X_OBJECT(Branch, TXCustomObjectList)
protected:
    // Naming its own class as the item class is what lets an entry hold further entries of the
    // same kind.
    Branch() { SetItemClass(StaticClass()); }
};
X_DEFINE_CLASS(Branch)

host::Owned<host::MemoryStream> memory(const QByteArray& bytes = QByteArray()) {
    return host::Owned<host::MemoryStream>(host::Construct<host::MemoryStream>(bytes));
}

// The parameter is the flag given to SaveObjectAsText: true writes the component text, false
// writes XML.
class ObjectTextForms : public ::testing::TestWithParam<bool> {};

TEST_P(ObjectTextForms, LoadBackIntoAnEqualObject) {
    RegisterClasses();
    host::Owned<AllKinds> obj(static_cast<AllKinds*>(FilledAllKinds()));
    // The stream starts out non-empty, so a save that merely appended would fail the startsWith
    // check of the component text.
    auto stream = memory("stale bytes that the save replaces");
    ASSERT_TRUE(SaveObjectAsText(obj.get(), stream.get(), GetParam()));
    const QByteArray text = stream->Data();
    if (GetParam())
        EXPECT_TRUE(text.startsWith("object TXObjectComponent\r\n  ObjClassName = 'AllKinds'\r\n"
                                    "  Obj.Count = -5\r\n"));
    else
        EXPECT_TRUE(text.contains("<objects><o name=\"\"><p name=\"ObjClassName\">AllKinds</p>"
                                  "<o name=\"Obj\"><p name=\"Count\">-5</p>"));

    // No seek stands between saving and loading, so the pair has to work on the stream just as the
    // save leaves it. The second argument is the base that the class named in the text has to
    // match or descend from.
    host::Owned<host::Object> back(ObjectFromStream(stream.get(), AllKinds::StaticClass()));
    ASSERT_TRUE(back);
    ExpectSameValues(*obj, *static_cast<AllKinds*>(back.get()));

    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
    ASSERT_TRUE(wrapper->LoadFromText(text));
    // The loaded object gets an owner of its own because the wrapper does not free it. Dropping
    // this owner would leak the object.
    host::Owned<host::Object> again(wrapper->Obj());
    EXPECT_EQ(wrapper->ObjClassName(), "AllKinds");
    ExpectSameValues(*obj, *static_cast<AllKinds*>(again.get()));
}

INSTANTIATE_TEST_SUITE_P(Forms, ObjectTextForms, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ComponentText" : "Xml"; });

struct RefusedCase {
    const char* name;
    QByteArray text;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedClassName : public ::testing::TestWithParam<RefusedCase> {};

// The constructed counters are static and run on across tests, so the test compares them with
// their values before the read. Unchanged counters show that the name is checked before an object
// is made, not after.
TEST_P(RefusedClassName, Fails44AndCreatesNothing) {
    RegisterClasses();
    const int entries = Entry::Constructed, strangers = Stranger::Constructed;
    auto stream = memory(GetParam().text);
    // Empties the record first, so the code found below can only come from this read.
    ClearThreadError();
    EXPECT_EQ(ObjectFromStream(stream.get(), Entry::StaticClass()), nullptr);
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    EXPECT_EQ(Stranger::Constructed, strangers);
    EXPECT_EQ(Entry::Constructed, entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClassName,
    ::testing::Values(
        RefusedCase{"UnregisteredInComponentText",
                    "object TXObjectComponent\r\n  ObjClassName = 'NoSuchClass'\r\nend\r\n"},
        RefusedCase{"OutsideTheBaseInComponentText",
                    "object TXObjectComponent\r\n  ObjClassName = 'Stranger'\r\nend\r\n"},
        RefusedCase{"UnregisteredInXml",
                    "<objects><o><p name=\"ObjClassName\">NoSuchClass</p></o></objects>"},
        RefusedCase{"OutsideTheBaseInXml",
                    "<objects><o><p name=\"ObjClassName\">Stranger</p></o></objects>"},
        RefusedCase{"NoClassName", "<objects><o/></objects>"}, RefusedCase{"Empty", ""}),
    [](const auto& info) { return info.param.name; });

TEST(ObjectComponent, ObjectMadeForATextThatFailsIsFreed) {
    RegisterClasses();
    const int entries = Entry::Constructed;
    // The class name is complete and acceptable, but the text breaks off inside a quoted value.
    // The failure therefore comes after the object exists, unlike the refused names above.
    auto stream =
        memory("object TXObjectComponent\r\n  ObjClassName = 'EntryA'\r\n  Obj.Count = 'x");
    EXPECT_EQ(ObjectFromStream(stream.get(), Entry::StaticClass()), nullptr);
    EXPECT_EQ(Entry::Constructed, entries + 1); // made, then freed (the sanitizer build sees it)
}

// Entries nested deeper than any stored object stop the XML read: the text reads as a failure,
// as the component-text form does, never as a half-read success.
TEST(ObjectComponent, XmlNestedTooDeeplyFailsTheRead) {
    // The nested items name their class in the type attribute, so it has to be registered before
    // the text is read.
    host::RegisterClass(Branch::StaticClass());
    QByteArray text = "<objects><o>";
    for (int i = 0; i < 100; ++i)
        text += "<i type=\"Branch\">";
    for (int i = 0; i < 100; ++i)
        text += "</i>";
    text += "</o></objects>";
    host::Owned<Branch> root(host::Construct<Branch>());
    // ComponentFromText lets the read error out as an exception, whereas ObjectFromStream turns a
    // failure into null and an error code.
    EXPECT_THROW(ComponentFromText(text, root.get()), host::EReadError);

    // The same markup with two levels reads well, which shows that the depth, not the form of the
    // text, made the first read fail.
    QByteArray shallow = "<objects><o><i type=\"Branch\"><i type=\"Branch\"/></i></o></objects>";
    host::Owned<Branch> small(host::Construct<Branch>());
    ComponentFromText(shallow, small.get());
    ASSERT_EQ(small->Count(), 1);
    EXPECT_EQ(static_cast<Branch*>(small->Items(0))->Count(), 1);
}

// No bytes count as nothing to load here, so the 4 survives. ObjectFromStream treats an empty
// stream as a failure, because it has no class name to build from.
TEST(ObjectComponent, EmptyStreamLeavesTheComponentAsItIs) {
    RegisterClasses();
    host::Owned<AllKinds> obj(host::Construct<AllKinds>());
    obj->Count = 4;
    auto stream = memory();
    ComponentFromStream(stream.get(), obj.get());
    EXPECT_EQ(obj->Count, 4);
}

TEST(ObjectComponent, CollectionItemIsKeptOnlyWhenItsTextReads) {
    RegisterClasses();
    host::Owned<AllKinds> owner(host::Construct<AllKinds>());
    owner->Items->Add()->setName(QStringLiteral("first"));
    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());

    auto broken = memory("object TXObjectComponent\r\n  Obj.Weight = 'x");
    // The text breaks off inside a value, so the load fails; the collection must then be back at
    // its one earlier item, without a half-read second one.
    EXPECT_FALSE(wrapper->LoadCollectionItem(owner->Items, broken.get()));
    EXPECT_EQ(owner->Items->Count(), 1);

    // The item's class comes from the collection, whatever the text names.
    auto good = memory("object TXObjectComponent\r\n  ObjClassName = 'Stranger'\r\n"
                       "  Obj.Name = 'second'\r\n  Obj.Weight = 6\r\nend");
    ASSERT_TRUE(wrapper->LoadCollectionItem(owner->Items, good.get()));
    ASSERT_EQ(owner->Items->Count(), 2);
    EXPECT_EQ(owner->Items->Items(1)->DisplayName(), "second");
    EXPECT_EQ(owner->Items->Items(1)->Weight, 6);
}

// Setting the name of the object's own class keeps the object, and another registered class drops
// it. An unregistered name leaves no class at all.
TEST(ObjectComponent, ClassNameKeepsOrDropsTheObject) {
    RegisterClasses();
    host::Owned<AllKinds> obj(host::Construct<AllKinds>());
    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
    wrapper->SetObj(obj.get());
    wrapper->SetObjClassName(QStringLiteral("AllKinds"));
    EXPECT_EQ(wrapper->Obj(), obj.get());
    wrapper->SetObjClassName(QStringLiteral("EntryA"));
    // The wrapper only lets go of its pointer. The object still belongs to obj, which frees it at
    // the end, so a delete in the wrapper would free it twice.
    EXPECT_EQ(wrapper->Obj(), nullptr);
    EXPECT_EQ(wrapper->ObjClass(), &EntryA::StaticClass());
    wrapper->SetObjClassName(QStringLiteral("NoSuchClass"));
    EXPECT_EQ(wrapper->ObjClass(), nullptr);
}

TEST(ObjectComponent, DataIndexLoadsOnlyFromADataIndexText) {
    RegisterClasses();
    RegisterFilerClasses();
    host::Owned<TXDataIndex> index(host::Construct<TXDataIndex>());
    index->SetLgIDValue(1031);
    // Entry numbers start from this base: the second entry, at position 1, gets 2 + 1 = 3, which
    // is checked after loading.
    index->DataIndex()->IndexBase = 2;
    index->DataIndex()->AddEntry(QStringLiteral("Data"), QStringLiteral("*.jpg"), 7);
    index->DataIndex()->AddEntry(QStringLiteral("Words"), QString(), 0);
    auto stream = memory();
    ASSERT_TRUE(SaveObjectAsText(index.get(), stream.get(), false));

    host::Owned<TXDataIndex> back(host::Construct<TXDataIndex>());
    ASSERT_TRUE(LoadDataIndexFromStream(back.get(), stream.get()));
    EXPECT_EQ(back->LgID(), 1031u);
    ASSERT_EQ(back->DataIndex()->Count(), 2);
    EXPECT_EQ(back->DataIndex()->Items(1)->DisplayName(), "Words");
    EXPECT_EQ(back->DataIndex()->Items(1)->GetIdx(), 3);
    EXPECT_EQ(back->DataIndex()->Items(0)->GetXFilter(), "*.jpg");
    EXPECT_EQ(back->DataIndex()->Items(0)->LgID(), 7u);

    // A well-formed text of another class has to be refused without touching the target, so back
    // still holds its two entries afterwards.
    host::Owned<AllKinds> other(host::Construct<AllKinds>());
    auto foreign = memory();
    ASSERT_TRUE(SaveObjectAsText(other.get(), foreign.get(), true));
    EXPECT_FALSE(LoadDataIndexFromStream(back.get(), foreign.get()));
    EXPECT_EQ(GetThreadErrorCode(), xecRead);
    EXPECT_EQ(back->DataIndex()->Count(), 2);
}

} // namespace

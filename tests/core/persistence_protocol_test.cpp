// The copy protocol of persistents and collection items, collection merge modes and name
// lookup, typed object lists, and component naming.
#include "core/base/collection.h"
#include "core/base/component.h"
#include "core/base/object.h"
#include "core/base/object_list.h"
#include "core/base/persistent.h"
#include "host/exceptions.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

// A named persistent with a payload; can be told to raise while assigning.
class Named : public TXNamedPersistent {
    X_OBJECT(Named, TXNamedPersistent)
public:
    int payload = 0;
    bool raiseInAssign = false;
    // Makes AssignFrom return false, which sends Assign on to the source's AssignTo.
    bool declineAssign = false;
    // Written only by another object's AssignTo and kept apart from payload, so a test can tell
    // which of the two copy paths ran.
    int assignedTo = 0;

protected:
    bool AssignFrom(host::Persistent* source) override {
        // Raised before anything is copied, so a refused assignment leaves the payload as it was.
        if (raiseInAssign)
            throw host::EInvalidOperation(QStringLiteral("refused"));
        if (declineAssign)
            return false;
        // The result of the inherited step is not used: this class accepts the source either way,
        // and one of another type merely leaves the payload alone.
        TXNamedPersistent::AssignFrom(source);
        if (auto* other = dynamic_cast<Named*>(source))
            payload = other->payload;
        return true;
    }
    void AssignTo(host::Persistent* dest) override {
        if (auto* other = dynamic_cast<Named*>(dest)) {
            other->assignedTo = payload;
            return;
        }
        // A destination of another type is left to the inherited method.
        TXNamedPersistent::AssignTo(dest);
    }
};
X_DEFINE_CLASS(Named)

class Item : public TXCollectionItem {
    X_OBJECT(Item, TXCollectionItem)
public:
    int payload = 0;
    int assignCount = 0;

protected:
    bool AssignFrom(host::Persistent* source) override {
        TXCollectionItem::AssignFrom(source);
        if (auto* other = dynamic_cast<Item*>(source))
            payload = other->payload;
        ++assignCount;
        return true;
    }
};
X_DEFINE_CLASS(Item)

struct NamedDeleter {
    // These objects are released through Free and not by a plain delete, so the unique_ptr needs
    // its own deleter.
    void operator()(host::Object* o) const { o->Free(); }
};
template <typename T> using Owned = std::unique_ptr<T, NamedDeleter>;

Owned<Named> named(const QString& name, int payload) {
    Owned<Named> n(Construct<Named>());
    n->SetName(name);
    n->payload = payload;
    return n;
}

} // namespace

// After the first copy b is named "a" and holds 1. Copying only the content of b into c therefore
// changes 3 to 1 but leaves the name "c". A state of 0 means that no flag set for the copy is left
// behind.
TEST(CopyProtocol, AssignCopiesNameAndContentButAssignContentKeepsTheName) {
    auto a = named("a", 1), b = named("b", 2);
    b->Assign(a.get());
    EXPECT_EQ(b->Name(), "a");
    EXPECT_EQ(b->payload, 1);
    auto c = named("c", 3);
    c->AssignContent(b.get());
    EXPECT_EQ(c->Name(), "c");
    EXPECT_EQ(c->payload, 1);
    EXPECT_EQ(c->State(), 0);
}

// Both ways of copying have to clear their flags on the exception path too, or the object would
// look as if it were still being assigned.
TEST(CopyProtocol, FlagsAreClearedWhenAssignFromRaises) {
    auto a = named("a", 1), b = named("b", 2);
    b->raiseInAssign = true;
    EXPECT_THROW(b->AssignContent(a.get()), host::EInvalidOperation);
    EXPECT_EQ(b->State(), 0);
    EXPECT_THROW(b->Assign(a.get()), host::EInvalidOperation);
    EXPECT_EQ(b->State(), 0);
}

TEST(CopyProtocol, DeclinedAssignFallsBackToTheSourcesAssignTo) {
    auto a = named("a", 7), b = named("b", 2);
    b->declineAssign = true;
    b->Assign(a.get());
    // b refuses, so a->AssignTo(b) runs and writes its 7 to assignedTo; the payload of b is not
    // touched.
    EXPECT_EQ(b->assignedTo, 7);
    b->Assign(nullptr); // nothing to fall back to: does nothing
    EXPECT_EQ(b->State(), 0);
}

TEST(CopyProtocol, AssignIntfTakesTheNameFromAnyNameable) {
    auto a = named("source", 5), b = named("b", 0);
    // Declared after a, so it is released before a is freed.
    Ref<IXNameable> intf(static_cast<IXNameable*>(a.get()));
    b->AssignIntf(intf.get());
    EXPECT_EQ(b->Name(), "source");
}

// Here both sides fail: b declines, and the plain persistent cannot write itself into a Named.
// Only then is the error raised, and the flags are cleared even so.
TEST(CopyProtocol, UnknownSourceRaisesTheConversionError) {
    auto b = named("b", 0);
    Owned<TXPersistent> plain(Construct<TXPersistent>());
    b->declineAssign = true;
    EXPECT_THROW(b->Assign(plain.get()), host::EConvertError);
    EXPECT_EQ(b->State(), 0);
}

struct MergeCase {
    const char* name;
    // The modes are passed as plain numbers. Mode 2 is missing from this table because it raises
    // on a duplicate, and it has a test of its own.
    int mode;
    QStringList names; // the target's names after the merge
    int payloadOfA;    // the payload of the target's "A" afterwards
};
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class Merge : public ::testing::TestWithParam<MergeCase> {};

// The source's "a" counts as equal to the target's "A"; "B" is new. Mode 0 skips the match and
// adds B, mode 1 adds both, mode 3 overwrites A and adds B, mode 4 overwrites A and leaves B out.
TEST_P(Merge, MatchesItemsByNameWithAsciiCaseFolding) {
    Owned<TXCollection<Item>> target(Construct<TXCollection<Item>>());
    Owned<TXCollection<Item>> source(Construct<TXCollection<Item>>());
    Item* big = target->Add();
    big->SetDisplayName("A");
    big->payload = 1;
    Item* a = source->Add();
    a->SetDisplayName("a");
    a->payload = 2;
    source->Add()->SetDisplayName("B");

    target->Merge(source.get(), GetParam().mode);
    QStringList names;
    for (int i = 0; i < target->Count(); ++i)
        names << target->Items(i)->DisplayName();
    EXPECT_EQ(names, GetParam().names);
    // Item 0 is the target's first item in every mode. Overwriting it copies the name with the
    // payload, so the name becomes "a" where the payload becomes 2.
    EXPECT_EQ(target->Items(0)->payload, GetParam().payloadOfA);
}

INSTANTIATE_TEST_SUITE_P(Modes, Merge,
                         ::testing::Values(MergeCase{"AddMissing", 0, {"A", "B"}, 1},
                                           MergeCase{"AddAll", 1, {"A", "a", "B"}, 1},
                                           MergeCase{"AssignOrAdd", 3, {"a", "B"}, 2},
                                           MergeCase{"AssignExisting", 4, {"a"}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Z is added before "a" collides with "A". Nothing is rolled back, so the target ends with A and
// Z, and a caller that catches the error has a partly merged collection.
TEST(MergeDuplicates, RaisesAtTheFirstDuplicateKeepingEarlierItems) {
    Owned<TXCollection<Item>> target(Construct<TXCollection<Item>>());
    Owned<TXCollection<Item>> source(Construct<TXCollection<Item>>());
    target->Add()->SetDisplayName("A");
    source->Add()->SetDisplayName("Z");
    source->Add()->SetDisplayName("a");
    try {
        target->Merge(source.get(), 2);
        FAIL();
    } catch (const host::EListError& e) {
        // The message shows the name as the source spells it, not the "A" already in the target.
        EXPECT_EQ(e.Message(), "Duplicate: a");
    }
    EXPECT_EQ(target->Count(), 2);
}

TEST(Collections, IndexOfNameFoldsOnlyAsciiAndMatchesEmptyNames) {
    Owned<TXCollection<Item>> c(Construct<TXCollection<Item>>());
    c->Add()->SetDisplayName("Ä");
    c->Add()->SetDisplayName("");
    c->Add()->SetDisplayName("x");
    EXPECT_EQ(c->IndexOfName(""), 1);
    // Folding stops at ASCII, so the lower-case umlaut does not find its capital, while "X" does
    // find "x". An empty name is an ordinary key and finds the item at index 1.
    EXPECT_EQ(c->IndexOfName("ä"), -1);
    EXPECT_EQ(c->IndexOfName("X"), 2);
    EXPECT_EQ(c->FindByName("nothing"), nullptr);
}

TEST(Collections, ItemClassOutsideTheTypeFallsBackToTheType) {
    // TXCollectionItem is an ancestor of Item. Items of that class could not be handed out as Item
    // pointers, so the collection uses Item instead.
    Owned<TXCollection<Item>> c(new TXCollection<Item>(nullptr, TXCollectionItem::StaticClass()));
    EXPECT_EQ(&c->ItemClass(), &Item::StaticClass());
}

TEST(Collections, ItemsAreStoredAndResetAfterConstruction) {
    Owned<TXCollection<Item>> c(Construct<TXCollection<Item>>());
    Item* i = c->Add();
    EXPECT_TRUE(i->Stored());
    // Flags set while the item is being built must be gone by the time Add returns it.
    EXPECT_EQ(i->State(), 0);
    EXPECT_EQ(i->GetCollection(), c.get());
}

TEST(ObjectLists, NameLookupSkipsOtherObjectsAndAddCopiesDeepCopies) {
    TXObjectList<Named> list;
    list.Add(named("first", 1).release());
    // The qualified call reaches the untyped Add of the base class and puts an object that is not
    // a Named at index 1. Lookup has to step over it but still count it, so "Second" is found at
    // 2.
    list.TXCustomObjectList::Add(Construct<TXObject>());
    list.Add(named("Second", 2).release());
    EXPECT_EQ(list.IndexOfName("SECOND"), 2);
    EXPECT_EQ(list.IndexOfName("missing"), -1);
    // An object that is already in the list is not added again; its existing index comes back.
    EXPECT_EQ(list.AddUnique(list.Items(0)), 0);

    TXObjectList<Named> copies;
    // Only the two Named objects are copied, so "Second" moves from index 2 to index 1 in the new
    // list.
    EXPECT_EQ(copies.AddCopies(&list), 2);
    EXPECT_NE(copies.Items(0), list.Items(0));
    EXPECT_EQ(copies.Items(1)->Name(), "Second");
    EXPECT_EQ(copies.Items(1)->payload, 2);

    list.RemoveName("first");
    EXPECT_EQ(list.Count(), 2);
}

TEST(Components, UniqueNamesCountUpFromTheBaseName) {
    Owned<TXComponent> owner(Construct<TXComponent>());
    auto* first = Construct<TXComponent>(owner.get());
    first->SetName("Button");
    auto* second = Construct<TXComponent>(owner.get());
    second->SetName("Button1");
    auto* third = Construct<TXComponent>(owner.get());
    // "Button" and "Button1" are taken within this owner, so the count goes on to 2. A base name
    // that is still free comes back without a number.
    EXPECT_EQ(MakeUniqueComponentName(third, "Button"), "Button2");
    EXPECT_EQ(MakeUniqueComponentName(third, "Label"), "Label");
    // Names under one owner are compared without regard to case, so "button" clashes with
    // "Button". The next name fails for another reason: it begins with a digit.
    EXPECT_THROW(third->SetName("button"), host::EComponentError);
    EXPECT_THROW(third->SetName("1x"), host::EComponentError);
}

TEST(Components, TheOwnerFreesItsComponentsAndListsForgetFreedOnes) {
    Owned<TXComponent> owner(Construct<TXComponent>());
    auto* child = Construct<TXComponent>(owner.get());
    TXComponentList<TXComponent> list;
    list.AddUnique(child);
    list.AddUnique(child);
    EXPECT_EQ(list.Count(), 1);
    // Freeing the child directly also takes it out of the list and out of its owner, so neither is
    // left with a pointer to a dead object.
    child->Free();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(owner->ComponentCount(), 0);
}

// The small classes of the filer layer: the sorted object list and its duplicate policy,
// update brackets, filerable objects and the data index.
#include "core/base/object.h"
#include "core/filers/data_index.h"
#include "core/filers/filerable_object.h"
#include "core/filers/sorted_object_list.h"
#include "core/filers/update_lock.h"
#include "host/exceptions.h"
#include "host/owned.h"

#include <gtest/gtest.h>

using namespace XCore;
using SortedList = XFilers::TXObjectList;

namespace {

// A filerable object with no state of its own, so the tests steer the list through the inherited
// Idx and Name. The constructor is protected, so the tests get instances through Make, which sets
// both values before the object reaches a list.
class Numbered : public TXFilerableObject {
    X_OBJECT(Numbered, TXFilerableObject)
public:
    static Numbered* Make(int32_t idx, const QString& name = QString()) {
        auto* n = host::Construct<Numbered>();
        n->SetIdx(idx);
        n->SetName(name);
        return n;
    }

protected:
    Numbered() = default;
};
X_DEFINE_CLASS(Numbered)

// Sorted by Idx; equal when the names match too.
void sortByIdx(SortedList& list) {
    // Position and equality are separate hooks. For (3, "same") and (3, "other") Compare gives 0
    // while Equals gives false, so the two share a place in the order without being duplicates.
    list.Sorted = true;
    // Only the sign of the difference matters. The casts are unchecked, so a list set up here must
    // hold nothing but Numbered objects, with indexes close enough for the difference to fit an
    // int.
    list.Compare = [](host::Object* a, host::Object* b) {
        return static_cast<Numbered*>(a)->Idx() - static_cast<Numbered*>(b)->Idx();
    };
    list.Equals = [](host::Object* a, host::Object* b) {
        return static_cast<Numbered*>(a)->Name() == static_cast<Numbered*>(b)->Name();
    };
}

// Casts without a check, so it is only for lists made up of Numbered objects.
QList<int> idxs(const SortedList& list) {
    QList<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out << static_cast<Numbered*>(list.Items(i))->Idx();
    return out;
}

TEST(SortedObjectList, InsertsInOrderAndAppendsWhenUnsorted) {
    SortedList list;
    sortByIdx(list);
    for (int idx : {5, 1, 3}) {
        host::Owned<Numbered> n(Numbered::Make(idx));
        list.Add(n);
        // Add takes the Owned by reference and empties it once the list has the object.
        EXPECT_FALSE(n);
    }
    EXPECT_EQ(idxs(list), QList<int>({1, 3, 5}));
    // Switching Sorted off leaves the present order alone. The 2 is then not placed between 1 and
    // 3 but goes to the end, at index 3.
    list.Sorted = false;
    host::Owned<Numbered> n(Numbered::Make(2));
    EXPECT_EQ(list.Add(n), 3);
    EXPECT_EQ(idxs(list), QList<int>({1, 3, 5, 2}));
}

// What Add of an equal object should do under one policy: raise or return, take the object or
// leave it with the caller, and the number of items afterwards.
struct DuplicateCase {
    const char* name;
    uint8_t duplicates;
    bool raises;
    bool taken;
    int count;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class SortedObjectListDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(SortedObjectListDuplicates, EqualObjectFollowsThePolicy) {
    SortedList list;
    sortByIdx(list);
    // The three objects added next have different indexes, so the policy first comes into play
    // with the second 3.
    list.Duplicates = GetParam().duplicates;
    for (int idx : {1, 3, 5}) {
        host::Owned<Numbered> n(Numbered::Make(idx, QStringLiteral("same")));
        list.Add(n);
    }
    host::Owned<Numbered> equal(Numbered::Make(3, QStringLiteral("same")));
    // A successful Add may empty the Owned, so the address is kept here to tell later which of the
    // two equal objects stands in the list.
    Numbered* raw = equal.get();
    if (GetParam().raises) {
        EXPECT_THROW(list.Add(equal), host::EListError);
    } else {
        const int at = list.Add(equal);
        // Both policies that return give 1. Ignore reports the place of the 3 already there, while
        // Accept puts the new object at that place, ahead of the old one.
        EXPECT_EQ(at, 1);
        EXPECT_EQ(list.Items(at) == raw, GetParam().taken);
    }
    EXPECT_EQ(equal == nullptr, GetParam().taken); // not taken: still the caller's to free
    EXPECT_EQ(list.Count(), GetParam().count);

    // An object that only compares equal (other name) is no duplicate.
    host::Owned<Numbered> lookalike(Numbered::Make(3, QStringLiteral("other")));
    // This runs under each policy, so with dupError it also shows that an equal index alone does
    // not raise.
    list.Add(lookalike);
    EXPECT_FALSE(lookalike);
}

INSTANTIATE_TEST_SUITE_P(
    Policies, SortedObjectListDuplicates,
    ::testing::Values(DuplicateCase{"Ignore", XFilers::dupIgnore, false, false, 3},
                      DuplicateCase{"Accept", XFilers::dupAccept, false, true, 4},
                      DuplicateCase{"Error", XFilers::dupError, true, false, 3}),
    [](const auto& info) { return info.param.name; });

TEST(SortedObjectList, AssignCopiesLanguageAndPersistentItems) {
    SortedList source;
    source.LgObject()->SetLgID(1031);
    host::Owned<Numbered> a(Numbered::Make(7, QStringLiteral("a")));
    source.Add(a);
    // The qualified name picks the base class's Add, which is given a raw pointer here instead of
    // an Owned.
    source.TXCustomObjectList::Add(host::Construct<TXObject>()); // not persistent: not copied

    SortedList copy;
    host::Owned<Numbered> old(Numbered::Make(1));
    copy.Add(old);
    // By default Assign replaces, so the item named "old" in this test is gone and the count is 1,
    // not 2.
    copy.Assign(&source);
    EXPECT_EQ(copy.LgObject()->LgID(), 1031u);
    ASSERT_EQ(copy.Count(), 1);
    // The copied item is a new object, so each list can own and free its own.
    EXPECT_NE(copy.Items(0), source.Items(0));
    EXPECT_EQ(static_cast<Numbered*>(copy.Items(0))->Name(), "a");
    // With false the present items stay and the copies are added: 1 + 1 = 2.
    copy.Assign(&source, false);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(SortedObjectList, IsEmptyWhenEveryItemIsAnEmptyFilerableObject) {
    SortedList list;
    EXPECT_TRUE(list.IsEmpty());
    host::Owned<Numbered> blank(Numbered::Make(4));
    list.Add(blank);
    // An index alone does not count as content. The list stops being empty once an item with a
    // name is in it.
    EXPECT_TRUE(list.IsEmpty());
    host::Owned<Numbered> named(Numbered::Make(4, QStringLiteral("n")));
    list.Add(named);
    EXPECT_FALSE(list.IsEmpty());
}

TEST(UpdateLock, HooksRunAtTheOuterBracketOnly) {
    QStringList calls;
    struct Recorder {
        QStringList* calls;
        void begin() { calls->append("begin"); }
        void end() { calls->append("end"); }
    } recorder{&calls};
    // Declared after the recorder whose address its hooks hold, so the lock is destroyed first.
    TXUpdateLock lock;
    lock.OnBegin = TXAnyProcedure(&recorder, &Recorder::begin);
    lock.OnEnd = TXAnyProcedure(&recorder, &Recorder::end);
    lock.BeginUpdate();
    lock.BeginUpdate();
    lock.EndUpdate();
    // The depth has gone 1, 2, 1 so far. Only the step from 0 to 1 has announced anything.
    EXPECT_EQ(calls, QStringList({"begin"}));
    lock.EndUpdate();
    lock.EndUpdate(); // unbalanced: still announces
    EXPECT_EQ(calls, QStringList({"begin", "end", "end"}));
    // The count is not held at 0: the third EndUpdate takes it to -1.
    EXPECT_EQ(lock.Count, -1);
}

// Counts how often Changed runs. SetLeft opens a bracket of its own, which nests inside the one
// Assign holds and so must not announce separately.
class Margins : public TXChangeablePersistent {
    X_OBJECT(Margins, TXChangeablePersistent)
public:
    int Left = 0, Top = 0, Changes = 0;
    void SetLeft(int v) {
        BeginUpdate();
        Left = v;
        EndUpdate();
    }

protected:
    Margins() = default;
    // Returning false says that the source is of a class not known here. Assign turns that into
    // EConvertError when the source cannot help either.
    bool AssignFrom(host::Persistent* source) override {
        auto* other = dynamic_cast<Margins*>(source);
        if (!other)
            return false;
        SetLeft(other->Left);
        Top = other->Top;
        return true;
    }
    void Changed() override { ++Changes; }
};
X_DEFINE_CLASS(Margins)

TEST(ChangeablePersistent, WholeAssignIsOneChange) {
    host::Owned<Margins> a(host::Construct<Margins>()), b(host::Construct<Margins>());
    // The fields are written directly, which opens no bracket on b.
    b->Left = 4;
    b->Top = 2;
    a->Assign(b.get());
    EXPECT_EQ(a->Changes, 1);
    EXPECT_EQ(a->Left, 4);
    EXPECT_EQ(a->UpdateCount(), 0);
    host::Owned<TXLgObject> foreign(host::Construct<TXLgObject>());
    EXPECT_THROW(a->Assign(foreign.get()), host::EConvertError);
    EXPECT_EQ(a->UpdateCount(), 0); // the bracket closes also when the copy raises
}

TEST(FilerableObject, AssignFromLeavesTheSecondTextToAssign) {
    host::Owned<Numbered> a(Numbered::Make(3, QStringLiteral("n")));
    a->SetLgID(7);
    a->SetStored(false);
    a->SetText(QStringLiteral("second"));
    host::Owned<Numbered> b(Numbered::Make(-1));
    // TryAssign carries over index, language and stored flag but not the text, which only the full
    // Assign below adds.
    ASSERT_TRUE(b->TryAssign(a.get()));
    EXPECT_EQ(b->Idx(), 3);
    EXPECT_EQ(b->LgID(), 7u);
    EXPECT_FALSE(b->Stored());
    EXPECT_EQ(b->Text(), QString());
    b->Assign(a.get());
    EXPECT_EQ(b->Text(), "second");

    host::Owned<TXDataIndex> foreign(host::Construct<TXDataIndex>());
    EXPECT_FALSE(b->TryAssign(foreign.get())); // neither side knows the other
}

TEST(FilerableObject, EmptyAndLanguageDefaults) {
    host::Owned<Numbered> n(Numbered::Make(5));
    // The index 5 does not make the object non-empty, but setting a language does.
    EXPECT_TRUE(n->IsEmpty());
    n->SetLgID(1);
    EXPECT_FALSE(n->IsEmpty());
    host::Owned<TXLgObject> lg(host::Construct<TXLgObject>());
    EXPECT_EQ(lg->LgID(), 9u);
    EXPECT_EQ(lg->Idx(), -1);
    EXPECT_TRUE(lg->Stored());
}

TEST(DataIndex, EntriesCountFromTheIndexBase) {
    host::Owned<TXDataIndex> index(host::Construct<TXDataIndex>());
    // Set before the first entry is added, so the entries are numbered 2 and 3 instead of 0 and 1.
    index->DataIndex()->IndexBase = 2;
    EXPECT_EQ(index->DataIndex()->AddEntry(QStringLiteral("Data"), QString(), 0)->GetIdx(), 2);
    EXPECT_EQ(index->DataIndex()->AddEntry(QStringLiteral("Words"), QString(), 0)->GetIdx(), 3);
    index->SetLgIDValue(1031);
    // The language set on the outer object reaches the inner index too, and Clear takes both back
    // to 0.
    EXPECT_EQ(index->DataIndex()->GetLgID(), 1031);
    index->Clear();
    EXPECT_EQ(index->DataIndex()->Count(), 0);
    EXPECT_EQ(index->LgID(), 0u);
    EXPECT_EQ(index->DataIndex()->GetLgID(), 0);
}

} // namespace

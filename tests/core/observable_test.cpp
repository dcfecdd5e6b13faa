// Subscriptions, matching by aspect class and name, changes during a delivery, keepers,
// and the lifetime of notifications and observables.
#include "core/base/component.h"
#include "core/messaging/observable.h"
#include "core/messaging/observer_keeper.h"

#include <functional>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// The constructor of CountedAspect raises this and its destructor lowers it, so a test can see
// from outside whether a notification has already freed its aspect. The count is shared by the
// whole test program and has to be back at 0 when a test ends.
int g_liveAspects = 0;

class CountedAspect : public TXMovedAspect {
    X_OBJECT(CountedAspect, TXMovedAspect)
public:
    CountedAspect() { ++g_liveAspects; }
    ~CountedAspect() override { --g_liveAspects; }
};
X_DEFINE_CLASS(CountedAspect)

// A subscriber with three callbacks; each logs its tag and may run a test action.
class Recorder : public TXObject {
    X_OBJECT(Recorder, TXObject)
public:
    QStringList log;
    // Actions for A and B; an empty function is skipped. Tests set them to change the observable
    // in the middle of a delivery.
    std::function<void()> onA, onB;
    QList<host::Object*> gone;

    void A(IXNotification* /*n*/) {
        // The tag goes in before the action runs, so a call whose action throws or destroys the
        // observable still shows in the log.
        log << QStringLiteral("A");
        if (onA)
            onA();
    }
    void B(IXNotification* /*n*/) {
        log << QStringLiteral("B");
        if (onB)
            onB();
    }
    void C(IXNotification* /*n*/) { log << QStringLiteral("C"); }
    // The pointer is stored only to be compared later. The object it names may be gone by then, so
    // it must not be dereferenced.
    void Gone(host::Object* o) { gone << o; }

    // Each call builds a new event value. The tests rely on two values with the same object and
    // method counting as equal: RemoveCallback(rec->cbA()) has to find what an earlier cbA()
    // subscribed.
    TXNotifyEvent cbA() { return TXNotifyEvent(this, &Recorder::A); }
    TXNotifyEvent cbB() { return TXNotifyEvent(this, &Recorder::B); }
    TXNotifyEvent cbC() { return TXNotifyEvent(this, &Recorder::C); }
    TXObservableGoneEvent cbGone() { return TXObservableGoneEvent(this, &Recorder::Gone); }
};
X_DEFINE_CLASS(Recorder)

template <typename A> Ref<IXNotification> note(const QString& name = QString()) {
    // The aspect is handed over to the notification, which frees it with its last reference, so
    // callers have nothing to release.
    return CreateNotification(Construct<A>(), nullptr, name);
}

class Observables : public ::testing::Test {
protected:
    void SetUp() override {
        obs = Construct<TXObservable>(nullptr, uint8_t(0));
        rec = Construct<Recorder>();
    }
    void TearDown() override {
        // Tests that destroy the observable themselves set obs to null, which prevents a second
        // Free here. The observable goes before the recorder because its subscriptions point to
        // the recorder's methods.
        if (obs)
            obs->Free();
        rec->Free();
    }
    TXObservable* obs = nullptr;
    Recorder* rec = nullptr;
};

struct MatchCase {
    const char* name;
    // Held as a function and not as a class reference, so the class is looked up when the test
    // runs and not while the table of cases is being built.
    const host::MetaClass& (*aspect)();
    const char* notificationName;
    // The tags of the callbacks that must run, joined in the order of the calls, such as "ABC".
    const char* expected;
};

// GoogleTest finds this overload by argument type and prints the case name in messages; without it
// the struct would appear as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class Matching : public Observables, public ::testing::WithParamInterface<MatchCase> {};

} // namespace

// Example: a Moved aspect named "b" reaches B, whose class is exactly Moved, although B asked for
// "a". A asked for Changed, an ancestor of Moved, so there the name counts and "b" fails. C takes
// everything, which gives "BC". With the name "a" the ancestor matches as well, giving "ABC".
TEST_P(Matching, ExactClassIgnoresTheNameDescendantsNeedAnEqualOrEmptyName) {
    // (Changed, "a") -> A; (Moved, "a") -> B; everything -> C.
    obs->AddNamedObserver(QStringLiteral("a"), TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddNamedObserver(QStringLiteral("a"), TXMovedAspect::StaticClass(), rec->cbB());
    obs->AddObserverForAll(rec->cbC());
    const MatchCase& c = GetParam();
    // The aspect class is known only at run time, so the instance comes from its metaclass and not
    // from the Construct template used elsewhere.
    auto* aspect = static_cast<TXCustomAspect*>(CompleteConstruction(c.aspect().NewInstance()));
    obs->NotifyObservers(
        CreateNotification(aspect, nullptr, QString::fromLatin1(c.notificationName)));
    EXPECT_EQ(rec->log.join(QString()), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Observables, Matching,
    ::testing::Values(MatchCase{"MovedNamedB", &TXMovedAspect::StaticClass, "b", "BC"},
                      MatchCase{"MovedNamedA", &TXMovedAspect::StaticClass, "a", "ABC"},
                      MatchCase{"ChangedNamedB", &TXChangedAspect::StaticClass, "b", "AC"},
                      MatchCase{"ShownNamedA", &TXShownAspect::StaticClass, "a", "AC"},
                      MatchCase{"ShownUnnamed", &TXShownAspect::StaticClass, "", "C"},
                      MatchCase{"NameIsCaseSensitive", &TXShownAspect::StaticClass, "A", "C"},
                      MatchCase{"LogLineReachesOnlyForAll", &TXLogStringAspect::StaticClass, "a",
                                "C"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Observables, PairOfClassAndCallbackIsSubscribedOnceWithTheFirstName) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    // The pair of Changed and A is already present with an empty name, so "x" is dropped. Had it
    // replaced the empty name, the Moved notification named "y" below would not match and A would
    // stay silent.
    obs->AddNamedObserver(QStringLiteral("x"), TXChangedAspect::StaticClass(), rec->cbA());
    EXPECT_EQ(obs->ObserverCount(), 1);
    obs->NotifyObservers(note<TXMovedAspect>(QStringLiteral("y")));
    EXPECT_EQ(rec->log, QStringList{QStringLiteral("A")});
}

TEST_F(Observables, CallbackRemovingItselfIsNotCalledAgainAndIsPurgedAfterTheDelivery) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB());
    rec->onA = [&] {
        obs->RemoveCallback(rec->cbA());
        EXPECT_EQ(obs->ObserverCount(), 2); // only flagged while the delivery runs
    };
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(obs->ObserverCount(), 1);
    obs->NotifyObservers(note<TXChangedAspect>());
    // The first delivery logs A and B, the second only B, because A was purged when the first one
    // ended.
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("ABB"));
}

TEST_F(Observables, CallbackRemovedByAnEarlierCallbackIsSkipped) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB());
    // B is removed while the loop still has it ahead, so the removal has to be noticed just before
    // each call and not only when a delivery starts.
    rec->onA = [&] { obs->RemoveObserver(TXChangedAspect::StaticClass(), rec->cbB()); };
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("A"));
}

TEST_F(Observables, SubscriptionAddedDuringADeliveryStartsWithTheNextOne) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    // The action runs in both deliveries. The second time the pair is already subscribed and
    // nothing is added, so the second delivery logs A and B once each: "A" plus "AB".
    rec->onA = [&] { obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB()); };
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("A"));
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("AAB"));
}

// Purging when the inner delivery ends would shift the list under the outer loop, which has yet to
// reach B. The count is therefore still 3 after the nested call returns and drops to 2 only after
// the outer one.
TEST_F(Observables, NestedDeliveryPurgesOnlyWhenTheOutermostEnds) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXMovedAspect::StaticClass(), rec->cbB());
    obs->AddObserver(TXLogAspect::StaticClass(), rec->cbC());
    rec->onA = [&] {
        rec->onA = nullptr;
        obs->RemoveCallback(rec->cbC());
        obs->NotifyObservers(note<TXChangedAspect>()); // nested: A again
        EXPECT_EQ(obs->ObserverCount(), 3);
    };
    obs->NotifyObservers(note<TXMovedAspect>());
    // The Moved notification reaches A, whose action sends Changed. That one reaches A alone,
    // since B wants Moved and C has been removed. The outer loop then goes on to B.
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("AAB"));
    EXPECT_EQ(obs->ObserverCount(), 2);
}

TEST_F(Observables, ExceptionInACallbackReachesTheCallerAndLeavesTheListUsable) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB());
    rec->onA = [&] {
        obs->RemoveCallback(rec->cbA());
        throw host::EInvalidOperation(QStringLiteral("x"));
    };
    // The exception ends the delivery before B is called, yet the delivery has to count as
    // finished. Otherwise later removals would wait for an end that never comes.
    EXPECT_THROW(obs->NotifyObservers(note<TXChangedAspect>()), host::EInvalidOperation);
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("A"));
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(rec->log.join(QString()), QStringLiteral("AB"));
    EXPECT_EQ(obs->ObserverCount(), 1);
}

TEST_F(Observables, RemoveObserversOfDropsEverySubscriptionOfThatObject) {
    Recorder* other = Construct<Recorder>();
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXLogAspect::StaticClass(), rec->cbB());
    obs->AddObserver(TXChangedAspect::StaticClass(), other->cbC());
    obs->RemoveObserversOf(rec);
    // A null object matches no subscription; the one held by the other recorder stays.
    obs->RemoveObserversOf(nullptr);
    EXPECT_EQ(obs->ObserverCount(), 1);
    obs->NotifyObservers(note<TXChangedAspect>());
    EXPECT_TRUE(rec->log.isEmpty());
    EXPECT_EQ(other->log, QStringList{QStringLiteral("C")});
    other->Free();
}

TEST_F(Observables, KeptSubscriptionReturnsTheSameKeeperAndEndsWithIt) {
    // Asking again for the same class and callback gives the existing keeper, so the two
    // references share one subscription and it ends when the last of them is released.
    Ref<IXObserverKeeper> k1 =
        obs->AddKeptObserver(TXChangedAspect::StaticClass(), rec->cbA(), rec->cbGone());
    Ref<IXObserverKeeper> k2 =
        obs->AddKeptObserver(TXChangedAspect::StaticClass(), rec->cbA(), rec->cbGone());
    EXPECT_EQ(k1.get(), k2.get());
    EXPECT_EQ(obs->ObserverCount(), 1);
    k1 = nullptr;
    EXPECT_EQ(obs->ObserverCount(), 1);
    k2 = nullptr;
    EXPECT_EQ(obs->ObserverCount(), 0);
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB());
    // B is already subscribed without a keeper, so there is no keeper to hand out and the result
    // is empty. Callers have to check for that.
    EXPECT_FALSE(obs->AddKeptObserver(TXChangedAspect::StaticClass(), rec->cbB(), rec->cbGone()));
}

TEST_F(Observables, DestroyingTheObservableTellsEveryKeeperOnce) {
    TXComponent* owner = host::Construct<TXComponent>(nullptr);
    auto* contained = Construct<TXContainedObservable>(nullptr, owner);
    Ref<IXObserverKeeper> k1 = obs->AddKeptObserverForAll(rec->cbA(), rec->cbGone());
    Ref<IXObserverKeeper> k2 =
        contained->AddKeptObserver(TXLogAspect::StaticClass(), rec->cbB(), rec->cbGone());
    obs->Free();
    contained->Free();
    // A contained observable reports its owner, not itself, to the gone callback. The order
    // follows the two Free calls above, and the pointer to the freed observable serves only for
    // comparison.
    const QList<host::Object*> expected{obs, owner};
    obs = nullptr;
    EXPECT_EQ(rec->gone, expected);
    k1 = nullptr; // releasing after the observable went touches nothing
    k2 = nullptr;
    EXPECT_EQ(rec->gone.size(), 2);
    owner->Free();
}

TEST_F(Observables, ObservableDestroyedInsideItsOwnCallbackStopsTheDelivery) {
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbA());
    obs->AddObserver(TXChangedAspect::StaticClass(), rec->cbB());
    // NotifyObservers is still running when its own object is destroyed. Once the callback returns
    // it must notice this, leave its members alone and skip B.
    rec->onA = [&] {
        obs->Free();
        obs = nullptr;
    };
    TXObservable* o = obs;
    o->NotifyObservers(note<TXChangedAspect>());
    EXPECT_EQ(rec->log, QStringList{QStringLiteral("A")});
}

TEST_F(Observables, NotificationFreesItsAspectWithItsLastReference) {
    obs->AddObserver(TXMovedAspect::StaticClass(), rec->cbA());
    Ref<IXNotification> kept;
    rec->onA = [&] {};
    {
        // The typed reference gives the aspect as a CountedAspect without a cast. The class
        // descends from Moved, and the subscription has no name, so the name "n" does not keep it
        // from A.
        Ref<IXTypedNotification<CountedAspect>> n =
            CreateNotification(Construct<CountedAspect>(), rec, QStringLiteral("n"));
        EXPECT_EQ(n->Aspect()->ClassName(), QStringLiteral("CountedAspect"));
        EXPECT_EQ(n->GetSender(), rec);
        obs->PostNotification(n); // no engine: delivered at once
        kept = n;
    }
    EXPECT_EQ(rec->log, QStringList{QStringLiteral("A")});
    // The variable n has gone out of scope, but kept still holds the notification and with it the
    // aspect. Clearing kept drops the last reference.
    EXPECT_EQ(g_liveAspects, 1);
    kept = nullptr;
    EXPECT_EQ(g_liveAspects, 0);
}

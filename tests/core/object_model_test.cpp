// Construction order, reference counting modes and destruction refusal of the root classes.
#include "core/base/object.h"
#include "core/base/persistent.h"
#include "host/exceptions.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace XCore;

namespace {

// Counts runs of ~Probe, and tests that read it reset it first. A plain int is enough: even in the
// test with many threads the last reference is released on the main thread after the joins.
int g_destroyed = 0;

class Probe : public TXManagedObject {
    X_OBJECT(Probe, TXManagedObject)
public:
    explicit Probe(uint8_t mode = 0, bool failInInitialize = false)
        : TXManagedObject(mode), fail_(failInInitialize) {}
    ~Probe() override { ++g_destroyed; }
    bool initializedBeforeHandOut = false;
    // The 255 stays in place if Initialize never runs.
    uint8_t stateSeenInInitialize = 255;

protected:
    // The observations are stored before the throw, while the object is still in its constructing
    // state.
    void Initialize() override {
        stateSeenInInitialize = State();
        initializedBeforeHandOut = true;
        if (fail_)
            throw host::EInvalidOperation(QStringLiteral("boom"));
    }

private:
    bool fail_;
};
X_DEFINE_CLASS(Probe)

class Late : public TXInitializableObject {
    X_OBJECT(Late, TXInitializableObject)
public:
    QList<QString> steps;

protected:
    Late() { steps << QStringLiteral("constructor"); }
    void Initialize() override { steps << QStringLiteral("Initialize"); }
    void Initialized() override { steps << QStringLiteral("Initialized"); }
};
X_DEFINE_CLASS(Late)

} // namespace

TEST(ObjectModel, InitializeRunsBeforeHandOutAndStateBecomesAlive) {
    Probe* p = Construct<Probe>();
    EXPECT_TRUE(p->initializedBeforeHandOut);
    EXPECT_EQ(p->stateSeenInInitialize, TXManagedObject::StateConstructing);
    EXPECT_EQ(p->State(), TXManagedObject::StateAlive);
    p->Free();
}

TEST(ObjectModel, InitializedRunsAfterEveryConstructionStep) {
    Late* l = Construct<Late>();
    EXPECT_EQ(l->steps, (QList<QString>{"constructor", "Initialize", "Initialized"}));
    l->Free();
}

TEST(ObjectModel, RaisingConstructionDestroysTheHalfBuiltObject) {
    g_destroyed = 0;
    // The exception comes from Initialize, after the constructor has finished, so the destructor
    // can run and is counted once. A throw inside the constructor itself would skip ~Probe.
    EXPECT_THROW(Construct<Probe>(uint8_t(1), true), host::EInvalidOperation);
    EXPECT_EQ(g_destroyed, 1);
}

struct ModeCase {
    const char* name;
    uint8_t mode;
    bool freedByLastRelease;
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class RefCountModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RefCountModes, LastReleaseFreesOnlyCountedObjects) {
    g_destroyed = 0;
    // For counted modes this pointer dangles once the block below ends, so it is used again only
    // when the object is not counted.
    Probe* raw = Construct<Probe>(GetParam().mode);
    {
        Ref<IXThreadable> a(raw);
        Ref<IXThreadable> b = a;
        EXPECT_EQ(g_destroyed, 0);
    }
    EXPECT_EQ(g_destroyed, GetParam().freedByLastRelease ? 1 : 0);
    if (!GetParam().freedByLastRelease) {
        // Without counting, both calls report -1 and change nothing, and the object lives until
        // Free.
        EXPECT_EQ(raw->_AddRef(), -1);
        EXPECT_EQ(raw->_Release(), -1);
        raw->Free();
        EXPECT_EQ(g_destroyed, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RefCountModes,
                         ::testing::Values(ModeCase{"NotCounted", 0, false},
                                           ModeCase{"Plain", 1, true},
                                           ModeCase{"Interlocked", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectModel, InterlockedCountSurvivesReleasesFromManyThreads) {
    g_destroyed = 0;
    Ref<IXThreadable> shared(Construct<Probe>(uint8_t(2)));
    std::vector<std::thread> threads;
    // Each thread owns one copy and takes and drops 10000 further references, so the 8 threads
    // contend for one count. A lost update would destroy the object early or never.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([copy = shared]() mutable {
            for (int i = 0; i < 10000; ++i) {
                Ref<IXThreadable> extra = copy;
                extra.reset();
            }
            copy.reset();
        });
    for (auto& t : threads)
        t.join();
    // The threads have dropped their copies, but shared still holds one reference.
    EXPECT_EQ(g_destroyed, 0);
    shared.reset();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(ObjectModel, FreeingACountedObjectWithLiveReferencesIsRefusedBeforeDeleting) {
    g_destroyed = 0;
    Probe* raw = Construct<Probe>(uint8_t(1));
    Ref<IXThreadable> held(raw);
    try {
        raw->Free();
        FAIL() << "Free should refuse";
    } catch (const host::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interface Destruction Error"));
    }
    EXPECT_EQ(g_destroyed, 0);
    // The refusal leaves the object fully usable: it is still alive, and releasing the last
    // reference destroys it normally.
    EXPECT_EQ(raw->State(), TXManagedObject::StateAlive);
    held.reset();
    EXPECT_EQ(g_destroyed, 1);
}

// A lock that is not reentrant would hang at the second Lock. If the two Unlock calls did not
// release it fully, the other thread would block and the join would hang, so a failure shows as a
// hang.
TEST(ObjectModel, MonitorIsReentrant) {
    Probe* p = Construct<Probe>();
    p->Lock();
    p->Lock();
    p->Unlock();
    p->Unlock();
    std::thread other([p] {
        p->Lock();
        p->Unlock();
    });
    other.join();
    p->Free();
}

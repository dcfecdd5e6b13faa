// A watched pointer forgets a component when the component is destroyed, tells its holder
// once, stops watching a component it no longer points at, and may go before the
// component it points at.
#include "host/owned.h"
#include "host/watched.h"

#include <gtest/gtest.h>

namespace {

host::Component* MakeComponent() {
    return host::Construct<host::Component>();
}

TEST(Watched, ForgetsADestroyedComponentAndTellsOnce) {
    int gone = 0;
    host::Watched<host::Component> watched([&] { ++gone; });
    host::Component* target = MakeComponent();
    watched = target;
    EXPECT_EQ(watched.get(), target);
    target->Free();
    EXPECT_EQ(watched.get(), nullptr);
    EXPECT_EQ(gone, 1);
}

TEST(Watched, StopsWatchingTheComponentItLeft) {
    int gone = 0;
    host::Watched<host::Component> watched([&] { ++gone; });
    host::Owned<host::Component> first(MakeComponent());
    host::Owned<host::Component> second(MakeComponent());
    watched = first.get();
    watched = second.get();
    first.reset();
    EXPECT_EQ(watched.get(), second.get());
    EXPECT_EQ(gone, 0);
    watched = nullptr;
    second.reset();
    EXPECT_EQ(gone, 0);
}

TEST(Watched, MayGoBeforeTheComponent) {
    host::Owned<host::Component> target(MakeComponent());
    {
        host::Watched<host::Component> watched;
        watched = target.get();
    }
    // Destroying the target touches nothing of the watcher that went.
    target.reset();
    SUCCEED();
}

} // namespace

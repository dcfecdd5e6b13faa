#pragma once
// A pointer to a component that forgets the component when it is destroyed, so that the
// holder need not hear of the destruction itself: the one way a component keeps another it
// does not own (an engine, a dialog, a box of pictures). A small watching component of its
// own asks for the free notification of the target; an optional Gone call runs once the
// pointer has been cleared by the target's destruction.
#include "host/component.h"
#include "host/owned.h"

#include <functional>

namespace host {

class WatchedBase {
public:
    WatchedBase(const WatchedBase&) = delete;
    WatchedBase& operator=(const WatchedBase&) = delete;

protected:
    explicit WatchedBase(std::function<void()> gone);
    ~WatchedBase();
    Component* target() const { return target_; }
    void watch(Component* target);

private:
    class Link;
    void forget(Component* component);

    Component* target_ = nullptr;
    Owned<Link> link_;
    std::function<void()> gone_;
};

template <typename T> class Watched : public WatchedBase {
public:
    explicit Watched(std::function<void()> gone = {}) : WatchedBase(std::move(gone)) {}

    T* get() const { return target() ? pointer_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    // Watches Target instead of the component watched so far (nullptr: none).
    Watched& operator=(T* target) {
        pointer_ = target;
        watch(target);
        return *this;
    }

private:
    // Kept beside the component, so that holders may name T without its full declaration.
    T* pointer_ = nullptr;
};

} // namespace host

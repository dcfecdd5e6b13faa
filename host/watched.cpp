#include "host/watched.h"

namespace host {

// The component that asks for the target's free notification on the watcher's behalf.
class WatchedBase::Link : public Component {
    X_OBJECT(Link, Component)
public:
    WatchedBase* Watcher = nullptr;

protected:
    Link() = default;
    void Notification(Component* component, Operation operation) override {
        Component::Notification(component, operation);
        if (operation == Operation::Remove && Watcher)
            Watcher->forget(component);
    }
};

X_DEFINE_CLASS(WatchedBase::Link)

WatchedBase::WatchedBase(std::function<void()> gone) : gone_(std::move(gone)) {}

WatchedBase::~WatchedBase() {
    if (link_ && target_)
        link_->RemoveFreeNotification(target_);
}

void WatchedBase::watch(Component* target) {
    if (target == target_)
        return;
    if (!link_) {
        link_.reset(Construct<Link>());
        link_->Watcher = this;
    }
    if (target_)
        link_->RemoveFreeNotification(target_);
    target_ = target;
    if (target_)
        link_->FreeNotification(target_);
}

void WatchedBase::forget(Component* component) {
    if (component != target_)
        return;
    target_ = nullptr;
    if (gone_)
        gone_();
}

} // namespace host

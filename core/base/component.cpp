/*
 * Keeps a component list free of dangling pointers: Add appends the component and subscribes the
 * list's private Watcher to its free notification, and a Remove notification then drops it from
 * items_. Add accepts duplicates, so Remove ends the subscription only with the last entry. The
 * code also routes assignment and derives unique names.
 */
#include "core/base/component.h"

namespace XCore {

X_DEFINE_CLASS(TXComponent)

void TXComponent::Assign(host::Persistent* source) {
    if (!AssignFrom(source) && source)
        source->AssignTo(this);
}

// Receives the free notifications of the listed components.
class TXCustomComponentList::Watcher : public host::Component {
public:
    explicit Watcher(TXCustomComponentList* list) : list_(list) {}
    TXCustomComponentList* list_;

protected:
    void Notification(host::Component* component, host::Operation operation) override {
        host::Component::Notification(component, operation);
        if (operation == host::Operation::Remove && list_)
            list_->items_.removeAll(component);
    }
};

TXCustomComponentList::TXCustomComponentList() : watcher_(new Watcher(this)) {}

TXCustomComponentList::~TXCustomComponentList() {
    // Detached first, so a notification that reaches the watcher during its own deletion cannot
    // touch the dying list.
    watcher_->list_ = nullptr;
    delete watcher_;
}

int TXCustomComponentList::Add(host::Component* component) {
    items_.append(component);
    watcher_->FreeNotification(component);
    return Count() - 1;
}

int TXCustomComponentList::AddUnique(host::Component* component) {
    const int i = IndexOf(component);
    return i >= 0 ? i : Add(component);
}

void TXCustomComponentList::Remove(host::Component* component) {
    items_.removeOne(component);
    // With the component listed twice, the first Remove leaves one entry and the subscription
    // stays; the second ends it.
    if (!items_.contains(component))
        watcher_->RemoveFreeNotification(component);
}

void TXCustomComponentList::Clear() {
    for (host::Component* c : std::exchange(items_, {}))
        watcher_->RemoveFreeNotification(c);
}

QString MakeUniqueComponentName(host::Component* component, const QString& baseName) {
    QString name = baseName;
    for (int n = 1; !component->IsNameAccepted(name); ++n)
        name = baseName + QString::number(n);
    return name;
}

} // namespace XCore

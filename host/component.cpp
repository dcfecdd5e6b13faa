/*
 * Maintains two kinds of links between components: ownership, where the owner lists and frees its
 * components, and free notifications, which tell a component that another is going away. Both
 * report through the virtual Notification. Names are checked by ValidateRename on the owner, so
 * they stay unique among its components, both on renaming and on insertion.
 */
#include "host/component.h"

#include "host/ascii_case.h"
#include "host/exceptions.h"

namespace host {

X_DEFINE_CLASS(Component)

Component::Component(Component* owner) {
    // The descendant's constructor has not run yet, so the owner's Notification sees only the base
    // part, still without a name.
    if (owner)
        owner->InsertComponent(this);
}

Component::~Component() {
    destroying_ = true;
    // Emptying the list first lets the notified components change it without disturbing this loop.
    for (Component* other : std::exchange(freeNotifies_, {})) {
        other->freeNotifies_.removeOne(this);
        other->Notification(this, Operation::Remove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void Component::BeforeDestruction() {
    destroying_ = true;
}

bool Component::IsValidIdent(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // Digits are refused in first place only: "a1" passes, "1a" does not. Letters outside
        // ASCII are refused everywhere.
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

void Component::SetName(const QString& value) {
    if (value == name_)
        return;
    if (!value.isEmpty() && !IsValidIdent(value))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(value));
    // Validation raises before the assignment, so a refused name leaves the old one in place.
    if (owner_)
        owner_->ValidateRename(this, name_, value);
    else
        ValidateRename(nullptr, name_, value);
    name_ = value;
}

bool Component::IsNameAccepted(const QString& name) {
    try {
        if (!name.isEmpty() && !IsValidIdent(name))
            return false;
        // Uses the same virtual check as SetName, so a descendant's own rules count here too; its
        // exception becomes False.
        if (owner_)
            owner_->ValidateRename(this, name_, name);
        else
            ValidateRename(nullptr, name_, name);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void Component::ValidateRename(Component* component, const QString& currentName,
                               const QString& newName) {
    // A change of case only, such as "edit1" to "Edit1", needs no search, and any number of
    // components may be nameless.
    if (newName.isEmpty() || SameAsciiFolded(currentName, newName))
        return;
    Component* existing = FindComponent(newName);
    if (existing && existing != component)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

Component* Component::FindComponent(const QString& name) const {
    if (name.isEmpty())
        return nullptr;
    for (Component* c : components_)
        if (SameAsciiFolded(c->name_, name))
            return c;
    return nullptr;
}

void Component::InsertComponent(Component* component) {
    if (component->owner_ == this)
        return;
    // Checked before the component leaves its old owner, so a name clash raises with nothing
    // changed.
    if (!component->name_.isEmpty())
        ValidateRename(component, QString(), component->name_);
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.append(component);
    component->owner_ = this;
    Notification(component, Operation::Insert);
}

void Component::RemoveComponent(Component* component) {
    if (component->owner_ != this)
        return;
    Notification(component, Operation::Remove);
    components_.removeOne(component);
    component->owner_ = nullptr;
}

void Component::DestroyComponents() {
    while (!components_.isEmpty()) {
        Component* c = components_.takeLast();
        // Cleared before Free, so the component's destructor does not call RemoveComponent on this
        // owner and notify a second time.
        c->owner_ = nullptr;
        Notification(c, Operation::Remove);
        c->Free();
    }
}

void Component::FreeNotification(Component* other) {
    if (!other || other == this)
        return;
    if (!freeNotifies_.contains(other))
        freeNotifies_.append(other);
    // The link is kept on both sides, so whichever component dies first can take itself out of the
    // other's list. It also means that each is told of the other's end.
    if (!other->freeNotifies_.contains(this))
        other->freeNotifies_.append(this);
}

void Component::RemoveFreeNotification(Component* other) {
    if (!other)
        return;
    freeNotifies_.removeOne(other);
    other->freeNotifies_.removeOne(this);
}

void Component::Notification(Component* component, Operation operation) {
    // An override should call this base version, or the entry for the removed component may stay
    // in the list.
    if (operation == Operation::Remove)
        freeNotifies_.removeOne(component);
}

} // namespace host

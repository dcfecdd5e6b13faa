#pragma once
// The class library's component: a named object owned by another component, which frees it.
// Ownership is separate from any widget parent, so widgets can be components too.
#include "host/persistent.h"

#include <QList>

namespace host {

enum class Operation { Insert, Remove };

class Component : public Persistent {
    X_OBJECT(Component, Persistent)
public:
    explicit Component(Component* owner = nullptr);
    ~Component() override;

    Component* Owner() const { return owner_; }
    const QString& Name() const { return name_; }
    // Renames after validation by the owner (or by the component itself without an owner);
    // raises EComponentError when the name is not a valid identifier or is taken.
    void SetName(const QString& value);
    int Tag() const { return tag_; }
    void SetTag(int value) { tag_ = value; }

    int ComponentCount() const { return int(components_.size()); }
    Component* Components(int index) const { return components_.at(index); }
    int ComponentIndex() const { return owner_ ? int(owner_->components_.indexOf(this)) : -1; }
    // The owned component of that name (letters A-Z without case), nullptr when none.
    Component* FindComponent(const QString& name) const;
    void InsertComponent(Component* component);
    void RemoveComponent(Component* component);
    void DestroyComponents();

    // Asks to be told (Notification with Remove) when Other is destroyed.
    void FreeNotification(Component* other);
    void RemoveFreeNotification(Component* other);

    bool IsDestroying() const { return destroying_; }
    Persistent* GetOwner() const override { return owner_; }

    static bool IsValidIdent(const QString& name);
    // True when the owner (or the component itself, without an owner) would accept the name.
    bool IsNameAccepted(const QString& name);

protected:
    virtual void Notification(Component* component, Operation operation);
    // Raises when NewName cannot be given to Component (called on the owner, or on the
    // component itself when it has no owner).
    virtual void ValidateRename(Component* component, const QString& currentName,
                                const QString& newName);
    void BeforeDestruction() override;

private:
    Component* owner_ = nullptr;
    QString name_;
    int tag_ = 0;
    bool destroying_ = false;
    QList<Component*> components_;
    QList<Component*> freeNotifies_;
};

} // namespace host

#pragma once
// The system's component, a non-owning typed component list, and unique component names.
#include "core/base/interfaces.h"
#include "host/component.h"

#include <QList>

namespace XCore {

class TXComponent : public host::Component {
    X_OBJECT(TXComponent, host::Component)
public:
    explicit TXComponent(host::Component* owner = nullptr) : host::Component(owner) {}
    // AssignFrom, and when it declines, the source's AssignTo.
    void Assign(host::Persistent* source) override;
    virtual bool AssignFrom(host::Persistent* /*source*/) { return true; }
    virtual bool AssignFromIntf(IInterface* /*source*/) { return false; }
};

// A list of components that does not own them; a component leaves the list when it is
// destroyed.
class TXCustomComponentList {
public:
    TXCustomComponentList();
    ~TXCustomComponentList();
    TXCustomComponentList(const TXCustomComponentList&) = delete;
    TXCustomComponentList& operator=(const TXCustomComponentList&) = delete;

    int Count() const { return int(items_.size()); }
    host::Component* GetItem(int index) const { return items_.at(index); }
    int Add(host::Component* component);
    int AddUnique(host::Component* component);
    int IndexOf(const host::Component* component) const { return int(items_.indexOf(component)); }
    void Remove(host::Component* component);
    void Clear();

private:
    class Watcher;
    Watcher* watcher_;
    QList<host::Component*> items_;
};

template <typename T> class TXComponentList : public TXCustomComponentList {
public:
    T* GetItem(int index) const { return static_cast<T*>(TXCustomComponentList::GetItem(index)); }
};

// BaseName, or BaseName followed by 1, 2, 3 ..., the first that the component's owner (or
// the component itself) accepts.
QString MakeUniqueComponentName(host::Component* component, const QString& baseName);

} // namespace XCore

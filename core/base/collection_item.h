#pragma once
// Collection items with the persistents' copy protocol, and the managed item that answers
// IXNameable with its display name.
#include "core/base/persistent.h"
#include "host/collection.h"

namespace XCore {

class TXCollectionItem : public host::CollectionItem {
    X_OBJECT(TXCollectionItem, host::CollectionItem)
public:
    void Assign(host::Persistent* source) override;
    virtual bool AssignFromIntf(IInterface* source);
    virtual void Reset() { Clear(); }
    virtual void Clear() { displayName_.clear(); }
    virtual bool IsEmpty() const { return true; }
    virtual void SetStored(bool value) { stored_ = value; }
    bool Stored() const { return stored_; }

    TXState State() const { return state_; }
    bool HasState(TXStateFlag flag) const { return state_ & flag; }
    QString GetDisplayName() const override { return displayName_; }
    void SetDisplayName(const QString& value) override;

protected:
    TXCollectionItem() = default;
    virtual void Initialize() {}
    virtual bool AssignFrom(host::Persistent* source);
    void RunConstruction() override;
    void ConstructionFailed() override { state_ = xsDestroying; }
    void AfterConstruction() override { state_ = 0; }
    void BeforeDestruction() override { state_ = xsDestroying; }
    void AddState(TXState flags) { state_ |= flags; }
    void RemoveState(TXState flags) { state_ &= TXState(~flags); }
    void AssignIntfGuarded(IInterface* source);

private:
    TXState state_ = xsConstructing;
    bool stored_ = false;
    QString displayName_;
};

class TXManagedCollectionItem : public TXCollectionItem, public virtual IXNameable {
    X_OBJECT(TXManagedCollectionItem, TXCollectionItem)
public:
    int32_t _AddRef() override { return refs_.AddRef(); }
    int32_t _Release() override;
    void Assign(host::Persistent* source) override { TXCollectionItem::Assign(source); }
    void AssignIntf(IInterface* source) override { AssignIntfGuarded(source); }
    QString GetName() const override { return GetDisplayName(); }
    void SetName(const QString& value) override { SetDisplayName(value); }
    void AssignContent(host::Persistent* source) override;
    void AssignContentIntf(IInterface* source) override;

protected:
    TXManagedCollectionItem() = default;
    void AfterConstruction() override;
    void BeforeDestruction() override;

private:
    RefCount refs_{0};
};

} // namespace XCore

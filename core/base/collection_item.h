/*
 * Declares items that hold their own display name and a stored flag, and a managed variant that
 * adds reference counting and interface access. The managed class forwards its copy calls to the
 * guarded steps of TXAssignState, so both kinds share one state and one set of copy rules.
 */
#pragma once
// Collection items with the persistents' copy protocol, and the managed item that answers
// IXNameable with its display name.
#include "core/base/persistent.h"
#include "host/collection.h"

namespace XCore {

class TXCollectionItem : public TXAssignState<host::CollectionItem> {
    X_OBJECT(TXCollectionItem, host::CollectionItem)
public:
    bool AssignFromIntf(IInterface* source) override;
    // Writes the field directly, without SetDisplayName, so the base class setter does not run.
    void Clear() override { displayName_.clear(); }
    virtual void SetStored(bool value) { stored_ = value; }
    bool Stored() const { return stored_; }

    QString GetDisplayName() const override { return displayName_; }
    void SetDisplayName(const QString& value) override;

protected:
    TXCollectionItem() = default;
    bool AssignFrom(host::Persistent* source) override;
    void RunConstruction() override;

private:
    // False only until RunConstruction, which turns it on through the virtual SetStored.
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
    // The interface name and the display name are one string, so a change through either shows in
    // both.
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

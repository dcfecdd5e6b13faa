#pragma once
// Language-aware bases: objects, collection items and collections that carry a language id
// (a 32-bit number whose low 16 bits are a platform language id; 9 is the default).
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/base/persistent.h"

namespace XCore {

constexpr int32_t kDefaultLgID = 9;

class IXLocalizable : public virtual IInterface {
public:
    virtual int32_t GetLgID() const = 0;
    virtual void SetLgID(int32_t value) = 0;
};

class TXLocalizedPersistent : public TXNamedPersistent, public virtual IXLocalizable {
    X_OBJECT(TXLocalizedPersistent, TXNamedPersistent)
public:
    int32_t GetLgID() const override { return lgID_; }
    void SetLgID(int32_t value) override { lgID_ = value; }

protected:
    explicit TXLocalizedPersistent(uint8_t mode = 0) : TXNamedPersistent(mode) {}

private:
    int32_t lgID_ = 0;
};

class TXLocalizedCollectionItem : public TXManagedCollectionItem, public virtual IXLocalizable {
    X_OBJECT(TXLocalizedCollectionItem, TXManagedCollectionItem)
public:
    int32_t GetLgID() const override { return lgID_; }
    void SetLgID(int32_t value) override { lgID_ = value; }
    void Clear() override;

protected:
    TXLocalizedCollectionItem() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    int32_t lgID_ = 0;
};

// A collection that owns a localized persistent holding the collection's own language id.
template <typename T> class TXLocalizedCollection : public TXCollection<T> {
public:
    explicit TXLocalizedCollection(host::Persistent* owner = nullptr)
        : TXCollection<T>(owner), localized_(host::Construct<TXLocalizedPersistent>()) {}
    ~TXLocalizedCollection() override { localized_->Free(); }

    TXLocalizedPersistent* Localized() const { return localized_; }
    int32_t GetLgID() const { return localized_->GetLgID(); }
    void SetLgID(int32_t value) { localized_->SetLgID(value); }

private:
    TXLocalizedPersistent* localized_;
};

using TXLocalizedItems = TXLocalizedCollection<TXLocalizedCollectionItem>;

} // namespace XCore

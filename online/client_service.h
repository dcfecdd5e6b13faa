#pragma once
// Who the program is when it talks to its server: an application key, a release key and
// a list of client ids.
#include "appframe/app/app_services.h"
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "host/property_info.h"

namespace XLoom {

class TXClientItem : public XCore::TXCollectionItem {
    X_OBJECT(TXClientItem, XCore::TXCollectionItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString Name() const { return GetDisplayName(); }
    void SetName(const QString& value) { SetDisplayName(value); }

protected:
    TXClientItem() = default;
    // A new client is named "xx".
    void AfterConstruction() override;
};

class TXClientCollection : public XCore::TXCollection<TXClientItem> {
    X_OBJECT(TXClientCollection, XCore::TXCustomCollection)
public:
    explicit TXClientCollection(host::Persistent* owner = nullptr)
        : XCore::TXCollection<TXClientItem>(owner) {}
};

// The names of the clients that are not empty, in order, joined by ";"; "xx" when none.
QString ClientIds(const TXClientCollection* clients);

class TXAppClientService : public TXAppVersionService {
    X_OBJECT(TXAppClientService, TXAppVersionService)
public:
    ~TXAppClientService() override;
    TXClientCollection* Clients() const { return clients_; }

protected:
    TXAppClientService() = default;
    void Initialized() override;

private:
    TXClientCollection* clients_ = nullptr;
};

} // namespace XLoom

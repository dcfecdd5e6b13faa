#include "online/client_service.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXClientItem)
X_DEFINE_CLASS(TXClientCollection)
X_DEFINE_CLASS(TXAppClientService)

void TXClientItem::AfterConstruction() {
    XCore::TXCollectionItem::AfterConstruction();
    SetDisplayName(QStringLiteral("xx"));
}

void TXClientItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXClientItem::Name, &TXClientItem::SetName);
}

QString ClientIds(const TXClientCollection* clients) {
    QStringList names;
    if (clients)
        for (int i = 0; i < clients->Count(); ++i)
            if (const QString name = clients->Items(i)->Name(); !name.isEmpty())
                names << name;
    return names.isEmpty() ? QStringLiteral("xx") : names.join(u';');
}

TXAppClientService::~TXAppClientService() {
    if (clients_)
        clients_->Free();
}

void TXAppClientService::Initialized() {
    clients_ = host::Construct<TXClientCollection>();
    TXAppVersionService::Initialized();
}

} // namespace XLoom

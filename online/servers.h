#pragma once
// The servers that the online services ask, and the built-in list. A server is a domain;
// its address is "https://www." followed by the domain, built only for a domain that is
// nothing but host characters and an optional port, so that no text from a reply can
// change where a request goes.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "host/property_info.h"

namespace XLoom {

// Labels of letters, digits and inner hyphens (at most 63 characters) separated by single
// dots, at most 253 characters, then optionally ":" and a port of 1 to 65535.
bool IsValidServerDomain(const QString& domain);

class TXServerItem : public XCore::TXCollectionItem {
    X_OBJECT(TXServerItem, XCore::TXCollectionItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    const QString& Domain() const { return domain_; }
    void SetDomain(const QString& value) { domain_ = value; }
    // "https://www." + Domain; empty for a domain that IsValidServerDomain refuses.
    QString Address() const;
    // Address followed directly by the script name; empty for a refused domain.
    QString ScriptAddress(const QString& scriptName) const;

protected:
    TXServerItem() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString domain_;
};

class TXServerCollection : public XCore::TXCollection<TXServerItem> {
    X_OBJECT(TXServerCollection, XCore::TXCustomCollection)
public:
    explicit TXServerCollection(host::Persistent* owner = nullptr)
        : XCore::TXCollection<TXServerItem>(owner) {}

    // Set when a fetched server list replaced the content, cleared when a job copies it.
    bool Changed() const { return changed_; }
    void SetChanged(bool value) { changed_ = value; }

    TXServerItem* AddServer(const QString& domain);
    // A server whose domain is Entry read with the radix-8 digit decoder.
    TXServerItem* AddCodedServer(const QByteArray& entry);

private:
    bool changed_ = false;
};

// The process-wide built-in list, made on first call: the domains of the environment value
// CORVELLO_SERVERS (separated by ";") when it is set, else the six built-in entries.
TXServerCollection* DefaultServers();
void ShutdownDefaultServers();

} // namespace XLoom

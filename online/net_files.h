#pragma once
// The data of one network job: the files to fetch and what a script job sends and
// receives. A job's data moves into its thread while it runs and back afterwards.
#include "core/base/collection.h"
#include "core/base/collection_item.h"
#include "core/base/object.h"
#include "host/owned.h"

#include <QStringList>

namespace XLoom {

class TXServerCollection;
class TXTocCollection;
class TXTocItemTagFiler;

class TXNetFileItem : public XCore::TXCollectionItem {
    X_OBJECT(TXNetFileItem, XCore::TXCollectionItem)
public:
    QString URL;
    QString FileName;   // empty: fetched into memory
    QStringList Params; // POST fields, "name=value" each
    bool IsPost = false;
    QByteArray Data;  // the content fetched into memory
    qint64 Size = -1; // -1: unknown
    bool Done = false;
    // The target never replaces a file: a name taken meanwhile gives the next free one
    // (FileName then says which).
    bool NoReplace = false;

protected:
    TXNetFileItem() = default;
    // All of the fields, the content included.
    bool AssignFrom(host::Persistent* source) override;
};

class TXNetFileCollection : public XCore::TXCollection<TXNetFileItem> {
    X_OBJECT(TXNetFileCollection, XCore::TXCustomCollection)
public:
    explicit TXNetFileCollection(host::Persistent* owner = nullptr)
        : XCore::TXCollection<TXNetFileItem>(owner) {}

    // The item with that URL (case-sensitive), file name and parameter text when there is
    // one; else a new item with them, posted when ParamsText is not empty.
    TXNetFileItem* AddFile(const QString& url, const QString& fileName, const QString& paramsText);
    // The first item whose URL is exactly Url; nullptr for an empty text.
    TXNetFileItem* FindByURL(const QString& url) const;
    // True when every item with a URL has a size other than -1.
    bool AllSizesKnown() const;
    // The first item's size; 0 without items.
    qint64 FirstItemSize() const;
};

enum TXDataFlags : uint8_t {
    dfIntoMemory = 0x01,
    dfScriptMode = 0x02,
};

enum TXTransferMode : uint8_t {
    tmAllSizesKnown = 1,
    tmOneUnknownOrScript = 2,
    tmSomeUnknown = 3,
};

class TXInternetDataFiler : public XCore::TXObject {
    X_OBJECT(TXInternetDataFiler, XCore::TXObject)
public:
    ~TXInternetDataFiler() override;

    // The caller's server list (not owned; may be nullptr) and the job's own.
    TXServerCollection* CallerServers = nullptr;
    TXServerCollection* Servers() const { return servers_.get(); }
    // The fields of the server-list request and of the script request.
    QStringList FirstFields, SecondFields;
    QString ScriptName;
    QString CurrentServer;
    TXNetFileCollection* Files() const { return files_.get(); }
    // The news list and its reader, owned once set.
    TXTocCollection* Toc() const { return toc_.get(); }
    void SetToc(TXTocCollection* toc);
    TXTocItemTagFiler* TagFiler() const { return tagFiler_.get(); }
    void SetTagFiler(TXTocItemTagFiler* filer);
    uint8_t TransferMode = 0;
    uint8_t DataFlags = 0;

protected:
    TXInternetDataFiler() = default;
    void Initialize() override;

private:
    host::Owned<TXServerCollection> servers_;
    host::Owned<TXNetFileCollection> files_;
    // The reader goes before the list it is bound to.
    host::Owned<TXTocCollection> toc_;
    host::Owned<TXTocItemTagFiler> tagFiler_;
};

} // namespace XLoom

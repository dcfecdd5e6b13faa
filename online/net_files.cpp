/*
 * Holds what one network job fetches, sends and receives. Each data object makes its own server
 * and file lists when it is initialized, while the news list and its reader stay nullptr until
 * they are set.
 */
#include "online/net_files.h"

#include "online/request_params.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

namespace XLoom {

X_DEFINE_CLASS(TXNetFileItem)
X_DEFINE_CLASS(TXNetFileCollection)
X_DEFINE_CLASS(TXInternetDataFiler)

bool TXNetFileItem::AssignFrom(host::Persistent* source) {
    // A source of another class copies no fields here; the base class alone decides the result.
    if (auto* other = dynamic_cast<TXNetFileItem*>(source)) {
        URL = other->URL;
        FileName = other->FileName;
        Params = other->Params;
        IsPost = other->IsPost;
        Data = other->Data;
        Size = other->Size;
        Done = other->Done;
        NoReplace = other->NoReplace;
    }
    return XCore::TXCollectionItem::AssignFrom(source);
}

TXNetFileItem* TXNetFileCollection::AddFile(const QString& url, const QString& fileName,
                                            const QString& paramsText) {
    // Parameters are compared as split lines, so asking twice for the same file gives one item.
    // The item found keeps its state, Done and Data included.
    const QStringList params = TextLines(paramsText);
    for (int i = 0; i < Count(); ++i) {
        TXNetFileItem* item = Items(i);
        if (item->URL == url && item->FileName == fileName && item->Params == params)
            return item;
    }
    TXNetFileItem* item = Add();
    item->URL = url;
    item->FileName = fileName;
    item->Params = params;
    item->IsPost = !paramsText.isEmpty();
    return item;
}

TXNetFileItem* TXNetFileCollection::FindByURL(const QString& url) const {
    if (url.isEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->URL == url)
            return Items(i);
    return nullptr;
}

bool TXNetFileCollection::AllSizesKnown() const {
    // An empty list gives True, as there is no unknown size in it.
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->URL.isEmpty() && Items(i)->Size == -1)
            return false;
    return true;
}

qint64 TXNetFileCollection::FirstItemSize() const {
    // An unknown size comes back as -1, so callers can tell it from the 0 of an empty list.
    return Count() > 0 ? Items(0)->Size : 0;
}

TXInternetDataFiler::~TXInternetDataFiler() = default;

void TXInternetDataFiler::Initialize() {
    XCore::TXObject::Initialize();
    servers_.reset(host::Construct<TXServerCollection>());
    files_.reset(host::Construct<TXNetFileCollection>());
}

void TXInternetDataFiler::SetToc(TXTocCollection* toc) {
    // The job takes ownership, and a list set earlier is freed, so pointers got from Toc() before
    // this call must not be used afterwards.
    toc_.reset(toc);
}

void TXInternetDataFiler::SetTagFiler(TXTocItemTagFiler* filer) {
    tagFiler_.reset(filer);
}

} // namespace XLoom

/*
 * Builds, copies and searches the table of named data that sits beside an object's text. The index
 * owns one collection, made in Initialize, and each entry owns a memory stream for its bytes. A
 * writer appends entries, which fixes their positions; a reader looks them up by name and marks
 * them with a target. A language set on the index is passed on to the collection, so it should be
 * changed through the index to keep the two equal.
 */
#include "core/filers/data_index.h"

#include "core/base/text_compare.h"

namespace XCore {

X_DEFINE_CLASS(TXFilerablePersistent)
X_DEFINE_CLASS(TXFilerableItem)
X_DEFINE_CLASS_PROPS(TXDataIndexItem)
X_DEFINE_CLASS(TXDataIndexCollection)
X_DEFINE_CLASS_PROPS(TXDataIndex)

TXDataIndexItem::~TXDataIndexItem() {
    if (data_)
        data_->Free();
}

// Target, Marked and the bytes are not listed, so they do not travel with the entry's properties.
void TXDataIndexItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXDataIndexItem::GetName, &TXDataIndexItem::SetName);
    list.Add("LgID", &TXDataIndexItem::LgID, &TXDataIndexItem::SetLgIDValue);
    list.Add("Idx", &TXDataIndexItem::GetIdx, &TXDataIndexItem::SetIdx);
    list.Add("XFilter", &TXDataIndexItem::GetXFilter, &TXDataIndexItem::SetXFilter);
}

void TXDataIndexItem::Initialize() {
    TXFilerableItem::Initialize();
    data_ = host::Construct<host::MemoryStream>();
}

bool TXDataIndexItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXDataIndexItem*>(source)) {
        SetIdx(other->GetIdx());
        SetXFilter(other->GetXFilter());
        data_->Clear();
        data_->CopyFrom(other->data_, 0);
    }
    return TXFilerableItem::AssignFrom(source);
}

TXDataIndexItem* TXDataIndexCollection::AddEntry(const QString& name, const QString& xFilter,
                                                 quint32 lgID) {
    TXDataIndexItem* item = Add();
    item->SetName(name);
    item->SetXFilter(xFilter);
    item->SetLgIDValue(lgID);
    // IndexBase must be set before entries are added, because a later change does not renumber
    // them. With IndexBase 3 the second entry (index 1) gets Idx 4.
    item->SetIdx(item->Index() + IndexBase);
    return item;
}

TXDataIndexItem* TXDataIndexCollection::FindEntry(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(Items(i)->GetName(), name))
            return Items(i);
    return nullptr;
}

TXDataIndexItem* TXDataIndexCollection::MarkEntry(const QString& name, host::Object* target) {
    TXDataIndexItem* item = FindEntry(name);
    if (item) {
        item->Target = target;
        item->Marked = true;
    }
    // An unknown name changes nothing, so a caller can treat missing data as optional.
    return item;
}

TXDataIndex::~TXDataIndex() {
    if (dataIndex_)
        dataIndex_->Free();
}

void TXDataIndex::DescribeProperties(host::PropertyList& list) {
    list.Add("LgID", &TXDataIndex::LgID, &TXDataIndex::SetLgIDValue);
    // Without a setter the index keeps the collection it made itself.
    list.Add("DataIndex", &TXDataIndex::DataIndex);
}

void TXDataIndex::Initialize() {
    TXFilerablePersistent::Initialize();
    dataIndex_ = host::Construct<TXDataIndexCollection>(this);
}

void TXDataIndex::SetLgIDValue(quint32 value) {
    SetLgID(int32_t(value));
}

void TXDataIndex::SetLgID(int32_t value) {
    TXFilerablePersistent::SetLgID(value);
    // The collection does not exist yet while the base Initialize runs.
    if (dataIndex_)
        dataIndex_->SetLgID(value);
}

void TXDataIndex::Clear() {
    TXFilerablePersistent::Clear();
    if (dataIndex_)
        dataIndex_->Clear();
    SetLgID(0);
}

bool TXDataIndex::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXDataIndex*>(source)) {
        SetLgID(other->GetLgID());
        SetIdx(other->GetIdx());
        SetXFilter(other->GetXFilter());
        dataIndex_->IndexBase = other->dataIndex_->IndexBase;
        dataIndex_->Assign(other->dataIndex_);
    }
    return TXFilerablePersistent::AssignFrom(source);
}

void RegisterFilerClasses() {
    host::RegisterClass(TXDataIndex::StaticClass());
}

void UnregisterFilerClasses() {
    host::UnregisterClass(TXDataIndex::StaticClass());
}

} // namespace XCore

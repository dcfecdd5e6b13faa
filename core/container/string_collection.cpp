/*
 * Stores one text per item under a language id and finds the best one for a requested language.
 * GetText and SetText both search with IndexOfLgID; only GetText can widen the search through
 * FindLgIndex.
 */
#include "core/container/string_collection.h"

#include "core/locale/kw_locale.h"

namespace XCore {

X_DEFINE_CLASS_PROPS(TXStringItem)
X_DEFINE_CLASS(TXStringCollection)

void TXStringItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXStringItem::GetName, &TXStringItem::SetName);
    list.Add("LgID", &TXStringItem::LgID, &TXStringItem::SetLgIDValue);
    list.Add("s", &TXStringItem::s, &TXStringItem::SetS).stored = [](const host::Object& o) {
        return static_cast<const TXStringItem&>(o).Stored();
    };
}

void TXStringItem::Clear() {
    TXLocalizedCollectionItem::Clear();
    text_.clear();
}

bool TXStringItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXStringItem*>(source))
        text_ = other->text_;
    return TXLocalizedCollectionItem::AssignFrom(source);
}

int TXStringCollection::IndexOfLgID(int32_t lgID) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetLgID() == lgID)
            return i;
    return -1;
}

int TXStringCollection::FindLgIndex(int32_t lgID, bool withDefault) const {
    int index = IndexOfLgID(lgID);
    if (index >= 0)
        return index;
    quint8 primary = 0, sub = 0;
    SplitLgID(quint32(lgID), primary, sub);
    index = IndexOfLgID(primary);
    if (index >= 0)
        return index;
    const int32_t own = GetLgID();
    // The exact search has already failed for lgID, so an equal own language is not searched
    // again. With items 0 and 9, an own language of 7 and a request for 12, this step misses and
    // the next one returns the item 0.
    if (lgID != own && (index = IndexOfLgID(own)) >= 0)
        return index;
    if ((index = IndexOfLgID(0)) >= 0)
        return index;
    if (withDefault && own != kDefaultLgID)
        return IndexOfLgID(kDefaultLgID);
    return -1;
}

void TXStringCollection::GetText(int32_t lgID, bool useFallback, QString& text) const {
    const int index = useFallback ? FindLgIndex(lgID, true) : IndexOfLgID(lgID);
    text = index >= 0 ? Items(index)->s() : QString();
}

void TXStringCollection::SetText(int32_t lgID, const QString& text) {
    const int index = IndexOfLgID(lgID);
    // An empty text is stored like any other and removes nothing: later lookups find that item and
    // do not fall back.
    TXStringItem* item = index >= 0 ? Items(index) : Add();
    item->SetLgID(lgID);
    item->SetS(text);
}

TXStringItem* TXStringCollection::AddNamed(const QString& name, const QString& text) {
    // Adds an item even when the name is already present, and sets no language id.
    TXStringItem* item = Add();
    item->SetDisplayName(name);
    item->SetS(text);
    return item;
}

} // namespace XCore

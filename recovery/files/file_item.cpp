/*
 * Keeps the status bits of a found file free of contradictions, copies items, and answers the
 * collection's questions about checked files and extents. The queries walk the items afresh on
 * every call and keep no totals, so code may change Checked directly on an item without telling
 * the collection. Extension tests go through HasExtension, which gives the checks on one item and
 * the bulk selection the same idea of equality.
 */
#include "recovery/files/file_item.h"

#include "core/base/text_compare.h"

namespace XQV {

X_DEFINE_CLASS(TXQVFileItem)
X_DEFINE_CLASS(TXQVFileCollection)

void TXQVFileStatusSet::Include(TXQVFileStatusValue v) {
    using V = TXQVFileStatusValue;
    // Gives the value that X rules out, or -1 when it rules out none, as for qvValidated.
    auto partner = [](V x) -> int {
        switch (x) {
        case V::qvThnValidated:
            return int(V::qvThnError);
        case V::qvThnError:
            return int(V::qvThnValidated);
        case V::qvEntry:
            return int(V::qvDeletedEntry);
        case V::qvDeletedEntry:
            return int(V::qvEntry);
        case V::qvScanValid:
            return int(V::qvScanError);
        case V::qvScanError:
            return int(V::qvScanValid);
        default:
            return -1;
        }
    };
    // The partner goes before the new bit is set, so a pair never stands in the set together. With
    // qvThnError set (bits 0x04), including qvThnValidated clears that bit and leaves 0x02.
    if (const int other = partner(v); other >= 0)
        Exclude(V(other));
    bits_ |= bit(v);
}

bool TXQVFileItem::HasExtension(const QString& ext) const {
    // The dot takes part in the comparison: "jpg" does not match ".jpg".
    return Extension == ext || XCore::SameTextAscii(Extension, ext);
}

bool TXQVFileItem::HasAnyExtension(const QStringList& exts) const {
    for (const QString& ext : exts)
        if (HasExtension(ext))
            return true;
    return false;
}

bool TXQVFileItem::AssignFrom(host::Persistent* source) {
    // A source of another class skips these fields but still reaches the inherited assignment,
    // whose result is what the caller gets.
    if (auto* other = dynamic_cast<TXQVFileItem*>(source)) {
        Checked = other->Checked;
        Name = other->Name;
        Extension = other->Extension;
        Created = other->Created;
        Modified = other->Modified;
        Accessed = other->Accessed;
        Status = other->Status;
        Data1 = other->Data1;
        Data2 = other->Data2;
        Width = other->Width;
        Height = other->Height;
        // copy() duplicates the pixels at once, so the two items do not share image data as a
        // plain QImage assignment would.
        Thumbnail = other->Thumbnail.copy();
    }
    return TXSplitItem::AssignFrom(source);
}

// The fallback to TXQVFileItem keeps the unchecked static_cast in Items and Add valid whatever
// class is passed in.
TXQVFileCollection::TXQVFileCollection(host::Persistent* owner, const host::MetaClass& itemClass)
    : XCore::TXSplitCollection(owner, itemClass.InheritsFrom(TXQVFileItem::StaticClass())
                                          ? itemClass
                                          : TXQVFileItem::StaticClass()) {}

bool TXQVFileCollection::AnyChecked() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked)
            return true;
    return false;
}

bool TXQVFileCollection::AnyCheckedOfTypes(const QStringList& exts) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked && Items(i)->HasAnyExtension(exts))
            return true;
    return false;
}

// Items of other types keep their state, so calls for different lists of extensions can be
// combined.
void TXQVFileCollection::SetCheckedOfTypes(const QStringList& exts, bool value) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked != value && Items(i)->HasAnyExtension(exts))
            Items(i)->Checked = value;
}

// Summed in 64 bits, since a few large videos already exceed 4 GB. Extents shared by two checked
// items count twice.
int64_t TXQVFileCollection::CheckedSize() const {
    int64_t size = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked)
            size += Items(i)->Size();
    return size;
}

int TXQVFileCollection::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->Checked ? 1 : 0;
    return count;
}

int TXQVFileCollection::IndexOfBlocks(const XCore::TXBlocks& blocks) const {
    for (int i = 0; i < Count(); ++i)
        if (XCore::CompareBlockLists(Items(i)->Blocks(), blocks) == 0)
            return i;
    return -1;
}

} // namespace XQV

#pragma once
// Found files: one item per file the scan found (its extents, name, dates, size in pixels
// and thumbnail), and the collection of them that the engine and the wizard share.
#include "core/volume/split_item.h"

#include <QImage>
#include <QStringList>

namespace XQV {

enum class TXQVFileStatusValue : uint8_t {
    qvValidated,
    qvThnValidated, // a thumbnail was made
    qvThnError,     // making the thumbnail failed
    qvEntry,        // from a listed directory entry
    qvDeletedEntry, // from a deleted directory entry or a lost folder
    qvScanValid,    // carved and checked by its scan format
    qvScanError,
};

// A set of status values in one byte; the pairs thumbnail valid/error, entry/deleted entry
// and scan valid/error exclude each other.
class TXQVFileStatusSet {
public:
    bool Contains(TXQVFileStatusValue v) const { return bits_ & bit(v); }
    void Include(TXQVFileStatusValue v);
    void Exclude(TXQVFileStatusValue v) { bits_ = uint8_t(bits_ & ~bit(v)); }
    uint8_t Bits() const { return bits_; }
    bool operator==(const TXQVFileStatusSet&) const = default;

private:
    static uint8_t bit(TXQVFileStatusValue v) { return uint8_t(1u << unsigned(v)); }
    uint8_t bits_ = 0;
};

class TXQVFileItem : public XCore::TXSplitItem {
    X_OBJECT(TXQVFileItem, XCore::TXSplitItem)
public:
    TXQVFileStatusSet Status;
    bool Checked = true;
    QString Name;      // with its extension; carved files get a generated name
    QString Extension; // with the dot, as found
    double Created = 0, Modified = 0, Accessed = 0; // days since 1899-12-30; 0 for carved files
    int32_t Data1 = -1, Data2 = -1;
    int32_t Width = 0, Height = 0; // pixels, 0 when unknown
    QImage Thumbnail;

    int64_t Size() const { return GetSize(); }
    // Extension equals Ext, exactly or with A-Z folded.
    bool HasExtension(const QString& ext) const;
    bool HasAnyExtension(const QStringList& exts) const;

protected:
    TXQVFileItem() = default;
    bool AssignFrom(host::Persistent* source) override;
};

class TXQVFileCollection : public XCore::TXSplitCollection {
    X_OBJECT(TXQVFileCollection, XCore::TXSplitCollection)
public:
    // Items of ItemClass when it descends from TXQVFileItem, of TXQVFileItem otherwise.
    explicit TXQVFileCollection(host::Persistent* owner = nullptr,
                                const host::MetaClass& itemClass = TXQVFileItem::StaticClass());

    TXQVFileItem* Items(int index) const {
        return static_cast<TXQVFileItem*>(inherited::Items(index));
    }
    TXQVFileItem* Add() { return static_cast<TXQVFileItem*>(inherited::Add()); }

    bool AnyChecked() const;
    bool AnyCheckedOfTypes(const QStringList& exts) const;
    void SetCheckedOfTypes(const QStringList& exts, bool value);
    // The bytes the checked items hold: the space a restore needs.
    int64_t CheckedSize() const;
    // The files a restore writes.
    int CheckedCount() const;
    // The first item whose extent list is identical to Blocks; -1 when none.
    int IndexOfBlocks(const XCore::TXBlocks& blocks) const;
};

} // namespace XQV

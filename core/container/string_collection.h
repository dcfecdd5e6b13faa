#pragma once
// Texts by language id, with the fixed fallback: the exact id, its primary language, the
// collection's own language, language 0, then English (9).
#include "core/locale/localized.h"
#include "host/property_info.h"

namespace XCore {

class TXStringItem : public TXLocalizedCollectionItem {
    X_OBJECT(TXStringItem, TXLocalizedCollectionItem)
public:
    static void DescribeProperties(host::PropertyList& list);

    QString s() const { return text_; }
    void SetS(const QString& value) { text_ = value; }
    quint32 LgID() const { return quint32(GetLgID()); }
    void SetLgIDValue(quint32 value) { SetLgID(int32_t(value)); }
    void Clear() override;

protected:
    TXStringItem() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString text_;
};

class TXStringCollection : public TXLocalizedCollection<TXStringItem> {
    X_OBJECT(TXStringCollection, TXLocalizedCollection<TXStringItem>)
public:
    explicit TXStringCollection(host::Persistent* owner = nullptr)
        : TXLocalizedCollection<TXStringItem>(owner) {}

    // The first item of that language id; -1 when none.
    int IndexOfLgID(int32_t lgID) const;
    // The fallback lookup; -1 when nothing fits.
    int FindLgIndex(int32_t lgID, bool withDefault) const;
    // The text found with the fallback (UseFallback) or for the exact id; empty when none.
    void GetText(int32_t lgID, bool useFallback, QString& text) const;
    // The item of that language id, or a new one, gets the text.
    void SetText(int32_t lgID, const QString& text);
    TXStringItem* AddNamed(const QString& name, const QString& text);
};

} // namespace XCore

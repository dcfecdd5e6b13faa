#pragma once
// Small persistents that filers carry: an object with a language id, a name, a second
// text, a stored flag and a data position, and the language object of the object lists.
#include "core/base/persistent.h"
#include "host/property_info.h"

namespace XCore {

class TXFilerableObject : public TXPersistent {
    X_OBJECT(TXFilerableObject, TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    quint32 LgID() const { return lgID_; }
    void SetLgID(quint32 value) { lgID_ = value; }
    const QString& Name() const { return name_; }
    void SetName(const QString& value) { name_ = value; }
    const QString& Text() const { return text_; }
    void SetText(const QString& value) { text_ = value; }
    bool Stored() const { return stored_; }
    virtual void SetStored(bool value) { stored_ = value; }
    int32_t Idx() const { return idx_; }
    void SetIdx(int32_t value) { idx_ = value; }
    uint8_t Flags() const { return flags_; }
    void SetFlags(uint8_t value) { flags_ = value; }

    // Also copies the second text, which AssignFrom leaves alone.
    void Assign(host::Persistent* source) override;
    bool IsEmpty() const override;
    // AssignFrom, and when it declines or raises, the source's AssignTo. False when that
    // raised too.
    virtual bool TryAssign(host::Persistent* source);

protected:
    TXFilerableObject() = default;
    // Copies the language id, the name, the stored flag and the position.
    bool AssignFrom(host::Persistent* source) override;

private:
    quint32 lgID_ = 0;
    QString name_;
    QString text_;
    bool stored_ = true;
    int32_t idx_ = -1;
    uint8_t flags_ = 0;
};

// A filerable object whose cleared language is the default language (9).
class TXLgObject : public TXFilerableObject {
    X_OBJECT(TXLgObject, TXFilerableObject)
public:
    void Clear() override;

protected:
    TXLgObject() = default;
};

} // namespace XCore

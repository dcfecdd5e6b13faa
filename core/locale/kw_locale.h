#pragma once
// The user's language: its platform language id, the primary (low byte) id, and the
// texts that the network requests send. One instance lives from start-up to shut-down.
#include "core/base/object.h"
#include "core/locale/localized.h"

namespace XCore {

class TXKWLocale : public TXInitializableObject {
    X_OBJECT(TXKWLocale, TXInitializableObject)
public:
    ~TXKWLocale() override;

    TXLocalizedItems* Items() const { return items_; }
    quint16 UserLgID() const { return userLgID_; }
    quint16 PrimaryLgID() const { return primaryLgID_; }
    // Four lower-case hexadecimal digits: "0409", "0009".
    QString GetUserLgIDHex() const;
    QString GetPrimaryLgIDHex() const;
    // "en-US": the language and country names of the id; empty for an unknown id.
    static QString GetISOName(quint32 lcid);
    QString GetUserISOName() const { return GetISOName(userLgID_); }

protected:
    TXKWLocale() = default;
    void Initialize() override;
    void Initialized() override;

private:
    TXLocalizedItems* items_ = nullptr;
    quint16 userLgID_ = 0;
    quint16 primaryLgID_ = 0;
};

// The low byte and the second byte of a language id.
void SplitLgID(quint32 lgID, quint8& low, quint8& high);

// The process-wide instance (nullptr outside start-up and shut-down).
TXKWLocale* KWLocale();
void StartupLocale();
void ShutdownLocale();

} // namespace XCore

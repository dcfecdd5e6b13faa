#pragma once
// One language in memory: its word table, its named binary items (the RTF documents of the
// help and licence texts) and an active flag. One global instance is the program's language;
// forms, frames and dialogs subscribe a routine that sets their texts, and every subscriber
// runs again whenever the global language is reloaded.
#include "appframe/language/language_words.h"
#include "core/base/lists.h"
#include "core/base/persistent.h"
#include "core/container/stream_object.h"
#include "core/locale/localized.h"
#include "host/component.h"

#include <memory>

namespace XLoom {

// The language every program has: English.
constexpr quint32 DefaultLgID = 9;
// Text id 1 holds the language id as decimal text.
constexpr quint32 kLgIdTextId = 1;

// A binary item: a named stream with a display text (the name it is asked for by).
class TXBI : public XCore::TXStreamItem {
    X_OBJECT(TXBI, XCore::TXStreamItem)
protected:
    TXBI() = default;
};

class TXBCollection : public XCore::TXLocalizedCollection<TXBI> {
    X_OBJECT(TXBCollection, XCore::TXLocalizedCollection<TXBI>)
public:
    explicit TXBCollection(host::Persistent* owner = nullptr)
        : XCore::TXLocalizedCollection<TXBI>(owner) {}
    // Adds an item with DisplayText whose stream object loads Stream (from its start) under
    // Name; nullptr (and no item) when the load fails.
    TXBI* AddFromStream(const QString& name, host::Stream* stream, const QString& displayText);
};

class TXLg : public XCore::TXPersistent {
    X_OBJECT(TXLg, XCore::TXPersistent)
public:
    ~TXLg() override;

    TXW& Words() const { return *words_; }
    TXBCollection* Binaries() const { return binaries_; }
    bool Active = false;

    bool GetText(quint32 id, QString& text) const { return words_->GetText(id, text); }
    QString Text(quint32 id) const { return words_->GetText(id); }
    // Text id 1 read as a decimal number; 0 when absent or not a number.
    quint32 GetLgID() const;
    // The bytes of the first binary item whose display text equals Name without regard to
    // case; empty when there is none. The bytes are the caller's own copy: writing to them
    // changes nothing here.
    QByteArray GetBinary(const QString& name) const;
    // Appends the word lines of Stream (from position 0 when Rewind), then, for the active
    // global language, notifies the subscribers.
    bool LoadWords(host::Stream* stream, bool rewind);
    TXBI* AddBinary(const QString& name, host::Stream* stream, const QString& displayText);
    // Empties words and binaries; no notification.
    void Clear() override;

protected:
    TXLg() = default;
    void Initialize() override;
    // From another language: its pairs, binaries and Active; the global language notifies.
    bool AssignFrom(host::Persistent* source) override;

private:
    std::unique_ptr<TXW> words_;
    TXBCollection* binaries_ = nullptr;
};

// The program's language (created on first use, from any thread, empty and active).
TXLg* GlobalLg();
// Frees the global language, once the look-ups running on other threads are done, and forgets
// every subscriber (the end of the program).
void ShutdownLanguage();

// Language-change subscribers: a routine, and optionally the component it belongs to. A
// subscriber whose component is destroyed is dropped.
void SubscribeLgChange(const XCore::TXAnyProcedure& procedure,
                       host::Component* component = nullptr);
void UnsubscribeLgChange(const XCore::TXAnyProcedure& procedure,
                         host::Component* component = nullptr);
int LgChangeSubscriberCount();
// Calls every subscriber present when the pass starts, in order, unless locked. One that is
// unsubscribed during the pass is not called; one that raises ends the pass quietly.
void NotifyLgChange();
void LockLgChange();
void UnlockLgChange(bool notify);
bool IsLgChangeLocked();

quint32 CurrentLgID();
// At least four lower-case hexadecimal digits ("0009", "0409").
QString CurrentLgIDHex();
// The text of Id in the global language; safe from any thread, also while the language is
// freed (empty text when there is none).
QString LgText(quint32 id);

} // namespace XLoom

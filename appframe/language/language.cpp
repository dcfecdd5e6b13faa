/*
 * Holds the words and binary items of a language and tells subscribed routines when the global one
 * changes. The free functions share one Registry object with the subscriber list, a lock flag, a
 * watcher component and the global language. Loading words into the active global language, or
 * assigning to it, leads to NotifyLgChange, which calls the subscribers in order. The mutex guards
 * the language pointer, not the subscriber list. ShutdownLanguage empties the shared state, but a
 * later GlobalLg call would create a new language.
 */
#include "appframe/language/language.h"

#include <atomic>
#include <mutex>

namespace XLoom {

X_DEFINE_CLASS(TXBI)
X_DEFINE_CLASS(TXBCollection)
X_DEFINE_CLASS(TXLg)

TXBI* TXBCollection::AddFromStream(const QString& name, host::Stream* stream,
                                   const QString& displayText) {
    // The load goes into the item's own stream object, so the item has to exist first; a failed
    // load or a null stream takes it out again.
    TXBI* item = Add();
    item->SetDisplayName(displayText);
    if (!stream || !item->Data()->LoadFromStream(name, stream)) {
        Delete(item->Index());
        return nullptr;
    }
    return item;
}

namespace {
bool isGlobal(const TXLg* lg);
} // namespace

TXLg::~TXLg() {
    if (binaries_)
        binaries_->Free();
}

void TXLg::Initialize() {
    TXPersistent::Initialize();
    // Both parts are made here and not in the constructor. The methods below use them unchecked,
    // so this must have run before them.
    words_ = std::make_unique<TXW>();
    binaries_ = host::Construct<TXBCollection>(this);
    Active = true;
}

quint32 TXLg::GetLgID() const {
    bool ok = false;
    // Spaces around the number do no harm: " 9 " gives 9, while "en" gives 0.
    const uint id = words_->GetText(kLgIdTextId).trimmed().toUInt(&ok);
    return ok ? quint32(id) : 0;
}

QByteArray TXLg::GetBinary(const QString& name) const {
    for (int i = 0; i < binaries_->Count(); ++i) {
        TXBI* item = binaries_->Items(i);
        if (item->GetDisplayName().compare(name, Qt::CaseInsensitive) == 0)
            return item->Data()->DataStream()->Data();
    }
    return {};
}

bool TXLg::LoadWords(host::Stream* stream, bool rewind) {
    if (rewind)
        stream->SetPosition(0);
    const bool ok = words_->LoadFromStream(stream);
    // Subscribers run after a failed load too; only the return value tells the caller about the
    // failure.
    if (Active && isGlobal(this))
        NotifyLgChange();
    return ok;
}

TXBI* TXLg::AddBinary(const QString& name, host::Stream* stream, const QString& displayText) {
    return binaries_->AddFromStream(name, stream, displayText);
}

void TXLg::Clear() {
    TXPersistent::Clear();
    words_->Clear();
    binaries_->Clear();
}

bool TXLg::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXLg*>(source)) {
        words_->AssignFrom(*other->words_);
        binaries_->Assign(other->binaries_);
        Active = other->Active;
        // Unlike in LoadWords, Active plays no part: the global language notifies even after
        // taking over a false one.
        if (isGlobal(this))
            NotifyLgChange();
    }
    return TXPersistent::AssignFrom(source);
}

namespace {

struct Subscriber {
    XCore::TXAnyProcedure procedure;
    host::Component* component = nullptr;
    bool operator==(const Subscriber& o) const {
        return procedure == o.procedure && component == o.component;
    }
};

// Told when a subscribed component is destroyed, so its subscriptions go with it.
class SubscriberWatcher : public host::Component {
    X_OBJECT(SubscriberWatcher, host::Component)
public:
    SubscriberWatcher() : host::Component(nullptr) {}

protected:
    void Notification(host::Component* component, host::Operation operation) override;
};
X_DEFINE_CLASS(SubscriberWatcher)

struct Registry {
    QList<Subscriber> subscribers;
    // Bumped whenever a subscriber leaves, so a pass can tell a removed one from one that
    // is still there.
    quint64 removals = 0;
    bool locked = false;
    SubscriberWatcher* watcher = nullptr;
    // The global language is looked up from work threads too: it is created under the lock,
    // and freed only once no look-up holds it (a look-up holds the lock while it reads).
    std::atomic<TXLg*> language{nullptr};
    std::mutex life;
};

Registry& registry() {
    static Registry r;
    return r;
}

void removeWhere(const std::function<bool(const Subscriber&)>& match) {
    Registry& r = registry();
    const qsizetype before = r.subscribers.size();
    r.subscribers.removeIf(match);
    // Counts only calls that really removed something, so a running pass is not sent searching the
    // list for nothing.
    if (r.subscribers.size() != before)
        ++r.removals;
}

void SubscriberWatcher::Notification(host::Component* component, host::Operation operation) {
    host::Component::Notification(component, operation);
    // A subscription made without a component holds nullptr and so is not matched here; it stays
    // until it is unsubscribed or the program ends.
    if (operation == host::Operation::Remove)
        removeWhere([component](const Subscriber& s) { return s.component == component; });
}

SubscriberWatcher* watcher() {
    Registry& r = registry();
    if (!r.watcher)
        r.watcher = host::Construct<SubscriberWatcher>();
    return r.watcher;
}

bool isGlobal(const TXLg* lg) {
    return lg == registry().language;
}

} // namespace

TXLg* GlobalLg() {
    Registry& r = registry();
    if (TXLg* lg = r.language.load(std::memory_order_acquire))
        return lg;
    // Two threads may both have found no language; the second look under the lock lets only the
    // first create one. The mutex is not recursive, so nothing run by the construction may call
    // GlobalLg or LgText.
    std::lock_guard lock(r.life);
    if (!r.language.load(std::memory_order_relaxed))
        r.language.store(host::Construct<TXLg>(), std::memory_order_release);
    return r.language.load(std::memory_order_relaxed);
}

void ShutdownLanguage() {
    Registry& r = registry();
    r.subscribers.clear();
    // With the list empty and the count changed, a pass that is still running skips the rest of
    // its subscribers.
    ++r.removals;
    if (r.watcher) {
        r.watcher->Free();
        r.watcher = nullptr;
    }
    TXLg* language = nullptr;
    {
        // Waits for a LgText that is reading; one that comes later finds nullptr. The language is
        // freed after the lock is released, so a look-up made during its destruction does not wait
        // for itself.
        std::lock_guard lock(r.life);
        language = r.language.exchange(nullptr);
    }
    if (language)
        language->Free();
}

void SubscribeLgChange(const XCore::TXAnyProcedure& procedure, host::Component* component) {
    Registry& r = registry();
    const Subscriber s{procedure, component};
    // The same pair is kept once, yet its routine runs on every unlocked call. While locked it is
    // only registered and gets its first call from a later notification.
    if (!r.subscribers.contains(s)) {
        r.subscribers.append(s);
        if (component)
            component->FreeNotification(watcher());
    }
    if (!r.locked)
        procedure();
}

void UnsubscribeLgChange(const XCore::TXAnyProcedure& procedure, host::Component* component) {
    const Subscriber s{procedure, component};
    removeWhere([&s](const Subscriber& o) { return o == s; });
}

int LgChangeSubscriberCount() {
    return int(registry().subscribers.size());
}

void NotifyLgChange() {
    Registry& r = registry();
    if (r.locked)
        return;
    // The copy keeps the loop valid when a routine changes the list. With A, B and C in the pass,
    // if A removes C and removals goes from 4 to 5, B is still found and called, and C is skipped.
    const QList<Subscriber> pass = r.subscribers;
    const quint64 removals = r.removals;
    try {
        for (const Subscriber& s : pass) {
            // Someone left since the last call: call only those still subscribed.
            if (r.removals != removals) {
                if (!r.subscribers.contains(s))
                    continue;
            }
            s.procedure();
        }
    } catch (...) {
        // A failing subscriber ends the pass; the language itself is in place.
    }
}

void LockLgChange() {
    registry().locked = true;
}

void UnlockLgChange(bool notify) {
    // The lock is a flag and not a count, so one unlock ends any number of locks. It must be
    // cleared before notifying, since a locked notification does nothing.
    registry().locked = false;
    if (notify)
        NotifyLgChange();
}

bool IsLgChangeLocked() {
    return registry().locked;
}

quint32 CurrentLgID() {
    return GlobalLg()->GetLgID();
}

QString CurrentLgIDHex() {
    return QStringLiteral("%1").arg(CurrentLgID(), 4, 16, QLatin1Char('0'));
}

QString LgText(quint32 id) {
    Registry& r = registry();
    // Held while the text is read, so that the language cannot be freed meanwhile.
    std::lock_guard lock(r.life);
    const TXLg* lg = r.language.load(std::memory_order_acquire);
    return lg ? lg->Text(id) : QString();
}

} // namespace XLoom

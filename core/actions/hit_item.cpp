/*
 * Turns a hit item into an action. Execute offers the item to its collection first, then
 * executeKind picks the action by kind, builds its target from the texts and hands it to the
 * launcher; the collection hears of the item only when neither applied. Trust is read from the
 * collection at the time of the run and decides whether path macros are expanded and how narrowly
 * addresses are filtered. The launcher is shared by the whole process behind a mutex.
 */
#include "core/actions/hit_item.h"

#include "core/files/kw_system.h"
#include "core/files/path_macros.h"
#include "host/shell.h"

#include <QProcess>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>

namespace XCore {

X_DEFINE_CLASS(TXHitCollection)
X_DEFINE_CLASS_PROPS(TXHitItem)

namespace {

constexpr int16_t kArrow = 0, kMove = 4, kPoint = 5, kSizeNESW = -6, kSizeNS = -7, kSizeNWSE = -8,
                  kSizeWE = -9;

// Indexed by hit type, in the same order as HitTypeNames: position 13 is xhtTopLeft there and
// kSizeNWSE here. A new kind needs an entry in both; one left out at the end here would silently
// become kArrow, which is 0.
constexpr int16_t kCursors[kHitTypeCount] = {
    kArrow,    kArrow,    kMove,   kPoint,  kSizeNWSE, kArrow,    kArrow,    kArrow,
    kPoint,    kPoint,    kSizeWE, kSizeWE, kSizeNS,   kSizeNWSE, kSizeNESW, kSizeNS,
    kSizeNESW, kSizeNWSE, kArrow,  kPoint,  kPoint,    kPoint,    kPoint,    kPoint,
    kPoint,    kPoint,    kPoint,  kPoint,  kPoint,    kPoint,    kPoint,
};

const QStringList& HitTypeNames() {
    static const QStringList names{"xhtNone",        "xhtClient",      "xhtCaption",  "xhtSysMenu",
                                   "xhtSize",        "xhtMenu",        "xhtHScroll",  "xhtVScroll",
                                   "xhtMin",         "xhtMax",         "xhtLeft",     "xhtRight",
                                   "xhtTop",         "xhtTopLeft",     "xhtTopRight", "xhtBottom",
                                   "xhtBottomLeft",  "xhtBottomRight", "xhtBorder",   "xhtObject",
                                   "xhtClose",       "xhtHelp",        "xhtRoll",     "xhtTray",
                                   "xhtExe",         "xhtMail",        "xhtWeb",      "xhtDownload",
                                   "xhtCgiDownload", "xhtKeyDownload", "xhtCustom"};
    return names;
}

std::mutex launcherMutex;
TXHitLauncher customLauncher;

// Copies the launcher under the lock and returns the copy, so the program start or open runs
// without the mutex held. Each empty member is filled separately: a launcher that sets only Open
// still starts programs detached.
TXHitLauncher CurrentLauncher() {
    TXHitLauncher launcher;
    {
        std::lock_guard guard(launcherMutex);
        launcher = customLauncher;
    }
    if (!launcher.RunProgram)
        launcher.RunProgram = [](const QString& program, const QStringList& args) {
            return QProcess::startDetached(program, args);
        };
    if (!launcher.Open)
        launcher.Open = [](const QString& target) {
            TXKWSystem* system = KWSystem();
            return system ? system->OpenDocument(target) : host::ShellOpen(target);
        };
    return launcher;
}

bool HasScheme(const QUrl& url, std::initializer_list<const char*> schemes) {
    for (const char* scheme : schemes)
        if (url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool HasControlCharacters(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// An http or https address with a host; empty for anything else.
QString WebAddress(const QString& text) {
    // Trimming comes before the control character check, so a line break at the end of the text is
    // forgiven while one in the middle rejects it.
    const QString t = text.trimmed();
    if (HasControlCharacters(t))
        return QString();
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || !HasScheme(url, {"http", "https"}) || url.host().isEmpty())
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

// "mailto:" and the address (the prefix added when missing); empty for anything that is not
// a mail address. Fields beyond the usual ones (an "attach" that some mail programs honour
// would send a local file) are dropped unless the item is trusted.
QString MailAddress(const QString& text, bool trusted) {
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        t.prepend(QStringLiteral("mailto:"));
    if (HasControlCharacters(t))
        return QString();
    QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || !HasScheme(url, {"mailto"}) || url.path().isEmpty())
        return QString();
    if (!trusted && url.hasQuery()) {
        QUrlQuery query(url), kept;
        // Keys and values stay percent-encoded from reading to writing, so an encoded "&" inside a
        // body cannot turn into a field separator. For example, "subject=Hi&attach=x" leaves
        // "subject=Hi".
        for (const auto& [key, value] : query.queryItems(QUrl::FullyEncoded))
            for (const char* name : {"subject", "body", "cc", "bcc"})
                if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    kept.addQueryItem(key, value);
        // A null string removes the query together with its "?", where an empty one would leave
        // the "?" behind.
        url.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

int16_t HitTypeCursor(TXHitType hit) {
    return hit < kHitTypeCount ? kCursors[hit] : kArrow;
}

void SetHitLauncher(const TXHitLauncher& launcher) {
    std::lock_guard guard(launcherMutex);
    customLauncher = launcher;
}

TXHitCollection::TXHitCollection(host::Persistent* owner, bool trusted)
    : TXCollection<TXHitItem>(owner), trusted_(trusted) {}

TXHitCollection::TXHitCollection(host::Persistent* owner, const host::MetaClass& itemClass,
                                 bool trusted)
    : TXCollection<TXHitItem>(owner, itemClass), trusted_(trusted) {}

void TXHitItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXHitItem::Name, &TXHitItem::SetName);
    // Hit stands before Cursor because SetHit overwrites the cursor; applied in this order, a
    // Cursor that differs from the kind's own survives.
    list.AddEnum("Hit", &TXHitItem::Hit, &TXHitItem::SetHit, HitTypeNames()).defaultValue =
        qint64(xhtNone);
    list.Add("Cursor", &TXHitItem::Cursor, &TXHitItem::SetCursor).defaultValue = 0;
    list.Add("Caption", &TXHitItem::Caption, &TXHitItem::SetCaption);
    list.Add("Command", &TXHitItem::Command, &TXHitItem::SetCommand);
    list.Add("Args", &TXHitItem::Args, &TXHitItem::SetArgs);
    list.Add("Hint", &TXHitItem::Hint, &TXHitItem::SetHint);
}

// A cursor set earlier is lost here, so a caller that wants its own must call SetCursor
// afterwards.
void TXHitItem::SetHit(TXHitType value) {
    hit_ = value;
    cursor_ = HitTypeCursor(value);
}

TXHitCollection* TXHitItem::HitCollection() const {
    // Null for an item without a collection or in one of another class; Trusted then answers
    // false.
    return dynamic_cast<TXHitCollection*>(GetCollection());
}

bool TXHitItem::Trusted() const {
    const TXHitCollection* collection = HitCollection();
    return collection && collection->Trusted();
}

bool TXHitItem::AssignFrom(host::Persistent* source) {
    // The fields are copied directly, not through SetHit, so a cursor that differs from the kind's
    // default is kept. Trust is not copied: it follows the collection the receiving item is in.
    if (auto* item = dynamic_cast<TXHitItem*>(source); item && !HasState(xsContentOnly)) {
        hit_ = item->hit_;
        cursor_ = item->cursor_;
        caption_ = item->caption_;
        command_ = item->command_;
        args_ = item->args_;
        hint_ = item->hint_;
    }
    return TXCollectionItem::AssignFrom(source);
}

// Nullopt means nothing was attempted, and Execute goes on to NotHandled. False means the launcher
// was called and failed, which Execute returns as it is.
std::optional<bool> TXHitItem::executeKind() {
    const bool trusted = Trusted();
    // Texts of untrusted items are taken as they are: path macros could name local files.
    auto expand = [trusted](const QString& text) {
        return trusted ? ExpandPathMacros(text) : text;
    };
    switch (hit_) {
    case xhtExe:
        if (command_.isEmpty() || !trusted)
            return std::nullopt;
        // Command is passed whole, so a path with spaces remains one program. Args are expanded
        // before they are split, so a macro whose value contains spaces needs double quotes around
        // it to stay one argument.
        return CurrentLauncher().RunProgram(expand(command_),
                                            QProcess::splitCommand(expand(args_)));
    case xhtMail: {
        const QString target = args_.isEmpty() ? QString() : MailAddress(expand(args_), trusted);
        if (target.isEmpty())
            return std::nullopt;
        return CurrentLauncher().Open(target);
    }
    case xhtWeb: {
        if (args_.isEmpty())
            return std::nullopt;
        // A trusted target skips WebAddress and may therefore be something other than a web
        // address, such as a document.
        const QString target = trusted ? expand(args_) : WebAddress(args_);
        if (target.isEmpty())
            return std::nullopt;
        return CurrentLauncher().Open(target);
    }
    default:
        return std::nullopt;
    }
}

bool TXHitItem::Execute() {
    TXHitCollection* collection = HitCollection();
    if (collection && collection->TryExecute(this))
        return true;
    if (const std::optional<bool> handled = executeKind())
        return *handled;
    if (collection)
        collection->NotHandled(this);
    return false;
}

// The handler also runs after a launch that failed, and after NotHandled has already been told
// about the item.
bool TXHitItem::ExecuteOr(const Handler& handler, void* data) {
    const bool handled = Execute();
    if (!handled && handler)
        handler(data, this);
    return handled;
}

} // namespace XCore

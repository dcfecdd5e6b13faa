/*
 * Keeps the installer's texts in a sorted table, decodes them at lookup and tells listeners when
 * they change. TXW holds the raw lines and finds them by binary search, which relies on inserting
 * and searching with the same comparison, CompareFolded. TXLg adds decoding, binary items and
 * notification, and GlobalLg is the shared instance that LgText and the subscriptions use.
 */
#include "setup/classes/language_texts.h"

#include "core/text/radix_codec.h"
#include "host/ascii_case.h"

#include <algorithm>

namespace XInstall {

namespace {

constexpr int kLgBase = 36;

// A-Z folded order.
int CompareFolded(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = host::UpperAscii(a[i].unicode()), y = host::UpperAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one string begins the other, the shorter sorts first, so "ab" comes before "ABc".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Cuts at the first "=", so "a=b=c" has the name "a"; a line without "=" is all name.
QString NameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

} // namespace

QString DecodeLgValue(const QByteArray& stored) {
    QString text = QString::fromUtf8(XCore::DecodeRadixA(stored, kLgBase));
    text.replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"));
    return text;
}

// Line breaks are encoded as they stand, not turned into "#13#10".
QByteArray EncodeLgValue(const QString& text) {
    return XCore::EncodeRadixA(text.toUtf8(), kLgBase);
}

void TXW::Clear() {
    lines_.clear();
}

// Lines of one name with different values all stay. After "a=2" and "a=1", FindValue gives "1"
// whatever the order of adding, so a new language does not replace an old one unless the table is
// cleared first.
void TXW::AddLine(const QString& line) {
    if (line.isEmpty())
        return;
    const auto at = std::lower_bound(
        lines_.begin(), lines_.end(), line,
        [](const QString& a, const QString& b) { return CompareFolded(a, b) < 0; });
    if (at != lines_.end() && CompareFolded(*at, line) == 0)
        return;
    lines_.insert(at, line);
}

void TXW::AddText(const QByteArray& text) {
    QString all = QString::fromUtf8(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(u'\r', u'\n');
    for (const QString& line : all.split(u'\n'))
        AddLine(line);
}

bool TXW::FindValue(const QString& name, QString& value) const {
    // Lines of one name sort together, and "=" sorts before any letter of a longer name.
    const QString key = name + u'=';
    // "name=" sorts before any "name=value", so the search lands on the first line of that name; a
    // bare "name" sorts before the key and is passed over.
    auto at =
        std::lower_bound(lines_.begin(), lines_.end(), key, [](const QString& a, const QString& b) {
            return CompareFolded(a, b) < 0;
        });
    for (; at != lines_.end(); ++at) {
        if (!host::SameAsciiFolded(NameOf(*at), name))
            break;
        if (at->size() > name.size() && (*at)[name.size()] == u'=') {
            value = at->mid(name.size() + 1);
            return true;
        }
    }
    return false;
}

TXLg::TXLg() : binaries_(host::Construct<XCore::TXCollection<XCore::TXStreamItem>>()) {}

TXLg::~TXLg() {
    binaries_->Free();
}

QString TXLg::Text(const QString& name) const {
    QString value;
    if (!words_.FindValue(name, value))
        return {};
    return DecodeLgValue(value.toLatin1());
}

int32_t TXLg::LgID() const {
    QString value;
    if (!words_.FindValue(QStringLiteral("LangID"), value))
        return -1;
    bool ok = false;
    // A plain number is tried first; a value that is not one is decoded and tried again.
    int32_t id = value.trimmed().toInt(&ok);
    if (!ok)
        id = DecodeLgValue(value.toLatin1()).trimmed().toInt(&ok);
    return ok ? id : -1;
}

// Adds to the lines already there; call Clear first to replace a language.
void TXLg::LoadText(const QByteArray& text) {
    words_.AddText(text);
    Notify();
}

void TXLg::Clear() {
    words_.Clear();
    binaries_->Clear();
    Notify();
}

void TXLg::AddListener(const void* owner, Listener listener) {
    // The id is unique to the entry, since one owner may add several listeners.
    listeners_.push_back({owner, nextId_++, std::move(listener)});
}

void TXLg::RemoveListeners(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.Owner == owner; });
}

void TXLg::ResumeNotify() {
    // After two pauses the first call goes from 2 to 1 silently and the second from 1 to 0 and
    // notifies, even if nothing changed. A call without a pause does nothing.
    if (paused_ > 0 && --paused_ == 0)
        Notify();
}

void TXLg::Notify() {
    if (paused_ > 0)
        return;
    // Over a copy: a listener may add or remove listeners; one removed meanwhile is skipped.
    const std::vector<Entry> pass = listeners_;
    for (const Entry& entry : pass) {
        // Matched by id, not owner, so an entry that its owner removed and added again during the
        // pass counts as removed.
        const bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&](const Entry& e) { return e.Id == entry.Id; });
        if (!still)
            continue;
        try {
            entry.Call();
        } catch (...) {
            // One failing listener does not keep the others from the new texts.
        }
    }
}

TXLg& GlobalLg() {
    // Never freed, so a subscription destroyed during program exit can still remove itself.
    static TXLg* lg = new TXLg;
    return *lg;
}

QString LgText(const QString& name) {
    return GlobalLg().Text(name);
}

} // namespace XInstall

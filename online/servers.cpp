/*
 * Checks and stores server domains, turns them into https addresses and keeps one process-wide
 * default list. An item takes any text as its domain; the check runs when Address is asked for,
 * and ScriptAddress builds on that result, so a refused domain gives an empty string from both.
 * DefaultServers fills the list under a mutex on first use, from the environment or the coded
 * table, and ShutdownDefaultServers frees it under the same mutex.
 */
#include "online/servers.h"

#include "core/text/radix_codec.h"

#include <QRegularExpression>
#include <mutex>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXServerItem)
X_DEFINE_CLASS(TXServerCollection)

namespace {

// The built-in servers in the program's digit code (radix 8); reserved example domains.
const char* const kCodedServers[] = {
    "0HYO0HE00HYH0HOO0HJ00HOY0HYO00OJ0HY50HOE0HOO",             // example.com
    "0HYO0HE00HYH0HOO0HJ00HOY0HYO00OJ0HOJ0HYO0HJY",             // example.net
    "0HYO0HE00HYH0HOO0HJ00HOY0HYO00OJ0HOE0HJD0HYE",             // example.org
    "0HOJ0HYO0HJE0HJ500OJ0HYO0HE00HYH0HOO0HJ00HOY0HYO",         // news.example
    "0HYJ0HOH0HOY0HYO0HJ500OJ0HYO0HE00HYH0HOO0HJ00HOY0HYO",     // files.example
    "0HOO0HOH0HJD0HJD0HOE0HJD00OJ0HYO0HE00HYH0HOO0HJ00HOY0HYO", // mirror.example
};

std::mutex defaultMutex;
TXServerCollection* defaultServers = nullptr;

} // namespace

bool IsValidServerDomain(const QString& domain) {
    // Two end characters plus up to 61 inner ones make the 63-character label limit. A label must
    // start and end with a letter or digit, so "a-b" matches while "-a" and "a..b" do not.
    static const QRegularExpression form(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch match = form.match(domain);
    if (!match.hasMatch())
        return false;
    const QString port = match.captured(1);
    // The extra 1 is the colon: "example.com:8080" has 16 characters, less 4 and 1 leaves a host
    // of 11.
    const qsizetype hostLength = port.isEmpty() ? domain.size() : domain.size() - port.size() - 1;
    if (hostLength > 253)
        return false;
    if (!port.isEmpty()) {
        // At most five digits reach this point, so the value fits an int; "0" and "99999" match
        // the pattern and are refused here.
        const int number = port.toInt();
        if (number < 1 || number > 65535)
            return false;
    }
    return true;
}

void TXServerItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Domain", &TXServerItem::Domain, &TXServerItem::SetDomain);
}

QString TXServerItem::Address() const {
    if (!IsValidServerDomain(domain_))
        return QString();
    return QStringLiteral("https://www.") + domain_;
}

QString TXServerItem::ScriptAddress(const QString& scriptName) const {
    const QString base = Address();
    // No slash is inserted, so the script name must bring its own. Without the empty test a
    // refused domain would yield the bare script name.
    return base.isEmpty() ? base : base + scriptName;
}

bool TXServerItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXServerItem*>(source))
        domain_ = other->domain_;
    return XCore::TXCollectionItem::AssignFrom(source);
}

TXServerItem* TXServerCollection::AddServer(const QString& domain) {
    TXServerItem* item = Add();
    item->SetDomain(domain);
    return item;
}

TXServerItem* TXServerCollection::AddCodedServer(const QByteArray& entry) {
    return AddServer(QString::fromUtf8(XCore::DecodeOctalA(entry)));
}

TXServerCollection* DefaultServers() {
    std::lock_guard lock(defaultMutex);
    if (defaultServers)
        return defaultServers;
    defaultServers = host::Construct<TXServerCollection>();
    const QString chosen = qEnvironmentVariable("CORVELLO_SERVERS");
    if (!chosen.isEmpty()) {
        // "a.example; b.example;" gives two servers: the empty last part is skipped and the blank
        // before the second is trimmed. Domains are not checked here; a malformed one stays in the
        // list with an empty Address.
        for (const QString& domain : chosen.split(u';', Qt::SkipEmptyParts))
            defaultServers->AddServer(domain.trimmed());
    } else {
        for (const char* entry : kCodedServers)
            defaultServers->AddCodedServer(entry);
    }
    return defaultServers;
}

// Pointers handed out by DefaultServers are invalid after this. A later DefaultServers call builds
// a new list and reads the environment again.
void ShutdownDefaultServers() {
    std::lock_guard lock(defaultMutex);
    if (defaultServers)
        defaultServers->Free();
    defaultServers = nullptr;
}

} // namespace XLoom

/*
 * Keeps one set of proxy settings and hands it to HTTP clients and libcurl handles. ProxyData
 * packs the user name and password into one text, so that copying by published properties carries
 * them along. A single shared object is made on demand by GlobalProxySettings and freed by
 * ShutdownProxySettings.
 */
#include "online/proxy_settings.h"

#include "core/text/radix_codec.h"

#include <mutex>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXProxySettings)

namespace {

constexpr int kProxyDataRadix = 36;

// Guards the shared pointer while it is made or freed, not the fields of the object behind it.
std::mutex globalMutex;
TXProxySettings* globalSettings = nullptr;

} // namespace

void TXProxySettings::DescribeProperties(host::PropertyList& list) {
    list.Add("ProxyEnabled", &TXProxySettings::ProxyEnabled, &TXProxySettings::SetProxyEnabled)
        .defaultValue = false;
    list.Add("ProxyPort", &TXProxySettings::ProxyPort, &TXProxySettings::SetProxyPort)
        .defaultValue = 0;
    list.Add("ProxyServer", &TXProxySettings::ProxyServer, &TXProxySettings::SetProxyServer);
    // Copied between objects, never written where settings are kept.
    list.Add("ProxyData", &TXProxySettings::ProxyData, &TXProxySettings::SetProxyData).stored =
        [](const host::Object&) { return false; };
}

QString TXProxySettings::ProxyData() const {
    const QByteArray joined = user_.toUtf8() + '|' + password_.toUtf8();
    return QString::fromLatin1(
        XCore::InterleaveEndsA(XCore::EncodeRadixA(joined, kProxyDataRadix)));
}

void TXProxySettings::SetProxyData(const QString& value) {
    // Undoes the steps of ProxyData in reverse order: first the digit order, then the digits.
    // Splitting at the first bar lets the password hold bars itself: "ann|p|w" gives the user
    // "ann" and the password "p|w".
    const QByteArray joined =
        XCore::DecodeRadixA(XCore::DeinterleaveEndsA(value.toLatin1()), kProxyDataRadix);
    const qsizetype bar = joined.indexOf('|');
    if (bar < 0) {
        user_.clear();
        password_ = QString::fromUtf8(joined);
    } else {
        user_ = QString::fromUtf8(joined.left(bar));
        password_ = QString::fromUtf8(joined.mid(bar + 1));
    }
}

void TXProxySettings::ApplyTo(host::HttpProxy& client) const {
    if (enabled_) {
        client.Server = server_;
        client.Port = port_;
        client.Username = user_;
        client.Password = password_;
    } else {
        // A disabled proxy overwrites the client with defaults, so values from an earlier call do
        // not linger.
        client = host::HttpProxy();
    }
}

bool TXProxySettings::ApplyTo(CURL* handle) const {
    host::HttpProxy proxy;
    // Goes through a plain HttpProxy so that both overloads follow the same rule for a disabled
    // proxy.
    ApplyTo(proxy);
    return host::ApplyProxyToCurl(handle, proxy);
}

void TXProxySettings::Reset() {
    enabled_ = false;
    port_ = 0;
    server_.clear();
    user_.clear();
    password_.clear();
}

bool TXProxySettings::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXProxySettings*>(source);
    // A null source or one of another class changes nothing and gives False.
    if (!other)
        return false;
    enabled_ = other->enabled_;
    port_ = other->port_;
    server_ = other->server_;
    user_ = other->user_;
    password_ = other->password_;
    return true;
}

TXProxySettings* GlobalProxySettings() {
    std::lock_guard lock(globalMutex);
    if (!globalSettings)
        globalSettings = host::Construct<TXProxySettings>();
    return globalSettings;
}

void ShutdownProxySettings() {
    std::lock_guard lock(globalMutex);
    if (globalSettings)
        globalSettings->Free();
    // Clearing the pointer lets a later GlobalProxySettings make a new object; pointers handed out
    // earlier are no longer valid.
    globalSettings = nullptr;
}

} // namespace XLoom

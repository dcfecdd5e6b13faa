#pragma once
// The proxy settings that every network job copies. The user name and password travel
// together as ProxyData, a reversible digit text; it is published for copying between
// objects only and is never stored with the settings, so the password stays in memory.
#include "core/base/persistent.h"
#include "host/http_proxy.h"
#include "host/property_info.h"

namespace XLoom {

class TXProxySettings : public XCore::TXPersistent {
    X_OBJECT(TXProxySettings, XCore::TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    bool ProxyEnabled() const { return enabled_; }
    void SetProxyEnabled(bool value) { enabled_ = value; }
    int32_t ProxyPort() const { return port_; }
    void SetProxyPort(int32_t value) { port_ = value; }
    const QString& ProxyServer() const { return server_; }
    void SetProxyServer(const QString& value) { server_ = value; }
    const QString& UserName() const { return user_; }
    void SetUserName(const QString& value) { user_ = value; }
    const QString& Password() const { return password_; }
    void SetPassword(const QString& value) { password_ = value; }

    // The user name and password as UTF-8 joined by "|", each byte as base-36 digits, the
    // digits reordered first, last, second, second to last, ...
    QString ProxyData() const;
    // The inverse; split at the first "|" (without one the whole text is the password).
    void SetProxyData(const QString& value);

    // Enabled: the client gets the server, port, user name and password; otherwise the
    // four are cleared (empty server, port 0).
    void ApplyTo(host::HttpProxy& client) const;
    // The same for a libcurl handle; False when libcurl refuses an option.
    bool ApplyTo(CURL* handle) const;
    // False, 0 and empty texts.
    void Reset() override;

protected:
    TXProxySettings() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    bool enabled_ = false;
    int32_t port_ = 0;
    QString server_, user_, password_;
};

// The process-wide settings, made on first use.
TXProxySettings* GlobalProxySettings();
void ShutdownProxySettings();

} // namespace XLoom

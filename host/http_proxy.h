#pragma once
// The proxy fields of an HTTP client and how they reach a libcurl handle.
#include <QString>

typedef void CURL;

namespace host {

struct HttpProxy {
    QString Server; // empty: no proxy
    int Port = 0;
    QString Username;
    QString Password;
};

// Sets the handle's proxy from Proxy. An empty server sets an empty proxy, which also keeps
// libcurl from taking one from the environment; the user name and password are handed over
// only with a server. False when libcurl refuses an option.
bool ApplyProxyToCurl(CURL* handle, const HttpProxy& proxy);

} // namespace host

/*
 * Writes all four proxy options on each call, so that values from an earlier proxy do not linger
 * on the handle.
 */
#include "host/http_proxy.h"

#include <curl/curl.h>

namespace host {

bool ApplyProxyToCurl(CURL* handle, const HttpProxy& proxy) {
    if (!handle)
        return false;
    const bool enabled = !proxy.Server.isEmpty();
    const QByteArray server = proxy.Server.toUtf8();
    const QByteArray user = enabled ? proxy.Username.toUtf8() : QByteArray();
    const QByteArray password = enabled ? proxy.Password.toUtf8() : QByteArray();
    // libcurl copies string options, so the buffers may go when this returns.
    bool ok = curl_easy_setopt(handle, CURLOPT_PROXY, server.constData()) == CURLE_OK;
    // The call stands before "&& ok" so that it runs even after a failure; swapped, one refused
    // option would skip the rest.
    ok = curl_easy_setopt(handle, CURLOPT_PROXYPORT, long(enabled ? proxy.Port : 0)) == CURLE_OK &&
         ok;
    ok = curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, user.constData()) == CURLE_OK && ok;
    ok = curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password.constData()) == CURLE_OK && ok;
    return ok;
}

} // namespace host

#pragma once
// The HTTP client of the network jobs: one libcurl easy handle, used by one thread at a
// time, that sends HEAD, GET and form POST requests and hands the reply's body to a sink as
// it arrives. Only http and https are spoken, certificates are checked, and a reply with a
// status of 400 or more is a failure whose body never reaches the sink.
#include "host/http_proxy.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace host {

// Process-wide settings for tests that talk to a loopback server: extra name resolutions
// ("host:port:address", as curl's --resolve takes them) and a certificate file trusted in
// place of the system's. Empty in the program.
struct HttpTestRoutes {
    QStringList Resolve;
    QString CaFile;
};
void SetHttpTestRoutes(const HttpTestRoutes& routes);
HttpTestRoutes GetHttpTestRoutes();

enum class HttpMethod { Head, Get, Post };

struct HttpResult {
    int CurlCode = 0;          // CURLcode of the transfer
    long Status = 0;           // the last reply's HTTP status, 0 without one
    qint64 ContentLength = -1; // the reply's declared length, -1 when unknown
    int OsErrno = 0;           // the socket's error, when the system gave one
    bool Stopped = false;      // a callback or the sink ended the transfer
    QString Error;             // what went wrong, empty on success

    // Transferred with a status below 300 (a refused redirect and every error status fail).
    bool Ok() const { return CurlCode == 0 && Status > 0 && Status < 300; }
    // The connection itself failed: no name, no connection, a broken or timed-out socket.
    bool SocketError() const;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The connection and the reply must move within this time (connect, then at least one
    // byte per interval).
    int ReadTimeoutMs = 30000;
    // Off: a redirect is refused and the request fails. On: up to ten redirects are
    // followed, to http or https only, and from an https address to https only.
    bool HandleRedirects = false;
    QString UserAgent;
    QString Referer;

    // Work events of the reply's body: Begin with the declared length (0 when unknown) once
    // the body starts, Work with the bytes received so far, End once it is complete. A
    // false answer from Begin or Work ends the transfer.
    std::function<bool(qint64 count)> OnWorkBegin;
    std::function<bool(qint64 count)> OnWork;
    std::function<void()> OnWorkEnd;
    // Polled while the request runs (also while connecting); True ends it.
    std::function<bool()> ShouldStop;

    // The body goes to Sink; a false answer ends the transfer. Post sends FormBody, an
    // URL-encoded form.
    using Sink = std::function<bool(const char* bytes, qint64 size)>;
    HttpResult Request(HttpMethod method, const QString& url, const Sink& sink = {},
                       const QByteArray& formBody = {});

    // The handle, for settings that stay with it (the proxy).
    CURL* Handle() const { return handle_; }

private:
    struct Transfer;
    static size_t writeBody(char* data, size_t size, size_t count, void* user);
    static int progress(void* user, long long dlTotal, long long dlNow, long long ulTotal,
                        long long ulNow);

    CURL* handle_ = nullptr;
};

} // namespace host

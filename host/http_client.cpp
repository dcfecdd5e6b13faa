/*
 * Runs one HTTP request at a time on a reused libcurl handle. Request sets the handle up, then
 * blocks in curl_easy_perform, during which libcurl calls writeBody and progress on the same
 * thread. Both reach the request's state through a Transfer on Request's stack, where a stop asked
 * for by the sink or an event is recorded. Afterwards Request reads status, length and socket
 * error from the handle and turns them into an HttpResult. The test routes are the process-wide
 * state here, guarded by a mutex.
 */
#include "host/http_client.h"

#include <curl/curl.h>
#include <mutex>

namespace host {

namespace {

// Guards testRoutes. Request takes one copy at its start, so a later change affects only requests
// that begin after it.
std::mutex routesMutex;
HttpTestRoutes testRoutes;

// curl_global_init must run before the first easy handle is made; call_once keeps this so when
// several threads create their first client together.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The strings of a request's list options live as long as the request.
struct SList {
    curl_slist* list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void Append(const QString& text) {
        // curl_slist_append copies the text, so the temporary may go. On failure it returns null
        // and leaves the old list intact, which therefore stays owned here and is freed later.
        if (curl_slist* grown = curl_slist_append(list, text.toUtf8().constData()))
            list = grown;
    }
};

} // namespace

void SetHttpTestRoutes(const HttpTestRoutes& routes) {
    std::lock_guard lock(routesMutex);
    testRoutes = routes;
}

HttpTestRoutes GetHttpTestRoutes() {
    std::lock_guard lock(routesMutex);
    return testRoutes;
}

// Deliberate ends are not counted: a refused body gives CURLE_WRITE_ERROR and a stop from progress
// gives CURLE_ABORTED_BY_CALLBACK, and both answer false here.
bool HttpResult::SocketError() const {
    switch (CurlCode) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

// State of one request, passed to the libcurl callbacks as their user pointer. It must outlive
// curl_easy_perform.
struct HttpClient::Transfer {
    HttpClient* client;
    const Sink* sink;
    bool headOnly;
    bool begun = false;
    bool stopped = false;
    qint64 received = 0;

    // Once true, the answer stays true and ShouldStop is not asked again.
    bool stop() {
        if (!stopped && client->ShouldStop && client->ShouldStop())
            stopped = true;
        return stopped;
    }
};

HttpClient::HttpClient() {
    GlobalInit();
    handle_ = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (handle_)
        curl_easy_cleanup(handle_);
}

// Returning a number other than the bytes offered makes libcurl end the transfer with
// CURLE_WRITE_ERROR. A refusal because of the status leaves stopped false, so that Request can
// tell it from a stop by the caller.
size_t HttpClient::writeBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->stop())
        return 0;
    long status = 0;
    curl_easy_getinfo(t->client->handle_, CURLINFO_RESPONSE_CODE, &status);
    // An error page is never data; the body of a redirect being followed is not either.
    if (status >= 400 || (status >= 300 && !t->client->HandleRedirects))
        return 0;
    // Claims the bytes as consumed without passing them on, so that libcurl goes on to the
    // redirect's target.
    if (status >= 300)
        return bytes;
    // Begin waits for the first bytes of the final reply, so a followed redirect's own body
    // neither triggers it nor supplies its length.
    if (!t->begun) {
        t->begun = true;
        curl_off_t length = -1;
        curl_easy_getinfo(t->client->handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (t->client->OnWorkBegin && !t->client->OnWorkBegin(length > 0 ? qint64(length) : 0)) {
            t->stopped = true;
            return 0;
        }
    }
    // The sink comes before the count, so OnWork reports only bytes the sink accepted: blocks of
    // 16384 and 1000 bytes report 16384, then 17384.
    if (t->sink && *t->sink && !(*t->sink)(data, qint64(bytes))) {
        t->stopped = true;
        return 0;
    }
    t->received += qint64(bytes);
    if (t->client->OnWork && !t->client->OnWork(t->received)) {
        t->stopped = true;
        return 0;
    }
    return bytes;
}

// A nonzero answer makes libcurl abort. This also runs while no data arrives, when writeBody would
// never get to poll ShouldStop.
int HttpClient::progress(void* user, long long, long long, long long, long long) {
    return static_cast<Transfer*>(user)->stop() ? 1 : 0;
}

// Options stay on the handle between requests, so those that vary are set anew each time. Failures
// are returned in the result, and the callbacks run on the calling thread before this returns.
HttpResult HttpClient::Request(HttpMethod method, const QString& url, const Sink& sink,
                               const QByteArray& formBody) {
    HttpResult result;
    if (!handle_) {
        result.CurlCode = CURLE_FAILED_INIT;
        result.Error = QStringLiteral("no HTTP client");
        return result;
    }
    CURL* h = handle_;
    const HttpTestRoutes routes = GetHttpTestRoutes();
    SList resolve;
    for (const QString& entry : routes.Resolve)
        resolve.Append(entry);
    Transfer transfer{this, &sink, method == HttpMethod::Head};
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray address = url.toUtf8();
    const QByteArray agent = UserAgent.toUtf8();
    const QByteArray referer = Referer.toUtf8();
    const QByteArray caFile = routes.CaFile.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request stays secure: its redirects may lead to https addresses only.
    const bool secure = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, long(HandleRedirects ? 1 : 0));
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // Unlike the string options, this list is not copied by libcurl, so it must live until the
    // transfer ends.
    curl_easy_setopt(h, CURLOPT_RESOLVE, resolve.list);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a program
    // with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(ReadTimeoutMs));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Whole seconds: 30000 ms gives 30, while 500 ms would give 0, which turns the check off, so
    // at least 1 is used.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(qMax(1, ReadTimeoutMs / 1000)));
    // A null pointer clears the value that an earlier request left on the handle.
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.isEmpty() ? nullptr : agent.constData());
    curl_easy_setopt(h, CURLOPT_REFERER, referer.isEmpty() ? nullptr : referer.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpClient::writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpClient::progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Without this libcurl never calls the progress function.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    switch (method) {
    case HttpMethod::Head:
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        break;
    case HttpMethod::Get:
        // Clears the setting a previous Head request left behind; otherwise the body would not be
        // fetched.
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::Post:
        curl_easy_setopt(h, CURLOPT_NOBODY, 0L);
        // The size must be set before the data, because COPYPOSTFIELDS copies that many bytes;
        // without it libcurl would stop at the first zero byte.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(formBody.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, formBody.constData());
        break;
    }

    const CURLcode code = curl_easy_perform(h);
    result.CurlCode = int(code);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.Status);
    curl_off_t length = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.ContentLength = length >= 0 ? qint64(length) : -1;
    long osErrno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osErrno);
    result.OsErrno = int(osErrno);
    result.Stopped = transfer.stopped;
    // The handle outlives this call's buffers.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(h, CURLOPT_RESOLVE, nullptr);

    if (result.Ok()) {
        // An empty body never reaches writeBody, so Begin is made up for here with 0; its answer
        // no longer matters because the transfer is over. End follows only on success.
        if (method != HttpMethod::Head) {
            if (!transfer.begun && OnWorkBegin)
                OnWorkBegin(0);
            if (OnWorkEnd)
                OnWorkEnd();
        }
        return result;
    }
    // A write error with a status of 300 or more comes from writeBody's own refusal, so the status
    // explains it better than libcurl's text: 404 gives "HTTP 404" and an unfollowed 302 gives
    // "redirect refused (HTTP 302)". A sink that stops a 200 reply gets libcurl's text.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && result.Status >= 300))
        result.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    else if (result.Status >= 300 && result.Status < 400)
        result.Error = QStringLiteral("redirect refused (HTTP %1)").arg(result.Status);
    else
        result.Error = QStringLiteral("HTTP %1").arg(result.Status);
    return result;
}

} // namespace host

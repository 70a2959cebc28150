/*
 * Runs GET requests on libcurl's multi interface; transfers advance only while poll is being
 * called. get gives the caller a request and keeps a Transfer that shares it, the curl callbacks
 * fill or stop that Transfer, and poll completes the request when curl reports the end, then frees
 * the handle. A callback that stops a transfer first sets a flag, so that describe can name the
 * reason. The state has no lock, so calls to a client and to its requests belong on one thread.
 */
#include "platform/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/http/BasicHttpRequest.h"

namespace bc {
namespace {

// However many clients are made, the global set-up runs once per process. A failure is logged and
// not tried again.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            logError("http: curl_global_init failed");
        }
    });
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

struct CurlHttpClient::Impl {
    struct Transfer {
        // Null once released; eraseReleased uses that to find the entries to drop.
        CURL* easy = nullptr;
        std::shared_ptr<BasicHttpRequest> request;
        std::vector<std::uint8_t> body;
        bool tooLarge = false;
        bool downgrade = false;  // refused a redirect from https to http
        bool stalled = false;
        std::size_t maxBody = 0;
        std::chrono::milliseconds stallLimit{0};
        std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CurlHttpOptions options;
    CURLM* multi = nullptr;
    // Held by pointer because curl keeps the address of each Transfer and of its error buffer,
    // which must not move when the vector grows.
    std::vector<std::unique_ptr<Transfer>> transfers;

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        t->lastByte = std::chrono::steady_clock::now();
        // A chunk that would pass the limit is refused whole: with a limit of 1000 and 900 bytes
        // held, 200 more end the transfer and the body stays at 900. This also covers a server
        // that does not announce the length.
        if (t->body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // makes curl end the transfer with a write error
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // Each header line of each hop. A redirect away from an https address to
    // plain http is refused here, before curl follows it: the REDIR_PROTOCOLS
    // option alone cannot tell a hop's own scheme.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        t->lastByte = std::chrono::steady_clock::now();
        const std::string_view line(data, n);
        if (!startsWithNoCase(line, "location:")) return n;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        char* here = nullptr;
        // While headers arrive, curl still reports the address of the hop that sent them, so this
        // is the scheme being redirected from.
        curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &here);
        // Location matters only in a 3xx answer, and a hop that is already plain http has nothing
        // to downgrade.
        if (status < 300 || status > 399 || !here || !startsWithNoCase(here, "https:")) return n;
        // Skips the nine characters of "location:". A relative target such as "/next" names no
        // scheme, so it stays on https and passes the check below.
        std::string_view target = line.substr(9);
        while (!target.empty() && (target.front() == ' ' || target.front() == '\t')) {
            target.remove_prefix(1);
        }
        if (startsWithNoCase(target, "http:")) {
            t->downgrade = true;
            return 0;  // ends the transfer with a write error
        }
        return n;
    }

    // Called often while a transfer runs, and about once a second when idle.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        const auto now = std::chrono::steady_clock::now();
        // Connecting has a time-out of its own; the stall clock starts after it.
        curl_off_t connected = 0;
        curl_easy_getinfo(t->easy, CURLINFO_PRETRANSFER_TIME_T, &connected);
        if (connected == 0) {
            t->lastByte = now;
            return 0;
        }
        // Header lines and body chunks both renew lastByte, so a slow but steady transfer may run
        // far longer than the limit; only a silent gap ends it.
        if (now - t->lastByte < t->stallLimit) return 0;
        t->stalled = true;
        return 1;  // aborts the transfer
    }

    // Curl copies the string options but keeps the plain pointers to `t` and its error buffer, so
    // the Transfer must outlive the easy handle. False means that an option was refused, and the
    // handle must then not be used.
    bool configure(Transfer& t) {
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            // After the first failure the && skips the remaining options, and ok stays false.
            ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, t.request->url().c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(&t));
        set(CURLOPT_WRITEFUNCTION, &onData);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
        set(CURLOPT_HEADERFUNCTION, &onHeader);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
        set(CURLOPT_XFERINFOFUNCTION, &onProgress);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(&t));
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_ERRORBUFFER, t.errorText);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A server must not be able to point us at a local file.
        set(CURLOPT_REDIR_PROTOCOLS_STR,
            startsWithNoCase(t.request->url(), "https:") ? "https" : "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, options.maxRedirects);
        set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        // Left unset, curl uses its own default certificate store.
        if (!options.caBundle.empty()) set(CURLOPT_CAINFO, options.caBundle.c_str());
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
        set(CURLOPT_USERAGENT, options.userAgent.c_str());
        return ok;
    }

    // The flags are checked before the code because curl reports these stops only in general
    // terms: a write error for the first two and a callback abort for a stall.
    // CURLE_FILESIZE_EXCEEDED is the case where curl itself applied the size limit.
    std::string describe(const Transfer& t, CURLcode code) const {
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            return "body larger than " + std::to_string(t.maxBody) + " bytes";
        }
        if (t.downgrade) return "refused a redirect from https to http";
        if (t.stalled) {
            return "stalled: no data for " + std::to_string(t.stallLimit.count()) + " ms";
        }
        std::string text = curl_easy_strerror(code);
        // The buffer holds the details of this one failure and may be empty; curl_easy_strerror
        // gives only the general text for the code.
        if (t.errorText[0] != '\0') text += std::string(": ") + t.errorText;
        return text;
    }

    // The body is moved out, so this runs once per transfer. A failed transfer still hands over
    // its status and the bytes received so far. A file address has no response code and succeeds
    // with status 0.
    void finish(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK) {
            t.request->fail(describe(t, code), status, std::move(t.body));
        } else if (status >= 400) {
            // Like the engine the app was designed on: an error status is a
            // failed request that still carries the server's body.
            t.request->fail("HTTP error " + std::to_string(status), status, std::move(t.body));
        } else {
            t.request->succeed(status, std::move(t.body));
        }
    }

    // The handle must leave the multi handle before it is cleaned up. The entry itself stays in
    // the vector, because callers are looping over it or still reading messages; they call
    // eraseReleased afterwards.
    void release(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    void eraseReleased() {
        transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                       [](const auto& t) { return t->easy == nullptr; }),
                        transfers.end());
    }
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->options = std::move(options);
    impl_->multi = curl_multi_init();
    if (!impl_->multi) logError("http: curl_multi_init failed; every request will fail");
}

// Requests can outlive the client, since callers share them. Failing the open ones lets a caller
// that waits on isDone see an end. The easy handles go before the multi handle they belong to.
CurlHttpClient::~CurlHttpClient() {
    for (auto& t : impl_->transfers) {
        t->request->fail("aborted: the HTTP client was shut down");
        impl_->release(*t);
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Hands back a request in every case: a set-up failure comes as one that has already failed, so
// callers need no separate check for null. Data starts to flow with the next poll.
std::shared_ptr<HttpRequest> CurlHttpClient::get(std::string url, HttpGetOptions getOptions) {
    auto request = std::make_shared<BasicHttpRequest>(std::move(url));
    if (!impl_->multi) {
        request->fail("the HTTP client could not start");
        return request;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->request = request;
    // A limit of zero in the request's options falls back to the client's own.
    t->maxBody = getOptions.maxBodyBytes > 0 ? getOptions.maxBodyBytes : impl_->options.maxBodyBytes;
    t->stallLimit = impl_->options.stallLimit;
    t->easy = curl_easy_init();
    if (!t->easy) {
        request->fail("curl_easy_init failed");
        return request;
    }
    if (!impl_->configure(*t)) {
        // The handle is not in the multi handle yet, so it is cleaned up directly and not through
        // release.
        curl_easy_cleanup(t->easy);
        request->fail("this libcurl lacks an option the client needs");
        return request;
    }
    if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        request->fail("curl_multi_add_handle failed");
        return request;
    }
    impl_->transfers.push_back(std::move(t));
    return request;
}

void CurlHttpClient::poll() {
    if (!impl_->multi) return;
    // Requests aborted since the last poll stop here.
    for (auto& t : impl_->transfers) {
        // Releasing the handle drops the connection work of an aborted request before curl could
        // call back into it again.
        if (t->request->isDone()) impl_->release(*t);
    }
    impl_->eraseReleased();
    if (impl_->transfers.empty()) return;

    int running = 0;
    // Does what is possible without waiting for the network. The data, header and progress
    // callbacks run inside this call, on the caller's thread.
    const CURLMcode rc = curl_multi_perform(impl_->multi, &running);
    if (rc != CURLM_OK)
        logWarning(std::string("http: curl_multi_perform: ") + curl_multi_strerror(rc));

    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // This is the pointer configure stored with CURLOPT_PRIVATE, which leads from curl's
        // handle back to its Transfer.
        auto* t = reinterpret_cast<Impl::Transfer*>(priv);
        const CURLcode code = msg->data.result;  // read before the handle goes
        impl_->finish(*t, code);
        impl_->release(*t);
    }
    impl_->eraseReleased();
}

// An aborted request keeps its entry until the next poll, so entries are counted by isDone and not
// by the size of the list.
std::size_t CurlHttpClient::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->transfers.begin(), impl_->transfers.end(),
                      [](const auto& t) { return !t->request->isDone(); }));
}

}  // namespace bc

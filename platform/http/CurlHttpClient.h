#pragma once
// The real HTTP client: libcurl's multi interface, driven by poll() without
// blocking. Certificates and host names are always verified; redirects are
// followed to http and https only, and never from https down to http. There is
// no limit on a request's total time: a reply that is slow but still arriving
// is kept. A request fails when it cannot connect within the connect time-out,
// or when no byte arrives for the stall limit. The body limit is the
// request's own (HttpGetOptions) or else the client's below.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace bc {

struct CurlHttpOptions {
    std::string caBundle;  // PEM file of trusted CAs; empty: the system's store
    long connectTimeoutSeconds = 30;  // connection and TLS handshake
    std::chrono::milliseconds stallLimit = std::chrono::seconds(30);  // no byte for this long
    long maxRedirects = 5;
    std::size_t maxBodyBytes = std::size_t{64} << 20;
    std::string userAgent = "bailacaras/1.0";
};

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(CurlHttpOptions options = {});
    // Aborts every running request: each ends failed, so no waiter hangs.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    using HttpClient::get;
    std::shared_ptr<HttpRequest> get(std::string url, HttpGetOptions options) override;
    void poll() override;

    // Requests not yet ended.
    std::size_t runningCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bc

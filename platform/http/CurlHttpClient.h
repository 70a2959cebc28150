#pragma once
// The real HTTP client: libcurl's multi interface, driven by poll() without
// blocking. Certificates and host names are always verified; redirects are
// followed (to http and https only); the time-outs and the body limit below are
// the client's own, since callers set none.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace bc {

struct CurlHttpOptions {
    std::string caBundle;  // PEM file of trusted CAs; empty: the system's store
    long connectTimeoutSeconds = 30;
    long totalTimeoutSeconds = 120;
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

    std::shared_ptr<HttpRequest> get(std::string url) override;
    void poll() override;

    // Requests not yet ended.
    std::size_t runningCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bc

#pragma once
// The HTTP GET service: http, https and file addresses. Requests run in the
// background and end only inside poll(), which the engine calls once a frame,
// so a routine waiting on a request resumes on the frame after it ended.
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/http/HttpRequest.h"

namespace bc {

// What one request asks beyond its address.
struct HttpGetOptions {
    // The largest body this kind of request may bring; a longer one fails the
    // request. 0: the client's own limit.
    std::size_t maxBodyBytes = 0;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // Starts a GET and returns at once, never null. A bad address is not an
    // error here: the request fails on a later poll().
    virtual std::shared_ptr<HttpRequest> get(std::string url, HttpGetOptions options) = 0;
    std::shared_ptr<HttpRequest> get(std::string url) { return get(std::move(url), {}); }
    // Moves every running request on and ends those that finished. Never blocks.
    virtual void poll() = 0;
};

}  // namespace bc

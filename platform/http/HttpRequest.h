#pragma once
// One HTTP GET in flight or ended, as the app sees it. Main thread only: the
// client that made it completes it from its poll().
//
//   auto req = http.get(url);
//   co_await waitDone(req);
//   if (req->failed()) logError(req->error());
//   use(req->text());   // the body arrives even with an error status

#include <cstdint>
#include <string>
#include <vector>

namespace bc {

class HttpRequest {
  public:
    virtual ~HttpRequest() = default;

    virtual const std::string& url() const = 0;
    // True once the request has ended: succeeded, failed or aborted.
    virtual bool isDone() const = 0;
    // True when it ended without success: no connection, a transport error, an
    // HTTP status of 400 or more, a body over the size limit, or abort().
    virtual bool failed() const = 0;
    // Why it failed; empty otherwise.
    virtual const std::string& error() const = 0;
    // The HTTP status of the reply; 0 while running, for file addresses and
    // when no reply arrived.
    virtual long status() const = 0;
    // The body received: complete on success, and also for an error status.
    virtual const std::vector<std::uint8_t>& body() const = 0;
    std::string text() const {
        const auto& b = body();
        return std::string(b.begin(), b.end());
    }
    // Ends a running request as failed with error "aborted"; nothing once done.
    virtual void abort() = 0;
};

}  // namespace bc

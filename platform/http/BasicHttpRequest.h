#pragma once
// The request object the backends hand out and complete. App code sees it only
// as an HttpRequest.

#include <string>
#include <vector>

#include "platform/http/HttpRequest.h"

namespace bc {

class BasicHttpRequest final : public HttpRequest {
  public:
    explicit BasicHttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const override { return url_; }
    bool isDone() const override { return done_; }
    bool failed() const override { return failed_; }
    const std::string& error() const override { return error_; }
    long status() const override { return status_; }
    const std::vector<std::uint8_t>& body() const override { return body_; }
    void abort() override { fail("aborted"); }

    // Backend side. The first completion wins; later ones are ignored, so a
    // transfer that ends after abort() cannot overwrite it.
    void succeed(long status, std::vector<std::uint8_t> body);
    void fail(std::string error, long status = 0, std::vector<std::uint8_t> body = {});

  private:
    std::string url_;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> body_;
};

}  // namespace bc

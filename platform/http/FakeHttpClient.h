#pragma once
// A scripted HTTP client for tests. Replies come from a table of addresses or
// address prefixes; each can wait a number of polls (frames) or of seconds on a
// clock the test hands in. Every requested address is recorded.
//
//   FakeHttpClient http;
//   http.reply("https://ads.test/get_app_cliente", {.body = "[{...}]", .delayFrames = 2});
//   http.reply("https://ads.test/", {.status = 404});   // any other address there

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/BasicHttpRequest.h"
#include "platform/http/HttpClient.h"

namespace bc {

struct FakeHttpReply {
    long status = 200;  // 400 or more ends the request failed, with the body kept
    std::string body;
    std::string networkError;  // not empty: the request fails with it, no status
    int delayFrames = 0;       // polls that see the request still running
    double delaySeconds = 0;   // needs the clock given to the constructor
    bool never = false;        // never ends (until aborted)
};

class FakeHttpClient final : public HttpClient {
  public:
    // `clock` gives the current time in seconds; needed only for delaySeconds.
    explicit FakeHttpClient(std::function<double()> clock = {});

    // The reply for `urlOrPrefix`: an exact address wins over a prefix, a
    // longer prefix over a shorter one. An address that matches nothing fails
    // with "no fake reply for <url>". Replacing a reply affects later requests.
    void reply(std::string urlOrPrefix, FakeHttpReply reply);
    void clearReplies();

    using HttpClient::get;
    // A body longer than options.maxBodyBytes fails the request the way the
    // real client does.
    std::shared_ptr<HttpRequest> get(std::string url, HttpGetOptions options) override;
    // Ends the requests whose delay has passed, in the order they were made.
    void poll() override;

    // Every address passed to get(), oldest first.
    const std::vector<std::string>& requestedUrls() const { return requested_; }
    // The options of each of those requests, in the same order.
    const std::vector<HttpGetOptions>& requestedOptions() const { return requestedOptions_; }
    std::size_t runningCount() const { return pending_.size(); }

  private:
    struct Pending {
        std::shared_ptr<BasicHttpRequest> request;
        FakeHttpReply reply;
        std::size_t maxBodyBytes = 0;
        int framesLeft = 0;
        double dueAt = 0;
    };
    const FakeHttpReply* find(const std::string& url) const;

    std::function<double()> clock_;
    std::map<std::string, FakeHttpReply> replies_;
    std::vector<Pending> pending_;
    std::vector<std::string> requested_;
    std::vector<HttpGetOptions> requestedOptions_;
};

}  // namespace bc

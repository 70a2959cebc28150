#include "platform/http/FakeHttpClient.h"

#include <cassert>
#include <vector>

namespace bc {

FakeHttpClient::FakeHttpClient(std::function<double()> clock) : clock_(std::move(clock)) {}

void FakeHttpClient::reply(std::string urlOrPrefix, FakeHttpReply reply) {
    assert((reply.delaySeconds <= 0 || clock_) && "FakeHttpClient: delaySeconds needs a clock");
    replies_[std::move(urlOrPrefix)] = std::move(reply);
}

void FakeHttpClient::clearReplies() {
    replies_.clear();
}

// With entries "a/" and "a/b", the address "a/b/c" gets the reply of "a/b", the longer match. Null
// means nothing matched.
const FakeHttpReply* FakeHttpClient::find(const std::string& url) const {
    if (auto it = replies_.find(url); it != replies_.end()) return &it->second;
    const FakeHttpReply* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, reply] : replies_) {
        if (url.starts_with(prefix) && prefix.size() >= bestLength) {
            best = &reply;
            bestLength = prefix.size();
        }
    }
    return best;
}

std::shared_ptr<HttpRequest> FakeHttpClient::get(std::string url, HttpGetOptions options) {
    requested_.push_back(url);
    requestedOptions_.push_back(options);
    auto request = std::make_shared<BasicHttpRequest>(url);
    Pending p;
    p.request = request;
    p.maxBodyBytes = options.maxBodyBytes;
    if (const FakeHttpReply* r = find(url)) {
        p.reply = *r;
    } else {
        p.reply.networkError = "no fake reply for " + url;
    }
    p.framesLeft = p.reply.delayFrames;
    if (p.reply.delaySeconds > 0 && clock_) p.dueAt = clock_() + p.reply.delaySeconds;
    pending_.push_back(std::move(p));
    return request;
}

void FakeHttpClient::poll() {
    const double now = clock_ ? clock_() : 0;
    std::vector<Pending> still;
    for (auto& p : pending_) {
        if (p.request->isDone()) continue;  // aborted
        const bool due =
            !p.reply.never && p.framesLeft <= 0 && (p.reply.delaySeconds <= 0 || now >= p.dueAt);
        if (!due) {
            --p.framesLeft;
            still.push_back(std::move(p));
            continue;
        }
        std::vector<std::uint8_t> body(p.reply.body.begin(), p.reply.body.end());
        if (!p.reply.networkError.empty()) {
            p.request->fail(p.reply.networkError);
        } else if (p.maxBodyBytes > 0 && body.size() > p.maxBodyBytes) {
            p.request->fail("body larger than " + std::to_string(p.maxBodyBytes) + " bytes",
                            p.reply.status);
        } else if (p.reply.status >= 400) {
            p.request->fail("HTTP error " + std::to_string(p.reply.status), p.reply.status,
                            std::move(body));
        } else {
            p.request->succeed(p.reply.status, std::move(body));
        }
    }
    pending_ = std::move(still);
}

}  // namespace bc

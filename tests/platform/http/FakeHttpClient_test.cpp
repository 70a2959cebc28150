#include "platform/http/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

TEST(FakeHttpClient, AnswersFromItsTableExactBeforeLongestPrefix) {
    FakeHttpClient http;
    http.reply("https://ads.test/", {.status = 404, .body = "nothing here"});
    http.reply("https://ads.test/get_", {.body = "prefix"});
    http.reply("https://ads.test/get_app_cliente?id=1", {.body = "[{}]"});
    http.reply("https://down.test/", {.networkError = "Could not resolve host"});

    struct Case {
        const char* url;
        bool failed;
        long status;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"https://ads.test/get_app_cliente?id=1", false, 200, "[{}]", ""},
        {"https://ads.test/get_campanas_cliente", false, 200, "prefix", ""},
        {"https://ads.test/other", true, 404, "nothing here", "HTTP error 404"},
        {"https://down.test/x", true, 0, "", "Could not resolve host"},
        {"https://unknown.test/", true, 0, "", "no fake reply for https://unknown.test/"},
    };
    std::vector<std::shared_ptr<HttpRequest>> reqs;
    for (const auto& c : cases) reqs.push_back(http.get(c.url));
    http.poll();
    for (std::size_t i = 0; i < reqs.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(reqs[i]->isDone());
        EXPECT_EQ(reqs[i]->failed(), cases[i].failed);
        EXPECT_EQ(reqs[i]->status(), cases[i].status);
        EXPECT_EQ(reqs[i]->text(), cases[i].text);
        EXPECT_EQ(reqs[i]->error(), cases[i].error);
    }
    // Failed and unmatched requests are recorded too.
    EXPECT_EQ(http.requestedUrls().size(), 5u);
    EXPECT_EQ(http.requestedUrls()[1], "https://ads.test/get_campanas_cliente");
}

TEST(FakeHttpClient, EndsRequestsOnlyInPollAfterTheirDelay) {
    double now = 100;
    // The clock reads `now` by reference, so assigning to it moves time without sleeping.
    FakeHttpClient http([&] { return now; });
    http.reply("a", {.body = "A"});
    // Two frames of delay means that two polls pass it by and the third ends it.
    http.reply("b", {.body = "B", .delayFrames = 2});
    http.reply("c", {.body = "C", .delaySeconds = 1.5});
    http.reply("d", {.never = true});
    auto a = http.get("a");
    auto b = http.get("b");
    auto c = http.get("c");
    auto d = http.get("d");
    EXPECT_FALSE(a->isDone());  // even an immediate reply waits for the frame's poll

    http.poll();  // frame 1
    EXPECT_TRUE(a->isDone());
    EXPECT_FALSE(b->isDone());
    http.poll();  // frame 2
    EXPECT_FALSE(b->isDone());
    http.poll();  // frame 3
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(c->isDone());
    now = 101.4;
    http.poll();
    EXPECT_FALSE(c->isDone());
    // Requested at 100 with a delay of 1.5, so it is due at exactly 101.5; 101.4 was still too
    // early.
    now = 101.5;
    http.poll();
    EXPECT_EQ(c->text(), "C");
    EXPECT_FALSE(d->isDone());
    EXPECT_EQ(http.runningCount(), 1u);
    d->abort();
    http.poll();
    EXPECT_EQ(d->error(), "aborted");
    EXPECT_EQ(http.runningCount(), 0u);
}

TEST(FakeHttpClient, ARepliesChangeAffectsOnlyLaterRequests) {
    FakeHttpClient http;
    http.reply("u", {.body = "first"});
    auto before = http.get("u");
    // The reply is fixed when get() is called, not when poll() delivers it, so the pending request
    // keeps the first body.
    http.reply("u", {.body = "second"});
    auto after = http.get("u");
    http.poll();
    EXPECT_EQ(before->text(), "first");
    EXPECT_EQ(after->text(), "second");
}

TEST(FakeHttpClient, KeepsEachRequestsBodyLimitLikeTheRealClient) {
    FakeHttpClient http;
    http.reply("https://ads.test/", {.body = std::string(2000, 'x')});
    // One byte under the 2000-byte body fails, while a limit equal to it passes, the same
    // inclusive rule as in the curl client.
    auto tight = http.get("https://ads.test/a", {.maxBodyBytes = 1999});
    auto exact = http.get("https://ads.test/b", {.maxBodyBytes = 2000});
    auto open = http.get("https://ads.test/c");
    http.poll();
    EXPECT_TRUE(tight->failed());
    EXPECT_EQ(tight->error(), "body larger than 1999 bytes");
    EXPECT_FALSE(exact->failed());
    EXPECT_FALSE(open->failed());
    ASSERT_EQ(http.requestedOptions().size(), 3u);
    EXPECT_EQ(http.requestedOptions()[0].maxBodyBytes, 1999u);
    // A request made without options records 0, which sets no limit of its own.
    EXPECT_EQ(http.requestedOptions()[2].maxBodyBytes, 0u);
}

}  // namespace
}  // namespace bc

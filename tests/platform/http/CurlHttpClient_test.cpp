#include "platform/http/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "LoopbackServers.h"

namespace bc {
namespace {

using test::LoopbackHttpServer;
using test::pollUntilDone;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CurlHttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Routes are registered before start(), so no server thread can be reading the table while
        // it is still being filled.
        auto& s = server.server();
        // One request per connection: idle keep-alive connections would hold
        // the server's few worker threads while others queue.
        s.set_keep_alive_max_count(1);
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hola mundo", "text/plain");
        });
        // The captured digits become both the status and the body: /status/404 answers 404 with
        // "body of 404", so a test can tell that the body came from this very reply.
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Long enough to span many polls, which sleep 2 ms in between, yet far below the 20 s
            // at which pollUntilDone() gives up.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect from a web server into the local file system. Following it would hand a
            // local file to the caller as if it were the page.
            res.set_redirect("file:///etc/hostname");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Sent with a Content-Length, so the client can know the size before the body arrives.
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Five parts of 1000 bytes make the same 5000 bytes as /big, but chunked encoding
            // announces no total. A limit can then only be enforced by counting what arrives.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string part(1000, 'y');
                for (int i = 0; i < 5; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(server.start());
    }

    LoopbackHttpServer server;
};

TEST_F(CurlHttpClientTest, GetsABody) {
    CurlHttpClient client;
    auto req = client.get(server.url("/hello"));
    // get() only queues the work; the result must not show before a poll.
    EXPECT_FALSE(req->isDone());
    pollUntilDone(client, *req);
    ASSERT_TRUE(req->isDone());
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(req->text(), "hola mundo");
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->url(), server.url("/hello"));
    // A finished request leaves the running count even while the caller still holds it.
    EXPECT_EQ(client.runningCount(), 0u);
}

TEST_F(CurlHttpClientTest, ErrorStatusFailsAndKeepsStatusAndBody) {
    CurlHttpClient client;
    // An HTTP error is a failure, but unlike a broken connection it keeps what the server said.
    // For 404 the request has status 404, text "body of 404" and error "HTTP error 404".
    for (int status : {400, 404, 500, 503}) {
        auto req = client.get(server.url("/status/" + std::to_string(status)));
        pollUntilDone(client, *req);
        EXPECT_TRUE(req->failed()) << status;
        EXPECT_EQ(req->status(), status);
        EXPECT_EQ(req->text(), "body of " + std::to_string(status));
        EXPECT_EQ(req->error(), "HTTP error " + std::to_string(status));
    }
    // Success is not limited to 200: a 204 passes as well.
    auto ok = client.get(server.url("/status/204"));
    pollUntilDone(client, *ok);
    EXPECT_FALSE(ok->failed());
    EXPECT_EQ(ok->status(), 204);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionFails) {
    CurlHttpClient client;
    auto req = client.get("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/x");
    pollUntilDone(client, *req);
    EXPECT_TRUE(req->failed());
    // Status 0 means that no HTTP reply was received, which sets this apart from an error status
    // sent by a server.
    EXPECT_EQ(req->status(), 0);
    EXPECT_TRUE(contains(req->error(), "connect")) << req->error();
    EXPECT_TRUE(req->body().empty());
}

TEST(CurlHttpClient, ADroppedConnectionFails) {
    struct Case {
        const char* name;
        std::string reply;
        const char* error;
    };
    // Three ways for a connection to end badly. The second promises 100 bytes and delivers 10
    // before closing, so the 200 in its status line must not count as success. The third has no
    // status line, which curl treats as HTTP/0.9 and refuses. The last field is only a part of
    // curl's message, since the rest may vary.
    const Case cases[] = {
        {"closed without a byte", "", "Empty reply"},
        {"closed mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b", "partial"},
        {"garbage instead of HTTP", "\x01\x02garbage\r\n\r\n", "HTTP/0.9"},
    };
    CurlHttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, whose destructor joins its thread before the next case
        // starts.
        test::RawReplyServer raw(c.reply);
        auto req = client.get(raw.url("/x"));
        pollUntilDone(client, *req);
        EXPECT_TRUE(req->isDone());
        EXPECT_TRUE(req->failed());
        EXPECT_TRUE(contains(req->error(), c.error)) << req->error();
    }
}

TEST_F(CurlHttpClientTest, ASlowReplyCompletesOverManyPollsWithoutBlocking) {
    CurlHttpClient client;
    // The slow request goes first on purpose: if a poll waited for it, the fast one would be held
    // up behind it.
    auto slow = client.get(server.url("/slow"));
    auto fast = client.get(server.url("/hello"));
    const int polls = pollUntilDone(client, *slow);
    // At 2 ms between polls, a 300 ms reply allows up to about 150 of them. Asking for more than 5
    // leaves ample room for a loaded machine and still catches a poll that blocks.
    EXPECT_GT(polls, 5);  // each poll returned long before the reply was ready
    // Only the slow request was waited for, so this shows that the same polls completed the other
    // one.
    EXPECT_TRUE(fast->isDone());
    EXPECT_EQ(slow->text(), "late");
    EXPECT_EQ(fast->text(), "hola mundo");
}

TEST_F(CurlHttpClientTest, ManyRequestsRunTogether) {
    CurlHttpClient client;
    std::vector<std::shared_ptr<HttpRequest>> reqs;
    for (int i = 0; i < 12; ++i) reqs.push_back(client.get(server.url("/hello")));
    // Requests count as running from get() on, before the first poll.
    EXPECT_EQ(client.runningCount(), 12u);
    // Polling for the first request also advances the other eleven, so later rounds may find
    // theirs done and return without polling.
    for (auto& r : reqs) pollUntilDone(client, *r);
    for (auto& r : reqs) EXPECT_EQ(r->text(), "hola mundo");
    EXPECT_EQ(client.runningCount(), 0u);
}

TEST(CurlHttpClient, ReadsFileAddresses) {
    // mkdtemp() writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/bc-http-file-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/page with space.html";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the client opens it.
    std::ofstream(path) << "<html>local</html>";
    CurlHttpClient client;
    // The address carries %20 where the path on disk has spaces, so the read succeeds only if the
    // client decodes it.
    auto req = client.get("file://" + std::string(dir) + "/page%20with%20space.html");
    auto missing = client.get("file://" + std::string(dir) + "/missing.html");
    pollUntilDone(client, *req);
    pollUntilDone(client, *missing);
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->text(), "<html>local</html>");
    // Files have no HTTP status, so a successful read reports 0 too. Callers must test failed(),
    // not compare the status with 200.
    EXPECT_EQ(req->status(), 0);
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(contains(missing->error(), "Couldn't open file")) << missing->error();
    // rmdir() only removes an empty directory, so the file goes first.
    std::remove(path.c_str());
    rmdir(dir);
}

TEST_F(CurlHttpClientTest, FollowsRedirectsButNotLoopsOrFiles) {
    CurlHttpClient client;
    auto redirected = client.get(server.url("/redirect"));
    auto loop = client.get(server.url("/loop"));
    auto toFile = client.get(server.url("/to-file"));
    // The list holds pointers to the shared pointers, hence the double dereference. The three
    // transfers share one client, and the two bad ones must not disturb the good one.
    for (auto* r : {&redirected, &loop, &toFile}) pollUntilDone(client, **r);
    EXPECT_FALSE(redirected->failed()) << redirected->error();
    EXPECT_EQ(redirected->text(), "hola mundo");
    // /loop redirects to itself, so the request can only end because the client stops following at
    // some point.
    EXPECT_TRUE(loop->failed());
    EXPECT_TRUE(contains(loop->error(), "redirect")) << loop->error();
    EXPECT_TRUE(toFile->failed());
    EXPECT_TRUE(contains(toFile->error(), "not supported")) << toFile->error();
}

TEST_F(CurlHttpClientTest, ABodyOverTheLimitFails) {
    CurlHttpOptions options;
    // Below the 5000 bytes that both routes send, so each must be cut off.
    options.maxBodyBytes = 4096;
    CurlHttpClient client(options);
    for (const char* path : {"/big", "/big-chunked"}) {  // size known up front, and not
        auto req = client.get(server.url(path));
        pollUntilDone(client, *req);
        EXPECT_TRUE(req->failed()) << path;
        // The text is the same whether the size was announced or counted, so callers need not tell
        // the two apart.
        EXPECT_EQ(req->error(), "body larger than 4096 bytes") << path;
    }
    // The limit is inclusive: 5000 bytes pass a limit of 5000.
    options.maxBodyBytes = 5000;
    CurlHttpClient roomy(options);
    auto exact = roomy.get(server.url("/big-chunked"));
    pollUntilDone(roomy, *exact);
    EXPECT_FALSE(exact->failed()) << exact->error();
    EXPECT_EQ(exact->body().size(), 5000u);
}

TEST_F(CurlHttpClientTest, EachRequestCanSetItsOwnBodyLimit) {
    CurlHttpClient client;  // its own limit is far above 5000 bytes
    // A limit given with the request replaces the client's. Of two identical 5000-byte replies,
    // the one limited to 4096 fails and the one limited to 5000 passes. All four requests run at
    // once in one client, so a limit leaking from one to another would show.
    auto known = client.get(server.url("/big"), {.maxBodyBytes = 4096});
    auto chunked = client.get(server.url("/big-chunked"), {.maxBodyBytes = 4096});
    auto roomy = client.get(server.url("/big-chunked"), {.maxBodyBytes = 5000});
    auto unlimited = client.get(server.url("/big"));
    for (auto* r : {&known, &chunked, &roomy, &unlimited}) pollUntilDone(client, **r);
    for (auto* r : {&known, &chunked}) {
        EXPECT_TRUE((*r)->failed());
        EXPECT_EQ((*r)->error(), "body larger than 4096 bytes");
    }
    EXPECT_FALSE(roomy->failed()) << roomy->error();
    EXPECT_EQ(roomy->body().size(), 5000u);
    EXPECT_FALSE(unlimited->failed()) << unlimited->error();
}

// The stall limit is short here so that the tests are quick; the replies take
// several times that limit in all.
TEST(CurlHttpClient, AReplyStillArrivingIsKeptHoweverLongItTakes) {
    using namespace std::chrono_literals;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\n";
    // The burst covers just the head; the 13 body bytes then follow 150 ms apart, about 1950 ms in
    // all. That is well past the 1000 ms limit although no single gap comes near it, so the limit
    // must restart whenever data arrives.
    test::RawReplyServer trickle(head + "slow but sure", {.burst = head.size(), .gap = 150ms});
    CurlHttpOptions options;
    options.stallLimit = 1000ms;
    CurlHttpClient client(options);
    auto req = client.get(trickle.url("/"));
    pollUntilDone(client, *req);
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->text(), "slow but sure");
}

TEST(CurlHttpClient, AReplyThatStopsArrivingFailsAtTheStallLimit) {
    using namespace std::chrono_literals;
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 13\r\nConnection: close\r\n\r\n";
    // Sends the head and 4 of the 13 promised bytes, then keeps the connection open. Without the
    // hold the server would close it, and the request would fail as a partial transfer before it
    // could stall.
    test::RawReplyServer midBody(head + "slow", {.burst = head.size() + 4, .hold = true});
    // With no burst the first byte is due only after 60 s, beyond the 20 s that pollUntilDone()
    // waits. The server's destructor cuts that wait short.
    test::RawReplyServer silent(head, {.burst = 0, .gap = 60s});  // not even a status line
    CurlHttpOptions options;
    options.stallLimit = 300ms;
    CurlHttpClient client(options);
    for (auto* s : {&midBody, &silent}) {
        auto req = client.get(s->url("/"));
        pollUntilDone(client, *req);
        EXPECT_TRUE(req->failed());
        EXPECT_EQ(req->error(), "stalled: no data for 300 ms");
    }
}

TEST(CurlHttpClient, BadAddressesFailOnPoll) {
    CurlHttpClient client;
    // get() returns a request even for an address it cannot use, so callers have one place to look
    // for errors. The schemes ftp and gopher are refused along with malformed text. The wording
    // differs by case, so only its presence is checked.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto req = client.get(url);
        pollUntilDone(client, *req);
        EXPECT_TRUE(req->failed()) << url;
        EXPECT_FALSE(req->error().empty()) << url;
    }
}

TEST_F(CurlHttpClientTest, AbortEndsARunningRequest) {
    CurlHttpClient client;
    auto req = client.get(server.url("/slow"));
    // One poll gets the transfer going, so that the abort hits a running request and not one still
    // untouched.
    client.poll();
    req->abort();
    // The abort takes effect at once, with no further poll needed.
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->failed());
    EXPECT_EQ(req->error(), "aborted");
    EXPECT_EQ(client.runningCount(), 0u);
    client.poll();
    EXPECT_EQ(req->error(), "aborted");  // the transfer's end cannot overwrite it
    req->abort();                        // twice is harmless
}

TEST_F(CurlHttpClientTest, DestroyingTheClientEndsItsRequests) {
    // Declared outside the block so that it outlives the client and can be inspected afterwards.
    std::shared_ptr<HttpRequest> req;
    {
        CurlHttpClient client;
        req = client.get(server.url("/slow"));
        client.poll();
    }
    // A caller waiting on isDone() would wait forever if the client went away and left its
    // requests pending.
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->failed());
    EXPECT_TRUE(contains(req->error(), "aborted")) << req->error();
}

TEST(CurlHttpClientTls, VerifiesCertificatesAndHostNames) {
    test::TestPki pki;
    // Both leaves are signed by the same CA; only the name differs. The second server can
    // therefore be rejected for its name alone, not for its signer.
    LoopbackHttpServer good(pki.tlsServer("IP:127.0.0.1"));
    LoopbackHttpServer wrongName(pki.tlsServer("DNS:other.test"));
    for (auto* s : {&good, &wrongName}) {
        s->server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("over tls", "text/plain");
        });
        ASSERT_TRUE(s->start());
    }

    CurlHttpClient untrusting;  // the system's store knows nothing of our CA
    auto refused = untrusting.get(good.url("/secret", "https"));
    pollUntilDone(untrusting, *refused);
    EXPECT_TRUE(refused->failed());
    EXPECT_TRUE(contains(refused->error(), "certificate")) << refused->error();
    // The handshake fails before any reply is read, so nothing of the page may reach the caller.
    EXPECT_TRUE(refused->body().empty());

    CurlHttpOptions options;
    options.caBundle = pki.caFile();
    CurlHttpClient trusting(options);
    auto accepted = trusting.get(good.url("/secret", "https"));
    auto mismatched = trusting.get(wrongName.url("/secret", "https"));
    pollUntilDone(trusting, *accepted);
    pollUntilDone(trusting, *mismatched);
    EXPECT_FALSE(accepted->failed()) << accepted->error();
    EXPECT_EQ(accepted->text(), "over tls");
    EXPECT_TRUE(mismatched->failed());
    // The message names the host that was asked for, which shows that the name check failed and
    // not the chain.
    EXPECT_TRUE(contains(mismatched->error(), "127.0.0.1")) << mismatched->error();
}

TEST(CurlHttpClientTls, NeverFollowsARedirectFromHttpsToHttp) {
    test::TestPki pki;
    LoopbackHttpServer plain;
    LoopbackHttpServer tls(pki.tlsServer("IP:127.0.0.1"));
    std::atomic<int> plainHits{0};
    // Takes a function rather than a string because ports are unknown until start(). The target is
    // built when a request comes in, by which time both servers are up.
    auto redirect = [](std::function<std::string()> to) {
        return [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to()); };
    };
    plain.server().Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
        // Counted on the server's threads and read by the test, hence the atomic.
        ++plainHits;
        res.set_content("in the clear", "text/plain");
    });
    plain.server().Get("/up", redirect([&] { return tls.url("/secret", "https"); }));
    plain.server().Get("/up-down", redirect([&] { return tls.url("/down", "https"); }));
    tls.server().Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("over tls", "text/plain");
    });
    tls.server().Get("/down", redirect([&] { return plain.url("/hello"); }));
    tls.server().Get("/down-shouting", redirect([&] { return "HTTP" + plain.url("/hello").substr(4); }));
    // A relative target names no scheme and stays on https, so it must not be taken for a
    // downgrade.
    tls.server().Get("/sideways", redirect([&] { return "/secret"; }));
    ASSERT_TRUE(plain.start());
    ASSERT_TRUE(tls.start());

    CurlHttpOptions options;
    options.caBundle = pki.caFile();
    CurlHttpClient client(options);
    struct Case {
        std::string url;
        const char* expected;  // the body, or nullptr when refused
    };
    // Built after both start() calls, since url() needs the ports. The chain /up-down goes from
    // http to https /down and then to http /hello: the first hop is allowed, the second is not.
    const Case cases[] = {
        {tls.url("/down", "https"), nullptr},
        {tls.url("/down-shouting", "https"), nullptr},
        {plain.url("/up-down"), nullptr},  // a downgrade later in the chain
        {plain.url("/up"), "over tls"},    // upgrades are fine
        {tls.url("/sideways", "https"), "over tls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto req = client.get(c.url);
        pollUntilDone(client, *req);
        if (c.expected) {
            EXPECT_FALSE(req->failed()) << req->error();
            EXPECT_EQ(req->text(), c.expected);
        } else {
            EXPECT_TRUE(req->failed());
            EXPECT_EQ(req->error(), "refused a redirect from https to http");
        }
    }
    // An error alone would not prove much, as the request could have gone out in the clear first.
    // No hit means it was stopped before being sent.
    EXPECT_EQ(plainHits, 0);
}

}  // namespace
}  // namespace bc

/*
 * Tests the sandbox ad server over real loopback connections, comparing its replies, status codes
 * and kept records with what a client should see. The fixture starts a fresh server for each of
 * its tests, so records begin empty; the standalone tests build servers with their own options.
 * Delays, faults and replaced bodies are set per path on a running server and stay until they are
 * set again or behave() is called. Raw sockets take the place of the HTTP client where the exact
 * request target or a very slow sender matters.
 */
#include "servers/adserver/AdServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Fetch.h"
#include "platform/json/JsonNode.h"

namespace bc {
namespace {

using test::fetch;

// A parse error is reported without ending the test, as ASSERT cannot be used in a function that
// returns a value. The caller gets an empty node, so its own checks fail instead of reading a
// failed result.
JsonNode parsedOrFail(std::string_view text) {
    const JsonParseResult r = parseJson(text);
    EXPECT_TRUE(r) << r.error << "\n" << text;
    return r ? *r : JsonNode{};
}

// Turns the one-based number after the last dash into a zero-based index: an id ending in "-2"
// gives 1. Without a dash, npos + 1 wraps to 0 and the whole id is read as the number; std::stoi
// throws if no number is there.
int placementIndex(const std::string& id) {
    const auto dash = id.rfind('-');
    return std::stoi(id.substr(dash + 1)) - 1;
}

class AdServerTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running against a server that never started.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.error(); }
    // The base address ends in a slash, so paths are given without a leading one.
    std::string url(const std::string& path) const { return server.baseUrl() + path; }

    AdServer server;
    // Declared after the server and therefore destroyed before it.
    CurlHttpClient http;
};

TEST_F(AdServerTest, ServesOnLoopbackAtItsBaseUrl) {
    EXPECT_TRUE(server.running());
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
}

TEST_F(AdServerTest, ConfigurationIsOneObjectWrappedInOneCharacterEachSide) {
    auto req = fetch(http, url("get_app_cliente?id=7&version=1&user=admin"));
    ASSERT_FALSE(req->failed()) << req->error();
    const std::string body = req->text();
    // Must hold before the lines below: front() and back() need characters to read, and size() - 2
    // would wrap round on a shorter body.
    ASSERT_GE(body.size(), 2u);
    EXPECT_EQ(body.front(), '[');
    EXPECT_EQ(body.back(), ']');
    // The brackets are cut off as plain characters before parsing, and what remains has to be an
    // object by itself. The view points into body, which must stay alive during the parse.
    const JsonNode config = parsedOrFail(std::string_view(body).substr(1, body.size() - 2));
    ASSERT_TRUE(config.isObject());

    EXPECT_GT(config["tiempo_entre_inter"].asInt(), 0);
    EXPECT_GT(config["tiempo_entre_inters"].size(), 0u);
    EXPECT_GT(config["categories"].size(), 0u);
    const std::set<std::string> networks = {"Admob", "Facebook", "Ludora", "Nuestra"};
    std::set<std::string> usedNetworks;
    std::set<std::pair<std::string, int>> placements;
    for (JsonNode u : config["ubicaciones"]) {
        const std::string id = u["id_ubicacion"].asString();
        const std::string kind = u["nombre_ubicacion"].asString();
        // Only this kind is brought to lower case; the others are compared as the server writes
        // them. Together with the index it identifies a placement, so ids ending in "-1" and "-2"
        // give interstitial 0 and 1.
        placements.emplace(kind == "Interstitial" ? "interstitial" : kind, placementIndex(id));
        const std::string res = u["resolucion_ubicacion"].asString();
        EXPECT_NE(res.find('x'), std::string::npos) << res;
        EXPECT_TRUE(u["orden_redes"].isArray());
        for (JsonNode n : u["orden_redes"]) {
            EXPECT_TRUE(networks.count(n.asString())) << n.asString();
            usedNetworks.insert(n.asString());
        }
        EXPECT_TRUE(u["ignorarTiempos"].isBool());
    }
    const std::set<std::pair<std::string, int>> expected = {
        {"banner", 0}, {"interstitial", 0}, {"interstitial", 1}, {"incentivado", 0}};
    EXPECT_EQ(placements, expected);
    // Each name was checked against the known networks above; equality here adds that every known
    // network is used by some placement.
    EXPECT_EQ(usedNetworks, networks);
}

TEST_F(AdServerTest, CampaignResourcesOfEveryKindPointBackAtTheServer) {
    auto req = fetch(http, url("get_campanas_cliente?pais=ES&idioma=es&categorias[]=musica"
                               "&plataforma=Android&user=admin&id=7&version=1"));
    ASSERT_FALSE(req->failed()) << req->error();
    const JsonNode campaigns = parsedOrFail(req->text());
    ASSERT_TRUE(campaigns.isArray());
    EXPECT_GE(campaigns.size(), 2u);
    std::set<std::string> kinds;
    for (JsonNode c : campaigns) {
        EXPECT_FALSE(c["_id"].asString().empty());
        EXPECT_GT(c["id_app"].asInt(), 0);
        ASSERT_GT(c["recursos"].size(), 0u);
        for (JsonNode r : c["recursos"]) {
            kinds.insert(r["tipo"].asString());
            EXPECT_EQ(r["plataforma"].asString(), "Android");
            const std::string page = r["url"].asString();
            // rfind from position 0 finds only a match at the very start, so this is a prefix
            // test. It is an ASSERT so that an address elsewhere is never fetched by the next
            // step.
            ASSERT_EQ(page.rfind(server.baseUrl(), 0), 0u) << page;
            auto html = fetch(http, page);
            EXPECT_FALSE(html->failed()) << page << ": " << html->error();
            EXPECT_NE(html->text().find("<html"), std::string::npos) << page;
        }
    }
    // The kinds are collected over all campaigns; a single campaign need not offer every one.
    for (const char* kind : {"Banner", "Interstitial", "Incentivado", "Nativo"}) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
    }
}

TEST_F(AdServerTest, ServesTheDefaultHouseAdPages) {
    for (const char* page : {"defaultBannerAndroid.html", "defaultInterAndroid.html",
                             "defaultIncentivadoAndroid.html"}) {
        // The query must not take part in finding the page file.
        auto req = fetch(http, url(std::string("publi/htmls/") + page + "?enviar_eventos=true"));
        EXPECT_FALSE(req->failed()) << page << ": " << req->error();
        EXPECT_NE(req->text().find("<html"), std::string::npos) << page;
    }
    // An unknown page has to give 404, which shows that the replies above are not one answer given
    // to every name.
    auto missing = fetch(http, url("publi/htmls/nope.html"));
    EXPECT_EQ(missing->status(), 404);
}

TEST_F(AdServerTest, NeverServesFilesOutsideThePagesFolder) {
    // The targets climb out with plain dots, encoded dots, an encoded slash and two levels, then
    // name the data file directly and an absolute path after a double slash.
    for (const char* target :
         {"/publi/../get_app_cliente.json", "/publi/%2e%2e/get_app_cliente.json",
          "/publi/..%2fget_app_cliente.json", "/publi/htmls/../../get_app_cliente.json",
          "/get_app_cliente.json", "/publi//etc/passwd"}) {
        // Sent over a raw connection because curl by default resolves dot segments in a path
        // before sending it, and the server would then never see them.
        const std::string reply = test::rawGet(server.port(), target);
        // This key belongs to the configuration, so its presence would mean that the data file was
        // served. The next check looks in the same way for the password file's text.
        EXPECT_EQ(reply.find("ubicaciones"), std::string::npos) << target;
        EXPECT_EQ(reply.find("root:"), std::string::npos) << target;
        EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), std::string::npos) << target << "\n" << reply;
    }
}

TEST_F(AdServerTest, RegistrationsAnswerRecibidoAndKeepTheirParametersInOrder) {
    auto req = fetch(http, url("analytic-recieve?i=7&n=Baila%20Caras&p=Android&c=ES&l=es"
                               "&d=a%26b&v=1.2"));
    ASSERT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->text(), "recibido");
    const auto regs = server.registrations();
    ASSERT_EQ(regs.size(), 1u);
    // Values are decoded after the query is split at its ampersands: a%26b stays one value and
    // becomes a&b. Decoding first would cut it in two.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"i", "7"},  {"n", "Baila Caras"}, {"p", "Android"}, {"c", "ES"},
        {"l", "es"}, {"d", "a&b"},         {"v", "1.2"}};
    EXPECT_EQ(regs[0].params, expected);
    EXPECT_EQ(regs[0].param("d"), "a&b");
    // A parameter that was not sent gives nullopt, which keeps it apart from one sent with an
    // empty value.
    EXPECT_EQ(regs[0].param("x"), std::nullopt);
    EXPECT_EQ(regs[0].path, "/analytic-recieve");
}

TEST_F(AdServerTest, RecordsEveryRequestWithPathAndQuery) {
    fetch(http, url("get_campanas_cliente?pais=ES&categorias%5B%5D=b&categorias[]=a&empty=&flag"));
    fetch(http, url("no/such/path?x=1"));
    fetch(http, url("get_app_cliente"));
    const auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].path, "/get_campanas_cliente");
    // The query is kept exactly as sent, while the parameters are decoded. Both spellings of
    // categorias[] therefore become the same key, repeated keys stay separate and in order, and a
    // bare flag gets an empty value.
    EXPECT_EQ(reqs[0].query, "pais=ES&categorias%5B%5D=b&categorias[]=a&empty=&flag");
    const std::vector<std::pair<std::string, std::string>> params = {
        {"pais", "ES"}, {"categorias[]", "b"}, {"categorias[]", "a"}, {"empty", ""}, {"flag", ""}};
    EXPECT_EQ(reqs[0].params, params);
    // Requests for paths the server does not know are recorded too.
    EXPECT_EQ(reqs[1].path, "/no/such/path");
    EXPECT_EQ(reqs[2].query, "");
    // None of the three requests went to the analytics path, so they count as requests but not as
    // registrations.
    EXPECT_TRUE(server.registrations().empty());
    server.clearRecords();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AdServerTest, MisbehavesPerPathAsTold) {
    struct Case {
        AdServerFault fault;
        bool failed;
        long status;
        const char* error;
    };
    const Case cases[] = {
        {AdServerFault::ServerError, true, 500, "HTTP error 500"},
        {AdServerFault::Garbage, false, 200, ""},
        {AdServerFault::Empty, false, 200, ""},
        {AdServerFault::Drop, true, 0, "Empty reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // A new setting replaces the path's former one, so the loop needs no behave() between
        // cases.
        server.misbehave("get_app_cliente", {.fault = c.fault});
        auto bad = fetch(http, url("get_app_cliente?id=7"));
        auto good = fetch(http, url("get_campanas_cliente"));  // other paths are untouched
        EXPECT_EQ(bad->failed(), c.failed);
        EXPECT_EQ(bad->status(), c.status);
        EXPECT_NE(bad->error().find(c.error), std::string::npos) << bad->error();
        EXPECT_FALSE(good->failed()) << good->error();
        const std::string body = bad->text();
        if (c.fault == AdServerFault::Garbage) {
            EXPECT_FALSE(body.empty());
            EXPECT_FALSE(parseJson(body));
            // The real configuration is parsed without its first and last characters, so the
            // garbage must be unreadable in that form as well.
            EXPECT_FALSE(parseJson(body.substr(1, body.size() - 2)));
        }
        if (c.fault == AdServerFault::Empty) {
            EXPECT_EQ(body, "");
        }
    }
    server.behave();
    auto again = fetch(http, url("get_app_cliente?id=7"));
    EXPECT_FALSE(again->failed()) << again->error();
    EXPECT_EQ(again->text().front(), '[');
}

TEST_F(AdServerTest, ASlowPathRepliesOverManyPolls) {
    // A leading slash is accepted here, while other tests name the path without one.
    server.misbehave("/analytic-recieve", {.delay = std::chrono::milliseconds(300)});
    int polls = 0;
    auto req = fetch(http, url("analytic-recieve?i=1"), &polls);
    EXPECT_EQ(req->text(), "recibido");
    // Many polls mean that the client comes back from each one while the reply is pending, instead
    // of blocking until it arrives.
    EXPECT_GT(polls, 5);
    server.misbehave("/analytic-recieve", {.delay = std::chrono::milliseconds(200),
                                           .fault = AdServerFault::ServerError});
    auto slowFailure = fetch(http, url("analytic-recieve?i=2"), &polls);
    EXPECT_EQ(slowFailure->status(), 500);
    EXPECT_GT(polls, 5);
    EXPECT_EQ(server.registrations().size(), 1u);  // the failed one registered nothing
}

TEST_F(AdServerTest, OverriddenBodiesAreShapedLikeTheirPath) {
    server.overrideBody("get_app_cliente", R"({"ubicaciones": []})");
    server.overrideBody("get_campanas_cliente", R"([{"url": "{{base_url}}x"}])");
    // The configuration path adds its enclosing brackets to the replaced body, while the campaigns
    // path sends it as given. In both, the base_url mark would be filled in on sending; here it
    // turns into the server's address followed by x.
    EXPECT_EQ(fetch(http, url("get_app_cliente"))->text(), R"([{"ubicaciones": []}])");
    EXPECT_EQ(fetch(http, url("get_campanas_cliente"))->text(),
              R"([{"url": ")" + server.baseUrl() + R"(x"}])");
    server.behave();
    // behave() drops replaced bodies as well as faults, so the stock configuration is back.
    EXPECT_NE(fetch(http, url("get_app_cliente"))->text().find("Bailacaras"), std::string::npos);
}

TEST(AdServer, StopCutsAWaitingReplyShort) {
    AdServer server;
    ASSERT_TRUE(server.start());
    server.misbehave("get_app_cliente", {.delay = std::chrono::hours(1)});
    CurlHttpClient http;
    auto req = http.get(server.baseUrl() + "get_app_cliente");
    // The client moves forward only inside poll(), so it has to be polled for the request to reach
    // the server. The request is recorded before the delay starts, and this loop relies on that.
    while (server.requests().empty()) {  // the server holds the request
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server.stop();  // would take the hour if the delay were not cut short
    EXPECT_FALSE(server.running());
    fetch(http, req->url());  // the cut-short request still ends
}

TEST(AdServer, StartFailsClearlyOnABadDataFolderOrABusyPort) {
    AdServer noData({.dataDir = "/nonexistent/adserver-data"});
    EXPECT_FALSE(noData.start());
    EXPECT_NE(noData.error().find("/nonexistent/adserver-data/get_app_cliente.json"),
              std::string::npos)
        << noData.error();

    AdServer first;
    ASSERT_TRUE(first.start());
    // The first server must stay alive and running here, since it is what keeps the port busy.
    AdServer second({.port = first.port()});
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.error().find(std::to_string(first.port())), std::string::npos);

    // A port above 65535 has to be refused; cut to sixteen bits, 70000 would quietly become 4464.
    AdServer outOfRange({.port = 70000});
    EXPECT_FALSE(outOfRange.start());
}

TEST(AdServer, ListensOnAGivenPort) {
    // The probe lets the system find a free port, then has to release it before the second server
    // can take it.
    AdServer probe;
    ASSERT_TRUE(probe.start());
    const int port = probe.port();
    probe.stop();
    AdServer server({.port = port});
    ASSERT_TRUE(server.start()) << server.error();
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(port) + "/");
    CurlHttpClient http;
    EXPECT_EQ(fetch(http, server.baseUrl() + "analytic-recieve")->text(), "recibido");
}

TEST(AdServer, KeepsOnlyItsLatestRecords) {
    AdServer server({.keptRecords = 3});
    ASSERT_TRUE(server.start());
    CurlHttpClient http;
    // Each fetch adds one entry to the requests and one to the registrations. With three kept,
    // entries 1 and 2 fall out of both lists and 3 to 5 remain, oldest first.
    for (int i = 1; i <= 5; ++i) {
        fetch(http, server.baseUrl() + "analytic-recieve?i=" + std::to_string(i));
    }
    for (const auto& records : {server.requests(), server.registrations()}) {
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records.front().query, "i=3");
        EXPECT_EQ(records.back().query, "i=5");
    }
}

// Connects `count` clients that send a request head a byte at a time, quicker
// than any read time-out, for as long as the test runs (30 s at most).
class TricklingClients {
  public:
    TricklingClients(int port, int count) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        for (int i = 0; i < count; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                // The head never gets its closing blank line, so the server goes on waiting for
                // the rest. Each later byte only lengthens the X-Slow value.
                const std::string start = "GET /get_app_cliente HTTP/1.1\r\nX-Slow: ";
                send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            }
            fds_.push_back(fd);
            // The listen queue is short: a burst of connects would wait out SYN retries.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Started after the list of sockets is complete. The list does not change while the thread
        // runs, so only the stop flag has to be atomic.
        thread_ = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!stop_ && std::chrono::steady_clock::now() < until) {
                // Once the server has cut a client, MSG_NOSIGNAL makes the send fail instead of
                // killing the test with SIGPIPE. MSG_DONTWAIT keeps one full socket from holding
                // up the others.
                for (int fd : fds_) send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~TricklingClients() {
        // The thread must have ended before the sockets are closed, or it could write to a
        // descriptor number already given to another connection.
        stop_ = true;
        thread_.join();
        for (int fd : fds_) close(fd);
    }

  private:
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(AdServer, SlowClientsAreCutSoOthersAreStillServed) {
    using namespace std::chrono_literals;
    // The limit has to cover reading the whole request. A byte arrives about every 50 ms, so a
    // limit on the gap between bytes would never cut these clients.
    AdServer server({.requestReadLimit = 1000ms});
    ASSERT_TRUE(server.start());
    TricklingClients slow(server.port(), 17);  // one more than the server's workers
    std::this_thread::sleep_for(100ms);        // let them take the workers first
    CurlHttpClient http;
    auto req = fetch(http, server.baseUrl() + "get_app_cliente");
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->text().front(), '[');
}

TEST(AdServer, ASlowHandlerIsNotASlowClient) {
    using namespace std::chrono_literals;
    AdServer server({.requestReadLimit = 200ms});
    ASSERT_TRUE(server.start());
    // The delay of 700 ms is well past the 200 ms read limit. The reply still arrives because the
    // limit stops counting once the request has been read.
    server.misbehave("analytic-recieve", {.delay = 700ms});
    CurlHttpClient http;
    EXPECT_EQ(fetch(http, server.baseUrl() + "analytic-recieve")->text(), "recibido");
}

}  // namespace
}  // namespace bc

#pragma once
// The sandbox ad server: what the app's ad server, analytics server and
// house-ad page server answer, served on 127.0.0.1 from a data folder, so the
// whole app runs with no outside network. Tests also make it misbehave.
//
// Paths (the base address is baseUrl(), "http://127.0.0.1:PORT/"):
//   get_app_cliente       the app configuration, get_app_cliente.json wrapped in
//                         "[" and "]" (the client drops one character at each end)
//   get_campanas_cliente  the house-ad campaigns, get_campanas_cliente.json
//   analytic-recieve      "recibido"; each registration's query is remembered
//   publi/...             static pages from the folder publi/
// "{{base_url}}" in either JSON file becomes baseUrl(), so campaign resources
// point back at this server whatever its port.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bc {

enum class AdServerFault {
    None,
    ServerError,  // HTTP 500
    Garbage,      // 200 with a body that is neither JSON nor valid UTF-8
    Drop,         // the connection is closed without a byte of reply
    Empty,        // 200 with an empty body
};

struct AdServerMisbehaviour {
    std::chrono::milliseconds delay{0};  // waited before answering (or failing)
    AdServerFault fault = AdServerFault::None;
};

struct AdServerRequest {
    std::string path;                                         // decoded, with its leading '/'
    std::string query;                                        // as sent, without the '?'
    std::vector<std::pair<std::string, std::string>> params;  // decoded, in order
    // The first value of `key`, or nullopt when the query lacks it.
    std::optional<std::string> param(std::string_view key) const;
};

// The data folder the program carries (servers/adserver/data in its data folder).
std::string defaultAdServerDataDir();

struct AdServerOptions {
    std::string dataDir = defaultAdServerDataDir();
    int port = 0;  // 0: any free port
    // Requests and registrations remembered, the latest ones: a server that
    // runs for long keeps no more than these.
    std::size_t keptRecords = 1000;
    // The longest a connection may take to send one request (head and body),
    // however it trickles, and the longest it may sit idle between requests.
    // Slow clients are cut then, so that they cannot hold every worker.
    std::chrono::milliseconds requestReadLimit = std::chrono::seconds(5);
};

class AdServer {
  public:
    explicit AdServer(AdServerOptions options = {});
    ~AdServer();  // stops
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // Binds 127.0.0.1 and serves from a thread of its own. False, with
    // error() set and logged, when the data folder lacks either JSON file or
    // the port cannot be bound. A server serves once: after stop(), make a new one.
    bool start();
    // Stops serving; waits for running requests, cutting delays short.
    void stop();
    bool running() const;
    const std::string& error() const;
    int port() const;
    std::string baseUrl() const;

    // `path` with or without its leading '/': "get_app_cliente".
    void misbehave(std::string_view path, AdServerMisbehaviour how);
    // Serves `body` (200) at `path` instead of what the path answers; the
    // configuration's wrapping and the placeholder still apply. An overridden
    // analytic-recieve records no registration.
    void overrideBody(std::string_view path, std::string body);
    // Back to the data folder's answers everywhere.
    void behave();

    // The requests received (the latest keptRecords), oldest first, whatever
    // was answered.
    std::vector<AdServerRequest> requests() const;
    // The analytic-recieve requests answered "recibido" (the latest keptRecords).
    std::vector<AdServerRequest> registrations() const;
    void clearRecords();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bc

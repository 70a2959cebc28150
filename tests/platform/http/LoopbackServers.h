#pragma once
// Servers on 127.0.0.1 for the HTTP client's tests: a cpp-httplib server (plain
// or TLS) and a raw socket server that misbehaves below HTTP. Every one picks a
// free port and stops in its destructor.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"

namespace bc::test {

// Runs `server` on 127.0.0.1 in a thread of its own.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>());
    ~LoopbackHttpServer();
    httplib::Server& server() { return *server_; }
    // Binds and starts serving; false when it could not.
    bool start();
    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& scheme = "http") const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    int port_ = -1;
};

// How a RawReplyServer writes: `burst` bytes at once, then the rest one byte
// every `gap`; with `hold`, the connection then stays open, silent, until the
// server stops.
struct RawPace {
    std::size_t burst = std::string::npos;
    std::chrono::milliseconds gap{0};
    bool hold = false;
};

// Accepts connections and answers each with `reply` written raw (after reading
// the request head), then closes. An empty reply closes without a byte.
class RawReplyServer {
  public:
    explicit RawReplyServer(std::string reply, RawPace pace = {});
    ~RawReplyServer();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

  private:
    void answer(int client);

    std::string reply_;
    RawPace pace_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound once, then closed).
int closedPort();

// Keys and certificates made at test time: a CA, and leaves it signed for a
// subject-alternative-name such as "IP:127.0.0.1" or "DNS:other.test".
class TestPki {
  public:
    TestPki();
    ~TestPki();
    // A TLS server presenting a leaf for `san`, signed by this CA.
    std::unique_ptr<httplib::Server> tlsServer(const std::string& san);
    // A PEM file holding the CA certificate (no key), for the client's trust.
    const std::string& caFile() const { return caFile_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string caFile_;
};

// Polls `client` until `request` ends (or 20 s pass); returns the poll count.
int pollUntilDone(HttpClient& client, const HttpRequest& request);

}  // namespace bc::test

#include "servers/adserver/AdServer.h"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/files/ProgramData.h"
#include "platform/json/JsonNode.h"

namespace bc {
namespace {

constexpr const char* kConfigFile = "get_app_cliente.json";
constexpr const char* kCampaignsFile = "get_campanas_cliente.json";
constexpr const char* kBasePlaceholder = "{{base_url}}";
// A delayed request keeps its worker for the whole delay, so the pool needs spare threads for the
// other requests.
constexpr std::size_t kWorkerThreads = 16;

// Rules are looked up by the request's path, which starts with a slash, so a name given without
// one gets it here. An empty path becomes "/".
std::string normalPath(std::string_view path) {
    std::string p(path);
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    return p;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Query decoding: %XX becomes its byte and '+' a space; a '%' that starts no
// escape stays as it is.
std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // Tested on the raw text, so an encoded plus, %2B, still comes out as '+'.
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter J. The test on i + 2 leaves a cut-off "%4"
            // at the end of the text unchanged.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits the raw query itself, keeping the order and any repeated keys. Splitting comes before
// decoding, so an encoded '&' or '=' stays inside its value. "a=1&&b&c=x=y" gives a = "1", b = ""
// and c = "x=y".
AdServerRequest recordOf(const httplib::Request& req) {
    AdServerRequest r;
    r.path = req.path;
    const auto q = req.target.find('?');
    if (q != std::string::npos) r.query = req.target.substr(q + 1);
    std::string_view rest = r.query;
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            r.params.emplace_back(decode(pair), "");
        } else {
            r.params.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        }
    }
    return r;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file is not an error: copying no characters sets the fail bit on s, not on in, and
    // the result is an empty string.
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, since it would match at every step and the loop
// would not end.
void replaceAll(std::string& s, std::string_view from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

// Ports are stored in network byte order, hence ntohs. Other socket families give -1, which
// matches no real port.
int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Calls `visit(fd, inode, remotePort)` for each connected socket of this
// process whose local port is `localPort`; stops when it returns false.
// cpp-httplib does not hand out its sockets, so they are found among our file
// descriptors by their port numbers.
template <typename Visit>
void forEachConnection(int localPort, Visit visit) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        struct stat st {};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0 ||
            getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) {
            continue;  // the listener has no peer
        }
        if (portOf(local) != localPort) continue;
        if (!visit(static_cast<int>(fd), st.st_ino, portOf(peer))) break;
    }
    closedir(dir);
}

// Closes the connection a request came on, before any reply is written.
bool shutdownConnection(int localPort, int remotePort) {
    bool done = false;
    forEachConnection(localPort, [&](int fd, ino_t, int peer) {
        if (peer != remotePort) return true;
        shutdown(fd, SHUT_RDWR);
        done = true;
        return false;
    });
    return done;
}

const char kGarbage[] =
    "\x89PNG\r\n\x1a\n<html><body><h1>502 Bad Gateway</h1></body></html>\xff\xfe\x00{[";

}  // namespace

// The first of several equal keys wins. A key sent without a value gives an empty string, and only
// an absent key gives nullopt.
std::optional<std::string> AdServerRequest::param(std::string_view key) const {
    for (const auto& [k, v] : params) {
        if (k == key) return v;
    }
    return std::nullopt;
}

std::string defaultAdServerDataDir() {
    return programDataFolder() + "/servers/adserver/data";
}

struct AdServer::Impl {
    AdServerOptions options;
    httplib::Server server;
    std::thread thread;
    // Atomic because the server thread sets it while start() polls it.
    std::atomic<bool> finished{false};
    bool started = false;
    int port = -1;
    std::string error;

    mutable std::mutex mutex;
    std::condition_variable wake;  // cuts delays short on stop()
    bool stopping = false;
    std::map<std::string, AdServerMisbehaviour> misbehaviours;
    std::map<std::string, std::string> overrides;
    std::deque<AdServerRequest> requests;
    std::deque<AdServerRequest> registrations;

    // Slow clients. A connection is being read from the moment it is seen (or
    // its last reply went out) until its request reaches a handler; the
    // watchdog cuts one that is read from for longer than requestReadLimit.
    using Clock = std::chrono::steady_clock;
    std::thread watchdog;
    std::map<int, int> handling;                 // remote port -> requests in a handler
    std::map<int, Clock::time_point> repliedAt;  // remote port -> its last reply
    struct Watched {
        Clock::time_point since;
        bool cut = false;
    };
    std::map<ino_t, Watched> watched;  // the watchdog's own

    void watch() {
        const auto period = std::max(std::chrono::milliseconds(10), options.requestReadLimit / 10);
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, period, [this] { return stopping; })) {
            lock.unlock();
            sweep();
            lock.lock();
        }
    }

    // One look at every connection: cuts those read from for too long.
    void sweep() {
        const auto now = Clock::now();
        std::map<ino_t, Watched> seen;
        std::set<int> peers;
        forEachConnection(port, [&](int fd, ino_t inode, int peer) {
            const auto old = watched.find(inode);
            Watched w = old != watched.end() ? old->second : Watched{now};
            peers.insert(peer);
            bool busy = false;
            Clock::time_point replied{};
            {
                std::lock_guard lock(mutex);
                busy = handling.count(peer) > 0;
                if (auto it = repliedAt.find(peer); it != repliedAt.end()) replied = it->second;
            }
            if (!w.cut && !busy && now - std::max(w.since, replied) >= options.requestReadLimit) {
                shutdown(fd, SHUT_RDWR);  // the worker's read ends at once
                w.cut = true;
            }
            seen.emplace(inode, w);
            return true;
        });
        watched = std::move(seen);
        // Forget connections that are gone, whether or not their reply went out.
        std::lock_guard lock(mutex);
        std::erase_if(handling, [&](const auto& e) { return !peers.count(e.first); });
        std::erase_if(repliedAt, [&](const auto& e) { return !peers.count(e.first); });
    }

    // A request has been read: it is the handler's now, not the watchdog's.
    void handlerBegins(int remotePort) {
        std::lock_guard lock(mutex);
        ++handling[remotePort];
    }
    void replySent(int remotePort) {
        std::lock_guard lock(mutex);
        if (auto it = handling.find(remotePort); it != handling.end() && --it->second <= 0) {
            handling.erase(it);
        }
        repliedAt[remotePort] = Clock::now();
    }

    // Under `mutex`.
    void remember(std::deque<AdServerRequest>& records, AdServerRequest r) const {
        records.push_back(std::move(r));
        while (records.size() > options.keptRecords) records.pop_front();
    }

    // Only meaningful once start() has bound a port; until then port is -1.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    bool fail(std::string message) {
        error = std::move(message);
        logError("adserver: " + error);
        return false;
    }

    // What `path` answers with `body`: the configuration wrapped in one
    // character at each end, the base address filled in.
    std::string shaped(const std::string& path, std::string body) const {
        // The base address ends in a slash, so a data file writes the placeholder directly before
        // a relative path, as in {{base_url}}publi/a.png.
        replaceAll(body, kBasePlaceholder, baseUrl());
        return path == "/get_app_cliente" ? "[" + trimmed(std::move(body)) + "]" : body;
    }

    // Serves the data file `file` at `path`, or a 500 when it cannot be read.
    void serveFile(const std::string& path, const char* file, httplib::Response& res) const {
        // Read again for each request, so an edited data file shows without a restart.
        const std::string name = options.dataDir + "/" + file;
        auto body = readFile(name);
        if (!body) {
            logError("adserver: cannot read " + name);
            res.status = 500;
            return;
        }
        res.set_content(shaped(path, std::move(*body)), "application/json");
    }

    // Runs before routing: records the request, then plays its misbehaviour.
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& req,
                                                   httplib::Response& res) {
        handlerBegins(req.remote_port);
        AdServerMisbehaviour how;
        std::optional<std::string> override;
        {
            std::lock_guard lock(mutex);
            remember(requests, recordOf(req));
            if (auto it = misbehaviours.find(req.path); it != misbehaviours.end()) how = it->second;
            if (auto it = overrides.find(req.path); it != overrides.end()) override = it->second;
        }
        if (how.delay.count() > 0) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, how.delay, [this] { return stopping; });
        }
        switch (how.fault) {
            case AdServerFault::None:
                if (!override) return httplib::Server::HandlerResponse::Unhandled;
                res.set_content(shaped(req.path, std::move(*override)), "application/json");
                break;
            case AdServerFault::ServerError:
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
                break;
            case AdServerFault::Garbage:
                res.status = 200;
                res.set_content(std::string(kGarbage, sizeof kGarbage - 1), "application/json");
                break;
            case AdServerFault::Empty:
                res.status = 200;
                res.set_content("", "application/json");
                break;
            case AdServerFault::Drop:
                if (!shutdownConnection(req.local_port, req.remote_port)) {
                    // Still a dropped connection: the head goes out, the body never.
                    logWarning("adserver: socket not found; dropping after the head instead");
                    res.set_content_provider(
                        100, "application/json",
                        [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                }
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    }

    void routes() {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            return beforeRouting(req, res);
        });
        server.set_logger(
            [this](const httplib::Request& req, const httplib::Response&) { replySent(req.remote_port); });
        server.Get("/get_app_cliente", [this](const httplib::Request& req, httplib::Response& res) {
            serveFile(req.path, kConfigFile, res);
        });
        server.Get("/get_campanas_cliente",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       serveFile(req.path, kCampaignsFile, res);
                   });
        server.Get("/analytic-recieve",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       {
                           std::lock_guard lock(mutex);
                           remember(registrations, recordOf(req));
                       }
                       res.set_content("recibido", "text/html");
                   });
        const std::string pages = options.dataDir + "/publi";
        if (std::filesystem::is_directory(pages)) {
            server.set_mount_point("/publi", pages);
        } else {
            logWarning("adserver: no folder " + pages + "; no static pages served");
        }
    }
};

AdServer::AdServer(AdServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

// The server thread works on the Impl, and destroying a joinable std::thread terminates the
// process, so it has to be joined before the members go.
AdServer::~AdServer() {
    stop();
}

bool AdServer::start() {
    Impl& m = *impl_;
    if (m.thread.joinable()) return true;
    if (m.started) return m.fail("a stopped server does not start again; make a new one");
    m.error.clear();
    for (const char* file : {kConfigFile, kCampaignsFile}) {
        const std::string path = m.options.dataDir + "/" + file;
        const auto text = readFile(path);
        if (!text) return m.fail("cannot read " + path);
        // Served as they are (a sandbox may serve broken data on purpose), but said.
        if (const auto parsed = parseJson(*text); !parsed) {
            logWarning("adserver: " + path + " is not valid JSON: " + parsed.error);
        }
    }
    if (m.options.port < 0 || m.options.port > 65535) {
        return m.fail("port " + std::to_string(m.options.port) + " is out of range");
    }
    m.server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Idle keep-alive connections hold a worker each, and stop() waits them out.
    m.server.set_keep_alive_timeout(1);
    // A reply goes out in two writes (head, body); without this the second
    // waits for the client's delayed acknowledgement, some 40 ms a request.
    m.server.set_tcp_nodelay(true);
    m.server.set_read_timeout(m.options.requestReadLimit);
    m.server.set_write_timeout(m.options.requestReadLimit);
    // cpp-httplib's default sets SO_REUSEPORT, which would let a second server
    // bind a port already serving and take half its requests. Reusing the
    // address of a closed listener is all we want.
    m.server.set_socket_options([](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m.started = true;
    m.routes();
    if (m.options.port == 0) {
        m.port = m.server.bind_to_any_port("127.0.0.1");
    } else {
        m.port = m.server.bind_to_port("127.0.0.1", m.options.port) ? m.options.port : -1;
    }
    if (m.port <= 0) {
        return m.fail("cannot listen on 127.0.0.1:" + std::to_string(m.options.port));
    }
    {
        std::lock_guard lock(m.mutex);
        m.stopping = false;
    }
    m.finished = false;
    m.thread = std::thread([&m] {
        // A client that hangs up mid-reply must cost us an EPIPE, not the
        // process; the worker threads inherit this mask.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        m.server.listen_after_bind();
        m.finished = true;
    });
    m.watchdog = std::thread([&m] { m.watch(); });
    // stop() does nothing before the server runs; wait for it to.
    while (!m.server.is_running() && !m.finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    logInfo("adserver: serving " + m.options.dataDir + " at " + m.baseUrl());
    return true;
}

void AdServer::stop() {
    Impl& m = *impl_;
    if (!m.thread.joinable()) return;
    {
        std::lock_guard lock(m.mutex);
        m.stopping = true;
    }
    m.wake.notify_all();
    m.server.stop();
    m.thread.join();
    m.watchdog.join();
}

bool AdServer::running() const {
    return impl_->thread.joinable() && impl_->server.is_running();
}
const std::string& AdServer::error() const {
    return impl_->error;
}
int AdServer::port() const {
    return impl_->port;
}
std::string AdServer::baseUrl() const {
    return impl_->baseUrl();
}

void AdServer::misbehave(std::string_view path, AdServerMisbehaviour how) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier rule for the path; it then holds for every request there until behave()
    // or another call.
    impl_->misbehaviours[normalPath(path)] = how;
}

void AdServer::overrideBody(std::string_view path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    // The body still passes through shaped() when served, so it may use the placeholder and must
    // not bring the configuration's outer brackets itself.
    impl_->overrides[normalPath(path)] = std::move(body);
}

// Requests already in a delay keep the rule they copied.
void AdServer::behave() {
    std::lock_guard lock(impl_->mutex);
    impl_->misbehaviours.clear();
    impl_->overrides.clear();
}

std::vector<AdServerRequest> AdServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

std::vector<AdServerRequest> AdServer::registrations() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->registrations.begin(), impl_->registrations.end()};
}

// Empties the records only; delays, faults and replacement bodies stay in force.
void AdServer::clearRecords() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
    impl_->registrations.clear();
}

}  // namespace bc

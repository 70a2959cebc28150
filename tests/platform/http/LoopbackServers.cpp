/*
 * Provides the servers, certificates and polling loop that the HTTP tests stand on. Each server
 * listens on a port picked by the kernel and runs in its own thread, which the destructor stops
 * and joins. The raw server writes its bytes straight to the socket at a set pace, so it can break
 * or stall a reply in ways an HTTP library would not. TestPki makes a CA in memory, writes its
 * certificate to a temporary file and signs leaves for TLS servers with it.
 */
#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bc::test {
namespace {

// Writes to a client that hung up must fail with EPIPE, not kill the test.
void blockSigpipeInThisThread() {
    // The mask belongs to the calling thread and is inherited by threads it creates later, so this
    // must run before the server starts its workers.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Binding to port 0 lets the kernel pick a free port, which getsockname() then reads back. This
// keeps parallel test runs from colliding. The caller owns the returned descriptor.
int loopbackListener(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::unique_ptr<httplib::Server> server)
    : server_(std::move(server)) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_->stop();
    // The thread is joinable only if start() got as far as creating it. Destroying a joinable
    // std::thread would terminate the program.
    if (thread_.joinable()) thread_.join();
}

bool LoopbackHttpServer::start() {
    if (!server_->is_valid()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] {
        blockSigpipeInThisThread();  // the worker threads inherit it
        server_->listen_after_bind();
        // Set once listening ends for whatever reason, so the wait below also finishes when the
        // server never gets to run.
        finished_ = true;
    });
    // stop() is a no-op until the server runs: wait, or a quick test could
    // leave the listener blocked in accept() forever.
    while (!server_->is_running() && !finished_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

std::string LoopbackHttpServer::url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

RawReplyServer::RawReplyServer(std::string reply, RawPace pace)
    : reply_(std::move(reply)), pace_(pace) {
    // The listener and port must be set before the thread starts, because the thread uses the
    // listener at once.
    listener_ = loopbackListener(&port_);
    thread_ = std::thread([this] {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout brings the loop back to check stop_ about every 20 ms; a plain
            // accept() could block the destructor's join.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            // Read the request head so the client is waiting for the reply.
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                // A client that sends no complete head within 2 s of silence is answered anyway,
                // so it cannot hold the thread for good.
                if (::poll(&q, 1, 2000) <= 0) break;
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            answer(c);
            close(c);
        }
    });
}

void RawReplyServer::answer(int c) {
    // The default burst is npos, which this clamps to the whole reply; an empty reply gives 0 and
    // sends nothing.
    const std::size_t burst = std::min(pace_.burst, reply_.size());
    if (burst > 0) send(c, reply_.data(), burst, MSG_NOSIGNAL);
    for (std::size_t i = burst; i < reply_.size() && !stop_; ++i) {
        const auto due = std::chrono::steady_clock::now() + pace_.gap;
        // Waits in 5 ms slices, so that even a gap of 60 s ends soon after the destructor sets
        // stop_.
        while (!stop_ && std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed send means the client has gone, for instance after its stall limit, so the
        // remaining bytes are dropped.
        if (stop_ || send(c, reply_.data() + i, 1, MSG_NOSIGNAL) != 1) return;
    }
    while (pace_.hold && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

RawReplyServer::~RawReplyServer() {
    // The order matters: the flag lets the thread leave its loops, the join waits for it, and only
    // then is the listener it was using closed.
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string RawReplyServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int closedPort() {
    int port = 0;
    // Binding first yields a port that was free a moment ago; closing it again makes connections
    // there be refused.
    close(loopbackListener(&port));
    return port;
}

// ---- certificates -------------------------------------------------------------

struct TestPki::Impl {
    EVP_PKEY* caKey = nullptr;
    X509* caCert = nullptr;
    long serial = 1;
    std::string dir;

    // The issuer goes into the context because some values are computed from it: "keyid:always"
    // copies the key identifier of the issuer's certificate.
    static void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) throw std::runtime_error("bad certificate extension");
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    // Makes either the self-signed CA or a leaf signed by it. A leaf needs caCert and caKey to be
    // set already, so the CA comes first. The caller owns the result.
    X509* makeCert(EVP_PKEY* key, const char* cn, bool ca, const std::string& san) {
        X509* cert = X509_new();
        // Versions count from zero, so 2 stands for X.509 v3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        // Valid from an hour ago until a day ahead, so a small clock difference does not matter.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
        X509* issuer = ca ? cert : caCert;
        X509_set_issuer_name(cert, X509_get_subject_name(issuer));
        addExtension(cert, issuer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
        addExtension(cert, issuer, NID_key_usage,
                     ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
        // The "hash" is taken from the public key, so the key must be set before this. The CA
        // needs this identifier as well, since its leaves refer to it.
        addExtension(cert, issuer, NID_subject_key_identifier, "hash");
        if (!ca) {
            addExtension(cert, issuer, NID_authority_key_identifier, "keyid:always");
            addExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
            addExtension(cert, issuer, NID_subject_alt_name, san.c_str());
        }
        // Signing comes last because the signature covers all the fields and extensions set above.
        X509_sign(cert, ca ? key : caKey, EVP_sha256());
        return cert;
    }
};

TestPki::TestPki() : impl_(std::make_unique<Impl>()) {
    impl_->caKey = EVP_EC_gen("P-256");
    impl_->caCert = impl_->makeCert(impl_->caKey, "bailacaras test CA", true, "");
    char tmpl[] = "/tmp/bc-http-pki-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    impl_->dir = tmpl;
    caFile_ = impl_->dir + "/ca.pem";
    FILE* f = std::fopen(caFile_.c_str(), "w");
    PEM_write_X509(f, impl_->caCert);
    std::fclose(f);
}

TestPki::~TestPki() {
    std::remove(caFile_.c_str());
    // Works only once the CA file, the directory's one entry, has been removed.
    rmdir(impl_->dir.c_str());
    X509_free(impl_->caCert);
    EVP_PKEY_free(impl_->caKey);
}

std::unique_ptr<httplib::Server> TestPki::tlsServer(const std::string& san) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = impl_->makeCert(key, "bailacaras test server", false, san);
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);  // the server's context holds its own references
    EVP_PKEY_free(key);
    return server;
}

// Running into the 20 s deadline returns normally, so callers must still check the request's
// state. A request that is already done gives 0 polls.
int pollUntilDone(HttpClient& client, const HttpRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int polls = 0;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        ++polls;
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return polls;
}

}  // namespace bc::test

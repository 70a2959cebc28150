#pragma once
// Test helpers: a blocking GET through the real client, and a raw request for
// targets that the client would normalise.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/http/CurlHttpClient.h"

namespace bc::test {

// Polls until the request ends (20 s at most); *polls gets the count.
inline std::shared_ptr<HttpRequest> fetch(HttpClient& client, const std::string& url,
                                          int* polls = nullptr) {
    auto req = client.get(url);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int n = 0;
    while (!req->isDone() && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        ++n;
        if (!req->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (polls) *polls = n;
    return req;
}

// Sends "GET <target>" as written and returns the whole reply.
inline std::string rawGet(int port, const std::string& target) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return {};
    }
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
        reply.append(buf, static_cast<size_t>(n));
    close(fd);
    return reply;
}

}  // namespace bc::test

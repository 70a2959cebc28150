#include "servers/adserver/AdServerCommand.h"

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "servers/adserver/AdServer.h"

namespace bc {
namespace {

constexpr const char* kUsage =
    "usage: bailacaras adserver [--port N] [--data DIR]\n"
    "  Serves the sandbox ad server on 127.0.0.1 until interrupted.\n"
    "  --port N    port to listen on (default 0: any free port)\n"
    "  --data DIR  data folder (default: the program's own sandbox data)\n";

// Never runs: the signals stay blocked and sigwait takes them. It is installed
// because a signal whose action is "ignore" (as a shell leaves SIGINT for a
// background job) is discarded even while blocked, and sigwait would not wake.
void onStopSignal(int) {}

int usageError(const std::string& message) {
    std::fprintf(stderr, "adserver: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int runAdServerCommand(int argc, char** argv) {
    AdServerOptions options;
    int i = 1;
    if (i < argc && std::string_view(argv[i]) == "adserver") ++i;  // given the whole command line
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg != "--port" && arg != "--data")
            return usageError("unknown argument " + std::string(arg));
        if (!hasValue) {
            if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
            value = argv[++i];
        }
        if (arg == "--port") {
            int port = -1;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc{} || end != value.data() + value.size() || port < 0 ||
                port > 65535) {
                return usageError("--port needs a number from 0 to 65535, not \"" +
                                  std::string(value) + "\"");
            }
            options.port = port;
        } else {
            if (value.empty()) return usageError("--data needs a folder");
            options.dataDir = std::string(value);
        }
    }

    // Block the stop signals before any server thread exists, so that they
    // all inherit the mask and the signal reaches sigwait below.
    sigset_t stopSignals, previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    struct sigaction handler {
    }, oldInt{}, oldTerm{};
    handler.sa_handler = &onStopSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(SIGINT, &handler, &oldInt);
    sigaction(SIGTERM, &handler, &oldTerm);

    int status = 0;
    {
        AdServer server(options);
        if (!server.start()) {
            std::fprintf(stderr, "adserver: %s\n", server.error().c_str());
            status = 1;
        } else {
            std::printf("adserver: serving %s at %s\n", options.dataDir.c_str(),
                        server.baseUrl().c_str());
            std::fflush(stdout);
            int signal = 0;
            sigwait(&stopSignals, &signal);
            std::printf("adserver: stopping on %s\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
            std::fflush(stdout);
        }
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return status;
}

}  // namespace bc

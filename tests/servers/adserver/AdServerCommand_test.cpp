/*
 * Runs the ad server command in two ways: by direct call for arguments and start-up errors that
 * return at once, and as a separate process for serving, which blocks until a signal arrives. The
 * exit status tells the outcomes apart: 2 for bad arguments, 1 for a server that cannot start, and
 * 0 for help or an orderly stop. The process tests learn the address from the child's first output
 * line, since the port is chosen at run time.
 */
#include "servers/adserver/AdServerCommand.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Fetch.h"

extern char** environ;

namespace bc {
namespace {

// The argument vector points into the strings of args, which is taken by value so that they are
// writable and live until the call returns. The closing null is not counted in the argument count.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return runAdServerCommand(static_cast<int>(args.size()), argv.data());
}

TEST(AdServerCommand, RejectsBadArgumentsWithoutServing) {
    const std::vector<std::vector<std::string>> cases = {
        {"adserver", "--port"},
        {"adserver", "--port", "abc"},
        {"adserver", "--port", "70000"},
        {"adserver", "--port=-1"},
        {"adserver", "--port", "80x"},
        {"adserver", "--data"},
        {"adserver", "--data="},
        {"adserver", "--verbose"},
        {"bailacaras", "adserver", "serve"},
    };
    for (const auto& args : cases) EXPECT_EQ(run(args), 2) << args.back();
    EXPECT_EQ(run({"adserver", "--help"}), 0);
}

TEST(AdServerCommand, FailsWhenTheServerCannotStart) {
    EXPECT_EQ(run({"adserver", "--data", "/nonexistent/adserver-data"}), 1);
    // Status 1 rather than 2 shows that the two-word form and the "--name=value" style were both
    // parsed before the start failed.
    EXPECT_EQ(run({"bailacaras", "adserver", "--port=0", "--data=/nonexistent"}), 1);
}

// Starts the command as its own process and reads the address it prints.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;

    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Started the way a shell starts a background job: SIGINT ignored.
        struct sigaction ignore {
        }, old{};
        // An ignored signal stays ignored in the spawned program, so the command has to install
        // its own SIGINT handling for the later test to end.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &old);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        // Put back at once so the test process itself responds to SIGINT as before.
        sigaction(SIGINT, &old, nullptr);
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must go, or reads would never reach end of file after
        // the child exits.
        close(fds[1]);
        out = fdopen(fds[0], "r");
    }
    // Covers a test that leaves early on a failed assertion: the server would otherwise run on,
    // and waitpid keeps it from staying a zombie.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out) fclose(out);
    }
    // Blocks until the child prints a line or closes its output. End of file gives an empty
    // string.
    std::string line() {
        char buf[512];
        return fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    int stop(int signal) {
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // The process has been reaped, so the destructor must not signal that number again.
        pid = -1;
        // Death by the signal itself gives -1, which keeps it distinct from a handled signal and a
        // normal exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(AdServerCommand, ServesUntilSignalledThenExitsCleanly) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Child child({BC_ADSERVER_EXE, "--port", "0"});
        const std::string first = child.line();
        const auto at = first.find("http://127.0.0.1:");
        ASSERT_NE(at, std::string::npos) << first;
        // Keeps the text from the address up to the last character that is not a newline, so paths
        // can be appended to it.
        const std::string base = first.substr(at, first.find_last_not_of("\n") + 1 - at);

        {
            CurlHttpClient http;
            auto config = test::fetch(http, base + "get_app_cliente?id=7&version=1&user=admin");
            EXPECT_FALSE(config->failed()) << config->error();
            EXPECT_EQ(config->text().front(), '[');
            EXPECT_EQ(test::fetch(http, base + "analytic-recieve?i=7")->text(), "recibido");
        }  // closes its connections, so the server has none to wait out

        EXPECT_EQ(child.stop(signal), 0);
        // The process is gone by now, but what it wrote stays readable in the pipe.
        EXPECT_NE(child.line().find("stopping on"), std::string::npos);
    }
}

}  // namespace
}  // namespace bc

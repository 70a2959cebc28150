/*
 * Hands an address to an external program and returns without waiting for it. The address is
 * checked first, and a detached thread collects the child's exit status.
 */
#include "platform/system/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

extern char** environ;

namespace bc {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::open(std::string_view address) {
    // The spawn call needs null-terminated, writable strings, which a string_view does not
    // promise.
    std::string text(address);
    if (!isOpenableAddress(address)) {
        logError("url: refusing to open \"" + text + "\": not an address with a scheme");
        return false;
    }
    char* argv[] = {program_.data(), text.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH and involves no shell, so the address arrives as one argument. The error is
    // the return value, not errno.
    int error = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        logError("url: cannot start " + program_ + " for " + text + ": " + std::strerror(error));
        return false;
    }
    lastPid_ = pid;
    // Reaping is all this thread does: it touches nothing that may be gone by then.
    std::thread([pid] {
        // Retries when a signal interrupts the wait; an unreaped child would stay a zombie.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the program started, not that it managed to open the address.
    return true;
}

}  // namespace bc

/*
 * Answers a request for a picture from the first source available: a dropped file, then the
 * start-up photo, then an external dialog program. The first two are used up by one pick and
 * answered through the queue at once. The dialog blocks until it is closed, so it runs on its own
 * thread, which posts the result back. The callback goes through the queue in each case, with an
 * empty path when nothing was chosen or the file has the wrong type. An atomic flag admits one
 * dialog at a time.
 */
#include "platform/gallerypicker/DesktopGalleryPicker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/Log.h"

extern char** environ;

namespace bc {

namespace {

// This only narrows what the dialog lists; the chosen file is still checked against the MIME type
// afterwards. Types other than PNG and JPEG get both kinds.
std::string dialogFilter(const std::string& mime) {
    if (mime == "image/png") return "PNG images | *.png *.PNG";
    if (mime == "image/jpeg") return "JPEG images | *.jpg *.jpeg *.JPG *.JPEG";
    return "Images | *.png *.PNG *.jpg *.jpeg *.JPG *.JPEG";
}

// Runs the dialog with an argument list (no shell, so a title or path cannot
// become a command) and returns the chosen path; empty on cancel.
std::string runDialog(const std::string& program, const std::string& title,
                      const std::string& mime) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, where the dialog prints the chosen
    // path.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string titleArg = "--title=" + title;
    std::string filterArg = "--file-filter=" + dialogFilter(mime);
    // The entries point into program, titleArg and filterArg, which must stay unchanged until the
    // spawn has returned.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>("--file-selection"), titleArg.data(),
                               filterArg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(fds[1]);
    std::string out;
    // Output is drained before waiting: a child blocked on a full pipe would never exit.
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        // A cancelled dialog exits with a nonzero status, so whatever it printed is dropped.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

std::string findOnPath(const std::string& program) {
    // A name with a slash is taken as a path and not searched for.
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry traditionally means the current folder; it is skipped here.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

DesktopGalleryPicker::DesktopGalleryPicker(MainThreadQueue& queue, Log& log, std::string photoPath,
                                           std::string dialogProgram)
    : queue_(queue), log_(log), dialogProgram_(std::move(dialogProgram)) {
    // An empty argument means no start-up photo, so the first pick is not answered with an empty
    // path.
    if (!photoPath.empty()) photoPath_ = std::move(photoPath);
}

DesktopGalleryPicker::~DesktopGalleryPicker() {
    // The dialog threads use this object, so they must end before its members go. This waits for
    // as long as a dialog stays open.
    std::lock_guard lock(mutex_);
    for (auto& t : dialogs_)
        if (t.joinable()) t.join();
}

void DesktopGalleryPicker::dropFile(std::string path) {
    // A second drop before the next pick replaces the first.
    dropped_ = std::move(path);
    log_.info("Gallery: a file was dropped: " + *dropped_);
}

void DesktopGalleryPicker::answer(PickCallback callback, const std::string& path,
                                  const std::string& mime) {
    std::string chosen = path;
    if (!chosen.empty() && !fileMatchesMime(chosen, mime)) {
        log_.warning("Gallery: " + chosen + " is not of type " + mime + "; not taken");
        chosen.clear();
    }
    // Posted even though the answer is known, so the caller gets its callback the same way as
    // after a dialog.
    queue_.post([callback = std::move(callback), chosen] { callback(chosen); });
}

Permission DesktopGalleryPicker::pickImage(PickCallback callback, const std::string& title,
                                           const std::string& mimeType) {
    if (dropped_) {
        std::string p = std::move(*dropped_);
        // A moved-from optional still holds a value; without the reset, the next pick would take
        // it for another drop.
        dropped_.reset();
        answer(std::move(callback), p, mimeType);
        return Permission::Granted;
    }
    if (photoPath_) {
        std::string p = std::move(*photoPath_);
        photoPath_.reset();
        answer(std::move(callback), p, mimeType);
        return Permission::Granted;
    }
    std::string program = findOnPath(dialogProgram_);
    if (program.empty()) {
        log_.warning("Gallery: no file dialog (" + dialogProgram_ +
                     " is not installed); drop a file onto the window or start with --photo");
        answer(std::move(callback), {}, mimeType);
        return Permission::Granted;
    }
    // Test and set in one step. The dialog's thread clears the flag once the dialog has closed.
    if (dialogOpen_.exchange(true)) {
        log_.warning("Gallery: a file dialog is already open");
        answer(std::move(callback), {}, mimeType);
        return Permission::Granted;
    }
    std::lock_guard lock(mutex_);
    // A thread may still be checking its file's type after clearing the flag, so this join can
    // wait briefly. Assigning over or destroying a joinable thread would end the process.
    for (auto& t : dialogs_)  // ended: no dialog is open
        if (t.joinable()) t.join();
    dialogs_.clear();
    dialogs_.emplace_back([this, program, title, mimeType, callback = std::move(callback)]() mutable {
        std::string chosen = runDialog(program, title, mimeType);
        // Cleared before the type check and the callback, so a pick made from the callback can
        // open a new dialog.
        dialogOpen_ = false;
        // The MIME check reads the file: fine off the main thread.
        if (!chosen.empty() && !fileMatchesMime(chosen, mimeType)) {
            // Captures the log and not this object, so the task does not need the picker to be
            // alive when it runs; the log must be.
            queue_.post([&log = log_, chosen, mimeType, callback = std::move(callback)] {
                log.warning("Gallery: " + chosen + " is not of type " + mimeType + "; not taken");
                callback(std::string());
            });
            return;
        }
        queue_.post([callback = std::move(callback), chosen] { callback(chosen); });
    });
    // Granted says only that the request was taken; the outcome comes through the callback.
    return Permission::Granted;
}


}  // namespace bc

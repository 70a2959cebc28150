/*
 * Copies the given files one by one into a single folder, then passes the outcome to two callbacks
 * supplied at construction. A failed copy does not stop the rest; the callbacks run after the
 * loop, so they see only finished copies.
 */
#include "platform/media/DesktopShareSheet.h"

#include <glib.h>

#include "platform/core/Log.h"
#include "platform/media/UniqueFiles.h"

namespace bc {

std::string fileAddress(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // g_filename_to_uri rejects relative paths, so a relative fallback ends in the empty return
    // below.
    if (ec) absolute = path;
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (!uri) {
        logError("ShareSheet: no file address for " + absolute.string() + ": " +
                 (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        return {};
    }
    std::string out(uri);
    g_free(uri);
    return out;
}

// An empty videosFolder stays empty so that share() can refuse; appending to it would give a
// folder relative to the working directory.
DesktopShareSheet::DesktopShareSheet(std::filesystem::path videosFolder, TextCall putOnClipboard,
                                     TextCall openFolder)
    : folder_(videosFolder.empty() ? std::filesystem::path() : videosFolder / "bailacaras"),
      putOnClipboard_(std::move(putOnClipboard)),
      openFolder_(std::move(openFolder)) {}

bool DesktopShareSheet::share(const std::vector<std::string>& files) {
    if (files.empty()) {
        logWarning("ShareSheet: nothing to share");
        return false;
    }
    if (folder_.empty()) {
        logError("ShareSheet: no videos folder is known (HOME is not set)");
        return false;
    }
    std::string copies;
    bool all = true;
    for (const std::string& file : files) {
        FileResult copy = copyToUniqueName(file, folder_);
        if (!copy) {
            logError("ShareSheet: " + copy.error);
            all = false;
            continue;
        }
        if (!copies.empty()) copies += '\n';
        copies += copy.path.string();
        logInfo("ShareSheet: shared " + copy.path.string());
    }
    // When no copy succeeded, the clipboard keeps its content and no folder opens.
    if (copies.empty()) return false;
    if (putOnClipboard_) putOnClipboard_(copies);
    // The opener takes addresses, not paths.
    if (openFolder_) {
        if (std::string address = fileAddress(folder_); !address.empty()) openFolder_(address);
    }
    // With two files and one failure this is false, though the other's path was handed over.
    return all;
}

}  // namespace bc

/*
 * Copies the files into one folder, gathering the paths of the copies, then passes the paths and
 * the folder to the two callbacks. The callbacks run once per share, after the last copy.
 */
#include "platform/media/DesktopShareSheet.h"

#include "platform/core/Log.h"
#include "platform/media/UniqueFiles.h"

namespace bc {

// An empty videos folder stays empty instead of becoming the relative path "bailacaras", which
// lets share() detect it.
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
    // With no copy made, the clipboard keeps its contents and no folder opens.
    if (copies.empty()) return false;
    // Calling an empty std::function throws, so either callback may be left out.
    if (putOnClipboard_) putOnClipboard_(copies);
    if (openFolder_) openFolder_(folder_.string());
    return all;
}

}  // namespace bc

/*
 * Copies files one by one into an album folder under the videos folder, logging each outcome. The
 * request is checked first, so a refused one copies nothing. After that, one failed copy doesn't
 * stop the rest.
 */
#include "platform/media/DesktopGallery.h"

#include "platform/core/Log.h"
#include "platform/media/UniqueFiles.h"

namespace bc {

namespace {

// The name is appended to the videos path, so a separator or ".." could lead outside that folder.
bool plainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

bool DesktopGallery::save(const std::string& albumName, const std::vector<std::string>& files) {
    // Cleared before the checks, so a refused save doesn't leave the previous call's paths behind.
    lastSaved_.clear();
    const std::string album = albumName.empty() ? "bailacaras" : albumName;
    if (!plainFolderName(album)) {
        logError("Gallery: \"" + albumName + "\" is not an album name; nothing saved");
        return false;
    }
    if (videos_.empty()) {
        logError("Gallery: no videos folder is known (HOME is not set)");
        return false;
    }
    if (files.empty()) {
        logWarning("Gallery: nothing to save");
        return false;
    }
    bool all = true;
    for (const std::string& file : files) {
        FileResult copy = copyToUniqueName(file, videos_ / album);
        if (!copy) {
            logError("Gallery: " + copy.error);
            all = false;
            continue;
        }
        logInfo("Gallery: saved " + copy.path.string());
        lastSaved_.push_back(copy.path);
    }
    // False can still mean that some files were saved; lastSaved_ lists those.
    return all;
}

}  // namespace bc

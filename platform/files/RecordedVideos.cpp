#include "platform/files/RecordedVideos.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace bc {
namespace {

// `file` lies somewhere below `folder`; both absolute and resolved.
bool isInside(const std::string& file, const std::string& folder) {
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string recordedVideosFolder(const FileSystem& files) {
    return files.persistentDataPath();
}

bool deleteRecordedVideo(FileSystem& files, const std::string& path) {
    if (path.empty() || path == "0") return true;
    std::optional<FileSystem::Resolved> target = files.resolve(path);
    if (!target) return true;  // already gone

    // The folder holds the preferences and the photos too: only videos go.
    const std::optional<FileSystem::Resolved> folder = files.resolve(recordedVideosFolder(files));
    const bool inside = folder && isInside(target->path, folder->path);
    if (!target->regularFile || !inside ||
        std::filesystem::path(target->path).extension() != ".mp4") {
        logWarning("Not deleting " + path + ": not a recorded video in " +
                   recordedVideosFolder(files));
        return false;
    }
    if (!files.remove(target->path)) {
        logError("Error deleting " + files.lastError());
        return false;
    }
    return true;
}

}  // namespace bc

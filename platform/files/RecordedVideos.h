#pragma once
// The videos the app records, on disk: where the recorder puts them, and the
// one deletion of a finished video that start-up and the result screen share.
// The path to delete comes from the preference store, which outlives the file
// and may hold anything; so only a file the recorder could have made is ever
// deleted.

#include <string>

#include "platform/files/FileSystem.h"

namespace bc {

// The folder the recorder writes finished videos into: the persistent-data folder.
std::string recordedVideosFolder(const FileSystem& files);

// Deletes the finished video at `path`. "0" (no video recorded), an empty path
// and a path where nothing is are no error and delete nothing. Only a regular
// ".mp4" file inside recordedVideosFolder(), symlinks and ".." resolved, is
// deleted; anything else is logged and left. A deletion that fails is logged
// as "Error deleting " and the reason. True when no file is left to delete.
bool deleteRecordedVideo(FileSystem& files, const std::string& path);

}  // namespace bc

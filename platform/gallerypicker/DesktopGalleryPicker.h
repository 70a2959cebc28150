#pragma once
// The desktop's gallery: the image comes from, in this order, a file dropped
// onto the window (dropFile), the `--photo` path given at start (used once),
// or a file dialog through zenity when it is installed (one at a time). Only
// files of the MIME filter are taken; another file is refused with a log
// line, as a cancel.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/camera/LoadsPhotoFiles.h"
#include "platform/gallerypicker/GalleryPicker.h"

namespace bc {

class Log;

class DesktopGalleryPicker final : public LoadsPhotoFiles<GalleryPicker> {
  public:
    DesktopGalleryPicker(MainThreadQueue& queue, Log& log, std::string photoPath = {},
                         std::string dialogProgram = "zenity");
    ~DesktopGalleryPicker() override;  // waits for an open dialog

    Permission pickImage(PickCallback callback, const std::string& title,
                         const std::string& mimeType) override;

    // A file dropped onto the window (main thread): answers a pick waiting for
    // its dialog, else waits for the next pick.
    void dropFile(std::string path);

  private:
    void answer(PickCallback callback, const std::string& path, const std::string& mime);

    MainThreadQueue& queue_;
    Log& log_;
    std::optional<std::string> photoPath_;
    std::optional<std::string> dropped_;
    std::string dialogProgram_;
    std::mutex mutex_;
    std::vector<std::thread> dialogs_;
    std::atomic<bool> dialogOpen_{false};
};

// The absolute path of `program` found on PATH, or empty.
std::string findOnPath(const std::string& program);

}  // namespace bc

#pragma once
// The desktop camera: one frame grabbed through FFmpeg's libavdevice (a
// video4linux2 camera by default; any input format and device FFmpeg opens,
// such as its "lavfi" test source), scaled to the size limit and saved as a
// JPEG in the output folder. The grab runs on a thread of its own and gives up
// after `timeoutSeconds`, so a camera that never delivers cannot hang the app.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/LoadsPhotoFiles.h"
#include "platform/core/MainThreadQueue.h"

namespace bc {

class Log;

struct FfmpegCameraOptions {
    std::string inputFormat = "video4linux2";
    std::string device = "/dev/video0";
    std::filesystem::path outputFolder;  // where the pictures are saved
    double timeoutSeconds = 5.0;
};

class FfmpegCamera final : public LoadsPhotoFiles<CameraCapture> {
  public:
    FfmpegCamera(MainThreadQueue& queue, Log& log, FfmpegCameraOptions options);
    ~FfmpegCamera() override;  // waits for a running grab (at most its timeout)

    Permission requestPermission() override { return Permission::Granted; }
    bool hasCamera() const override;
    Permission takePicture(PictureCallback callback, int maxSize, bool saveAsJpeg,
                           PreferredCamera camera) override;

    // One frame to `path` as a JPEG, longer side at most maxSize. Empty on
    // success, else the reason. Blocking; any thread.
    static std::string grabFrame(const FfmpegCameraOptions& options, int maxSize,
                                 const std::filesystem::path& path,
                                 const std::atomic<bool>* cancel = nullptr);

  private:
    MainThreadQueue& queue_;
    Log& log_;
    FfmpegCameraOptions options_;
    std::mutex mutex_;
    std::vector<std::thread> grabs_;
    std::atomic<bool> closing_{false};
    std::atomic<bool> busy_{false};
    int taken_ = 0;
};

}  // namespace bc

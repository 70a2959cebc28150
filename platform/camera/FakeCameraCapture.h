#pragma once
// A camera that "takes" the file a test names, answered on the main thread at
// the next drain, or holds the answer until deliver() when told to wait.

#include <string>
#include <vector>

#include "platform/camera/LoadsPhotoFiles.h"
#include "platform/core/MainThreadQueue.h"

namespace bc {

class FakeCameraCapture final : public LoadsPhotoFiles<CameraCapture> {
  public:
    explicit FakeCameraCapture(MainThreadQueue& queue) : queue_(queue) {}

    // What the next pictures answer: a path, or empty for "nothing taken".
    std::string picturePath;
    Permission permission = Permission::Granted;
    bool cameraPresent = true;
    // Hold answers until deliver(), as a camera screen the user has not left yet.
    bool holdAnswers = false;

    int permissionRequests = 0;
    struct Request {
        int maxSize;
        bool saveAsJpeg;
        PreferredCamera camera;
    };
    std::vector<Request> requests;

    Permission requestPermission() override {
        ++permissionRequests;
        return permission;
    }
    bool hasCamera() const override { return cameraPresent; }
    Permission takePicture(PictureCallback callback, int maxSize, bool saveAsJpeg,
                           PreferredCamera camera) override {
        requests.push_back({maxSize, saveAsJpeg, camera});
        held_.push_back(std::move(callback));
        if (!holdAnswers) deliver();
        return permission;
    }
    // Posts every held answer to the main thread.
    void deliver() {
        for (auto& cb : held_) {
            std::string path = permission == Permission::Granted ? picturePath : std::string();
            queue_.post([cb = std::move(cb), path] { cb(path); });
        }
        held_.clear();
    }

  private:
    MainThreadQueue& queue_;
    std::vector<PictureCallback> held_;
};

}  // namespace bc

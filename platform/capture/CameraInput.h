#pragma once
// Feeds what the scene's cameras render to a recorder, once a frame, stamped on
// the recording's clock, until disposed. It takes the picture of the cameras
// and the canvases drawn through them, without the screen-overlay canvases
// (the renderer's CameraPictureSource); the recorder scales it to its size.
// Frames in which none of the given cameras is active are not committed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/RecordingClock.h"
#include "platform/media/VideoRecorder.h"

namespace bc {

class Camera;
class Engine;
class CameraPictureSource;

class CameraInput {
  public:
    // `recorder` and `clock` must outlive the input or its dispose(). Without a
    // camera picture source (no renderer), it logs an error and commits nothing.
    CameraInput(VideoRecorder& recorder, RecordingClock& clock, Engine& engine,
                std::vector<Camera*> cameras);
    ~CameraInput();
    CameraInput(const CameraInput&) = delete;
    CameraInput& operator=(const CameraInput&) = delete;

    // Stops committing. Idempotent.
    void dispose();
    bool disposed() const { return !source_; }
    std::int64_t framesCommitted() const { return committed_; }

  private:
    bool anyCameraActive() const;

    VideoRecorder& recorder_;
    RecordingClock& clock_;
    std::vector<std::weak_ptr<Camera>> cameras_;
    CameraPictureSource* source_ = nullptr;
    std::uint64_t listener_ = 0;
    std::int64_t committed_ = 0;
};

}  // namespace bc

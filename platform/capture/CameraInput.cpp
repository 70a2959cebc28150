/*
 * Passes pictures from the renderer to the recorder by way of a listener. The constructor
 * registers it, and each picture is dropped or committed with the clock's time at that moment.
 * source_ doubles as the "still attached" mark.
 */
#include "platform/capture/CameraInput.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPictureSource.h"

namespace bc {

CameraInput::CameraInput(VideoRecorder& recorder, RecordingClock& clock, Engine& engine,
                         std::vector<Camera*> cameras)
    : recorder_(recorder), clock_(clock), source_(engine.services().find<CameraPictureSource>()) {
    for (Camera* c : cameras) {
        // Weak handles, so a camera destroyed during the recording simply counts as inactive.
        if (c) cameras_.push_back(c->handle<Camera>());
    }
    if (!source_) {
        engine.log().error("CameraInput: no renderer gives camera pictures; nothing is recorded");
        return;
    }
    listener_ = source_->addCamerasDrawnListener([this](const FrameView& picture) {
        if (!anyCameraActive() || !picture.argb) return;
        // The picture is premultiplied 0xAARRGGBB words; the cameras clear it
        // opaque, so premultiplied is plain here.
        if (recorder_.commitFrameArgb(picture.argb, picture.width, picture.height,
                                      picture.strideWords, clock_.timestampNs())) {
            // Counts only the frames the recorder accepted.
            ++committed_;
        }
    });
}

CameraInput::~CameraInput() {
    dispose();
}

void CameraInput::dispose() {
    if (!source_) return;
    // The listener holds `this`, so it must be removed before the object goes; the source must
    // still exist then.
    source_->removeCamerasDrawnListener(listener_);
    source_ = nullptr;
}

bool CameraInput::anyCameraActive() const {
    for (const auto& weak : cameras_) {
        auto camera = weak.lock();
        if (camera && camera->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace bc

/*
 * Subscribes to the renderer's camera pictures and, for each one delivered while a given camera is
 * active, converts it to RGBA bytes and commits it with the clock's current time. A non-null
 * source_ means the subscription is live.
 */
#include "platform/capture/CameraInput.h"

#include <libyuv.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPictureSource.h"

namespace bc {

CameraInput::CameraInput(VideoRecorder& recorder, RecordingClock& clock, Engine& engine,
                         std::vector<Camera*> cameras)
    : recorder_(recorder), clock_(clock), source_(engine.services().find<CameraPictureSource>()) {
    for (Camera* c : cameras) {
        // Weak handles let a camera be destroyed during recording: it then stops counting as
        // active instead of dangling.
        if (c) cameras_.push_back(c->handle<Camera>());
    }
    if (!source_) {
        engine.log().error("CameraInput: no renderer gives camera pictures; nothing is recorded");
        return;
    }
    // The callback captures this, so dispose() has to remove it before the object goes away.
    listener_ = source_->addCamerasDrawnListener([this](const FrameView& picture) {
        if (!anyCameraActive() || !picture.argb) return;
        // The picture is premultiplied 0xAARRGGBB words; the cameras clear it
        // opaque, so premultiplied is plain here. The recorder takes RGBA bytes.
        const int stride = picture.width * 4;
        rgba_.resize(static_cast<std::size_t>(stride) * picture.height);
        // libyuv names formats by word order, so on a little-endian machine its ABGR is R, G, B, A
        // in memory.
        libyuv::ARGBToABGR(reinterpret_cast<const std::uint8_t*>(picture.argb),
                           picture.strideWords * 4, rgba_.data(), stride, picture.width,
                           picture.height);
        // Only frames the recorder accepts are counted.
        if (recorder_.commitFrame(rgba_.data(), picture.width, picture.height, stride,
                                  clock_.timestampNs())) {
            ++committed_;
        }
    });
}

CameraInput::~CameraInput() {
    dispose();
}

void CameraInput::dispose() {
    if (!source_) return;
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

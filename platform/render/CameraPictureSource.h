#pragma once
// Hands out, each frame, the picture of the cameras and the canvases drawn
// through them, before the screen-overlay canvases are drawn on top: what a
// recording of the scene's cameras takes. The renderer is one; look it up with
// services().find<CameraPictureSource>().

#include <cstdint>
#include <functional>

#include "platform/render/Screen.h"

namespace bc {

class CameraPictureSource {
  public:
    using Listener = std::function<void(const FrameView& picture)>;
    virtual ~CameraPictureSource() = default;
    // The view is valid only during the call. Listeners run inside the render phase.
    virtual std::uint64_t addCamerasDrawnListener(Listener listener) = 0;
    virtual void removeCamerasDrawnListener(std::uint64_t id) = 0;
};

}  // namespace bc

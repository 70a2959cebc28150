#pragma once
// The software renderer: every frame, in FramePhase::Render, it draws into an
// RGBA picture of the screen's size, in this order:
//
//   1. the picture starts opaque black;
//   2. each active camera by depth: its viewport cleared by its clear flags,
//      then the world renderers (sorting order, then far to near), then the
//      canvases drawn through that camera;
//   3. the canvases drawn over the screen (screen-overlay canvases).
//
// Bilinear filtering, alpha blending, mip levels for textures drawn small.
// A window host shows frame() after the frame; headless runs just read it.
//
// A frame is recorded as a list of drawing commands before it is painted; when
// the list equals the one the picture was painted from (the same quads, texts,
// colours, textures at the same versions, on the same screen), the picture is
// already right and is not painted again. With a cameras-drawn listener every
// frame is painted as it is walked.
// It is the Screen service: put it in with services().set<Screen>(&renderer).

#include <cstdint>
#include <memory>

#include "platform/render/CameraPictureSource.h"
#include "platform/render/Screen.h"

namespace bc {

class Engine;

class CairoRenderer final : public Screen, public CameraPictureSource {
  public:
    // Hooks itself into `engine`'s render phase. Sides below 1 become 1.
    CairoRenderer(Engine& engine, int width, int height);
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    int width() const override;
    int height() const override;
    FrameView frame() const override;

    // A new screen size (the window was resized or turned); takes effect at once,
    // the picture opaque black until the next render.
    void setSize(int width, int height);
    // Draws one frame now, painted even when unchanged (the render hook skips those).
    void render();
    std::uint64_t framesRendered() const;  // render() calls, painted or not
    // Moves each time the picture changes (a frame painted, a new size); a host
    // shows the picture again only when it moved.
    std::uint64_t pictureVersion() const;

    // After step 2 of each frame (see CameraPictureSource).
    std::uint64_t addCamerasDrawnListener(Listener listener) override;
    void removeCamerasDrawnListener(std::uint64_t id) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bc

#pragma once
// The screen as app code sees it: its size in pixels, and the picture the
// last frame rendered, to copy from.
//
// The picture holds the frame rendered in FramePhase::Render of the current
// frame from then until the next frame's render, so an end-of-frame routine
// (co_await endOfFrame()) or an AfterRender hook copies what this frame drew;
// a copy made during update still sees the previous frame.
//
// Screen coordinates are pixels with the origin at the bottom-left corner.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/Texture.h"
#include "platform/render/Rect.h"

namespace bc {

// A read-only view of a rendered picture: premultiplied 0xAARRGGBB words
// (native endian), rows from the TOP.
struct FrameView {
    int width = 0;
    int height = 0;
    const std::uint32_t* argb = nullptr;
    int strideWords = 0;  // words from one row to the next
};

class Screen {
  public:
    virtual ~Screen() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The last rendered picture; valid until the next render or resize.
    virtual FrameView frame() const = 0;

    // Copies `source` (screen pixels, origin bottom-left; x, y, width and height
    // truncated to whole pixels) into `into` with its bottom-left corner at
    // texel (destX, destY). Only the part inside both the screen and the texture
    // is copied: a source taller than the room above destY gives its lower rows.
    // A source reaching outside the screen logs a warning. Call into.apply()
    // afterwards to draw the new pixels. False (logged) when `into` is not
    // readable or nothing overlaps.
    bool readPixels(Texture& into, const Rect& source, int destX, int destY) const;

    // The whole picture as a new texture (RGB24 drops alpha, as screenshots do),
    // applied and ready to draw or encode.
    std::shared_ptr<Texture> captureTexture(TextureFormat format = TextureFormat::RGB24,
                                            bool mipmaps = false) const;

    // The whole picture as RGBA8 bytes, rows from the TOP (as video encoders and
    // PNG files want), into `out` (resized to width * height * 4).
    void readRgba(std::vector<std::uint8_t>& out) const;
};

}  // namespace bc

#pragma once
// A screen whose picture is a buffer the test paints directly: for app code
// that copies the screen (snapshots, screenshots, recording) without a renderer.

#include <cstdint>
#include <vector>

#include "platform/image/Color32.h"
#include "platform/render/Screen.h"

namespace bc {

class MemoryScreen final : public Screen {
  public:
    MemoryScreen(int width, int height) { resize(width, height); }

    int width() const override { return width_; }
    int height() const override { return height_; }
    FrameView frame() const override { return {width_, height_, pixels_.data(), width_}; }

    // Opaque black after a resize.
    void resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                       0xFF000000u);
    }
    void fill(Color32 c) {
        for (auto& p : pixels_) p = pack(c);
    }
    // Origin bottom-left; outside the screen is ignored.
    void setPixel(int x, int y, Color32 c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x] = pack(c);
    }

  private:
    static std::uint32_t pack(Color32 c) {
        auto pm = [&](std::uint32_t v) { return (v * c.a + 127) / 255; };
        return (std::uint32_t{c.a} << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace bc

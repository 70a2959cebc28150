#pragma once
// Internal to bc_render: what one frame draws, as a list of commands recorded
// through the Painter interface, played afterwards into the painter that
// paints. Two lists compare equal exactly when they paint the same picture on
// the same screen: every argument is kept, and a texture is named by its
// address, its upload's version and level count (a reinitialized texture drops
// its upload and keeps its version) and its sampling modes (versions never
// repeat across textures).

#include <string>
#include <variant>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Rect.h"

namespace bc {

// Where a camera draws: its viewport, cleared or not. The renderer's side of
// what the painter does not cover.
class Viewports {
  public:
    virtual ~Viewports() = default;
    // Clips to `pixels` (origin bottom-left) until end(); fills it with `color` when clearing.
    virtual void begin(const Rect& pixels, bool clear, const Color& color) = 0;
    virtual void end() = 0;
    // Every camera has drawn: the point where the picture is handed to listeners.
    virtual void camerasDrawn() = 0;
};

class DrawList final : public Painter, public Viewports {
  public:
    void clear() { commands_.clear(); }
    bool empty() const { return commands_.empty(); }

    void begin(const Rect& pixels, bool clear, const Color& color) override;
    void end() override;
    void camerasDrawn() override;
    void drawTexture(const Texture& texture, const SpriteRect& source, const ScreenQuad& quad,
                     const QuadStyle& style) override;
    void fillQuad(const ScreenQuad& quad, const QuadStyle& style) override;
    void drawText(std::string_view text, const TextStyle& style, const ScreenQuad& quad,
                  Vector2 localSize) override;

    // Replays every command, in order. The textures named must still be alive.
    void play(Painter& painter, Viewports& viewports) const;

    bool operator==(const DrawList& other) const;

  private:
    struct Begin {
        Rect pixels;
        bool clear;
        Color color;
    };
    struct End {};
    struct CamerasDrawn {};
    struct Picture {
        const Texture* texture;
        std::uint64_t version;
        int levels;
        FilterMode filter;
        WrapMode wrap;
        SpriteRect source;
        ScreenQuad quad;
        QuadStyle style;
    };
    struct Fill {
        ScreenQuad quad;
        QuadStyle style;
    };
    struct Words {
        std::string text;
        TextStyle style;
        ScreenQuad quad;
        Vector2 localSize;
    };
    using Command = std::variant<Begin, End, CamerasDrawn, Picture, Fill, Words>;
    friend bool same(const Command& a, const Command& b);

    std::vector<Command> commands_;
};

}  // namespace bc

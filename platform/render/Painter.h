#pragma once
// The drawing surface canvases and world renderers paint on during a frame's
// render. Everything is placed by a ScreenQuad in screen pixels (origin
// bottom-left); a quad that is a parallelogram is drawn exactly, any other
// through the affine maps of its two halves.

#include <string>
#include <string_view>

#include "platform/image/Texture.h"
#include "platform/math/Vector2.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace bc {

// Where a rectangle lands on the screen, corner by corner.
struct ScreenQuad {
    Vector2 bottomLeft, topLeft, topRight, bottomRight;
};

// How a quad is filled.
struct QuadStyle {
    Color color = Color::white();  // the tint of a texture, or the fill colour
    bool opaque = false;           // ignore alpha: the texture's colours cover what is behind
    float cornerRadius = 0.0f;     // rounded corners, in the units of localSize
    Vector2 localSize{1, 1};       // the rectangle's own size (e.g. canvas units)
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextStyle {
    // A font family; the renderer falls back to "DejaVu Sans" for what it lacks.
    std::string font = "Comfortaa";
    float fontSize = 14.0f;  // in the units of the text's rectangle
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break long lines at the rectangle's width
    bool truncate = true;  // nothing drawn outside the rectangle
    float lineSpacing = 1.0f;
};

class Painter {
  public:
    virtual ~Painter() = default;

    // Draws the texels `source` (origin bottom-left) of `texture` onto `quad`:
    // the source's bottom-left corner lands on quad.bottomLeft. Bilinear (or
    // nearest for FilterMode::Point), from a smaller mip level when the texture
    // is drawn at half size or less.
    virtual void drawTexture(const Texture& texture, const SpriteRect& source,
                             const ScreenQuad& quad, const QuadStyle& style) = 0;
    virtual void fillQuad(const ScreenQuad& quad, const QuadStyle& style) = 0;
    // `text` (UTF-8) laid out in a rectangle of `localSize` that lands on `quad`.
    virtual void drawText(std::string_view text, const TextStyle& style, const ScreenQuad& quad,
                          Vector2 localSize) = 0;
};

}  // namespace bc

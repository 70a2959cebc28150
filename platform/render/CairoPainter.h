#pragma once
// Internal to bc_render: the Painter over a Cairo context, with the caches that
// make repeated frames cheap (tinted texture copies, laid-out texts). The
// renderer owns one and hands it a context each frame.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Painter.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;

namespace bc {

class CairoPainter final : public Painter {
  public:
    CairoPainter();
    ~CairoPainter() override;
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    // Draws into `cr`, whose target is `height` pixels high, until end().
    void begin(cairo_t* cr, int height);
    // Drops cached copies not used for a while.
    void end();

    void drawTexture(const Texture& texture, const SpriteRect& source, const ScreenQuad& quad,
                     const QuadStyle& style) override;
    void fillQuad(const ScreenQuad& quad, const QuadStyle& style) override;
    void drawText(std::string_view text, const TextStyle& style, const ScreenQuad& quad,
                  Vector2 localSize) override;

    // Cache sizes, for tests of the eviction.
    std::size_t cachedTintedTextures() const { return tinted_.size(); }
    std::size_t cachedTextLayouts() const { return layouts_.size(); }

  private:
    struct Device {
        double x, y;
    };
    struct DeviceQuad {
        Device bl, tl, tr, br;
    };
    struct Tinted {
        std::vector<std::uint32_t> pixels;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUsed = 0;
    };
    struct TintKey {
        const Texture* texture;
        std::uint64_t version;
        int level;
        std::uint32_t tint;
        bool opaque;
        auto tie() const { return std::tie(texture, version, level, tint, opaque); }
        bool operator<(const TintKey& o) const { return tie() < o.tie(); }
    };
    struct Layout {
        PangoLayout* layout = nullptr;
        std::uint64_t lastUsed = 0;
    };

    bool toDevice(const ScreenQuad& q, DeviceQuad& out) const;
    // The affine map from a w x h rectangle (y up) to the quad's bl, br, tl corners.
    static bool localToDevice(const DeviceQuad& q, double w, double h, cairo_matrix_t& out);
    static bool isParallelogram(const DeviceQuad& q);
    void shapePath(const DeviceQuad& q, const QuadStyle& style);
    cairo_surface_t* levelSurface(const Texture& texture, int level, const Color& tint, bool opaque,
                                  bool& owned);
    PangoLayout* layoutFor(std::string_view text, const TextStyle& style, double width);

    cairo_t* cr_ = nullptr;
    int height_ = 0;
    std::uint64_t frame_ = 0;
    std::map<TintKey, Tinted> tinted_;
    PangoFontMap* fontMap_ = nullptr;
    cairo_font_options_t* fontOptions_ = nullptr;
    std::map<std::string, Layout, std::less<>> layouts_;
};

}  // namespace bc

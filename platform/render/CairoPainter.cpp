/*
 * Draws textured quads, flat quads and text into a Cairo context, one frame at a time between
 * begin and end. A draw turns its quad from y-up screen corners into y-down device corners, then
 * builds a matrix from the quad's own rectangle to the device. Textures go on to one of three
 * routes: the affine blitter for turned parallelograms, a plain Cairo fill or clip for the other
 * parallelograms, and two joined halves for quads in perspective. Recoloured texture levels and
 * laid-out text are kept between frames, stamped with the frame counter when used, and dropped by
 * end once they go stale. Outside begin and end there is no context, and the draw calls return at
 * once.
 */
#include "platform/render/CairoPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/AffineBlit.h"

namespace bc {
namespace {

// Cached copies unused for this many frames are dropped.
constexpr std::uint64_t kCacheFrames = 90;
// A quad whose opposite corners miss each other's sum by less than this (pixels)
// is drawn as a parallelogram with one affine map.
constexpr double kParallelTolerance = 0.05;
// The family drawn for glyphs the requested font does not have.
constexpr const char* kFallbackFont = "DejaVu Sans";

// The result is part of the cache key. Bit 24 holds the opaque flag above three rounded bytes: red
// 1, green 0.5, blue 0 and opaque give 0x1FF8000. Alpha is left out because it is applied while
// drawing, so a fading sprite keeps using one copy.
std::uint32_t packTint(const Color& c, bool opaque) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0f)); };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b) | (opaque ? 0x1000000u : 0u);
}

// One NaN or infinite corner rejects the whole quad. A bad matrix would put the Cairo context into
// an error state that lasts, and later drawing on it would be lost too.
bool finite(const ScreenQuad& q) {
    for (const Vector2& v : {q.bottomLeft, q.topLeft, q.topRight, q.bottomRight}) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    }
    return true;
}

void roundedRectPath(cairo_t* cr, double w, double h, double r) {
    // The radius stops at half the shorter side, or opposite arcs would overlap: a 100 by 20 box
    // asked for 30 gets 10.
    r = std::min({r, w * 0.5, h * 0.5});
    constexpr double kQuarter = 3.14159265358979323846 / 2.0;
    // Without a new sub-path the first arc would be joined by a line to any current point. The
    // straight sides come from cairo_arc itself, which draws a line from the end of the last arc
    // to the start of the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -kQuarter, 0);
    cairo_arc(cr, w - r, h - r, r, 0, kQuarter);
    cairo_arc(cr, r, h - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr, r, r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

// Takes just the horizontal part of the anchor, which Pango uses to line up the lines of a text
// with each other. The vertical part is applied by drawText through verticalFactor.
PangoAlignment pangoAlignment(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return PANGO_ALIGN_CENTER;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// 0 top, 0.5 middle, 1 bottom; the same for left, centre, right.
double verticalFactor(TextAnchor a) {
    // Counts on the anchors being numbered in rows of three, upper then middle then lower. The
    // integer division comes first: 5 / 3 is 1, which gives 0.5.
    int i = static_cast<int>(a);
    return (i / 3) * 0.5;
}
double horizontalFactor(TextAnchor a) {
    // The remainder is the column within a row of three: 5 % 3 is 2, which gives 1, the right
    // edge.
    int i = static_cast<int>(a);
    return (i % 3) * 0.5;
}

}  // namespace

CairoPainter::CairoPainter() {
    fontMap_ = pango_cairo_font_map_new();
    // No hinting: glyph shapes and advances do not depend on the machine's font
    // settings or the scale, so headless pictures repeat exactly.
    fontOptions_ = cairo_font_options_create();
    // Gray antialiasing gives one coverage value per pixel, so glyph edges do not depend on the
    // order of a screen's subpixels.
    cairo_font_options_set_antialias(fontOptions_, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fontOptions_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions_, CAIRO_HINT_METRICS_OFF);
}

CairoPainter::~CairoPainter() {
    // A cached surface points into the pixels held by its own entry, so it is destroyed here while
    // the entry still exists.
    for (auto& [key, t] : tinted_) cairo_surface_destroy(t.surface);
    for (auto& [key, l] : layouts_) g_object_unref(l.layout);
    cairo_font_options_destroy(fontOptions_);
    g_object_unref(fontMap_);
}

// The context is borrowed: no reference is taken, so the caller must keep it alive until end. The
// height must be that of the picture, since toDevice flips y with it.
void CairoPainter::begin(cairo_t* cr, int height) {
    cr_ = cr;
    height_ = height;
    ++frame_;
}

void CairoPainter::end() {
    cr_ = nullptr;
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        // An entry last used in frame 10 survives the end of frame 100, where the difference is
        // exactly 90, and goes at the end of frame 101.
        if (frame_ - it->second.lastUsed > kCacheFrames) {
            cairo_surface_destroy(it->second.surface);
            it = tinted_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame_ - it->second.lastUsed > kCacheFrames) {
            g_object_unref(it->second.layout);
            it = layouts_.erase(it);
        } else {
            ++it;
        }
    }
}

bool CairoPainter::toDevice(const ScreenQuad& q, DeviceQuad& out) const {
    if (!finite(q)) return false;
    // With a height of 1080, a corner at y 100 lands at 980. The corners keep their names, so bl
    // is still the quad's own bottom left after the flip.
    auto d = [&](const Vector2& v) { return Device{v.x, static_cast<double>(height_) - v.y}; };
    out = {d(q.bottomLeft), d(q.topLeft), d(q.topRight), d(q.bottomRight)};
    return true;
}

bool CairoPainter::localToDevice(const DeviceQuad& q, double w, double h, cairo_matrix_t& out) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(w > 0) || !(h > 0)) return false;
    // The matrix sends (0, 0) to bl, (w, 0) to br and (0, h) to tl. The tr corner is not looked
    // at, so the map fits the whole quad only when it is a parallelogram.
    cairo_matrix_init(&out, (q.br.x - q.bl.x) / w, (q.br.y - q.bl.y) / w, (q.tl.x - q.bl.x) / h,
                      (q.tl.y - q.bl.y) / h, q.bl.x, q.bl.y);
    // The determinant is the device area per unit of local area. Callers invert the matrix without
    // a further check, so they must stop when this returns false.
    double det = out.xx * out.yy - out.yx * out.xy;
    // A quad squashed to a line (or smaller than a millionth of a pixel) draws nothing.
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

bool CairoPainter::isParallelogram(const DeviceQuad& q) {
    // In a parallelogram both diagonals share a midpoint, so bl + tr equals tl + br. With the
    // other corners of a 10 by 5 box in place, a tr.x of 10.04 still passes and 10.1 does not.
    return std::fabs(q.bl.x + q.tr.x - q.tl.x - q.br.x) < kParallelTolerance &&
           std::fabs(q.bl.y + q.tr.y - q.tl.y - q.br.y) < kParallelTolerance;
}

// Replaces the current path and leaves the new one for the caller to fill or clip. The corner
// radius is in units of localSize, so it stretches with the quad. Perspective quads and unusable
// local sizes get the plain four-corner outline.
void CairoPainter::shapePath(const DeviceQuad& q, const QuadStyle& style) {
    cairo_new_path(cr_);
    cairo_matrix_t m;
    if (style.cornerRadius > 0 && isParallelogram(q) &&
        localToDevice(q, style.localSize.x, style.localSize.y, m)) {
        cairo_save(cr_);
        cairo_transform(cr_, &m);
        roundedRectPath(cr_, style.localSize.x, style.localSize.y, style.cornerRadius);
        cairo_restore(cr_);  // the path stays, in device space
        return;
    }
    cairo_move_to(cr_, q.bl.x, q.bl.y);
    cairo_line_to(cr_, q.tl.x, q.tl.y);
    cairo_line_to(cr_, q.tr.x, q.tr.y);
    cairo_line_to(cr_, q.br.x, q.br.y);
    cairo_close_path(cr_);
}

cairo_surface_t* CairoPainter::levelSurface(const Texture& texture, int level, const Color& tint,
                                            bool opaque, bool& owned) {
    const MipLevel& l = texture.uploadedLevel(level);
    // From 0.999 up a channel rounds to 255, so the tint would change nothing and the copy can be
    // spared.
    bool tinted = tint.r < 0.999f || tint.g < 0.999f || tint.b < 0.999f;
    if (!tinted && !opaque) {
        owned = true;  // a wrapper of the texture's own pixels, freed after this draw
        // Cairo only reads from a source surface; the cast does not let it write.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(l.argb.data()));
        return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, l.width, l.height,
                                                   l.strideBytes());
    }
    // A surface from the cache belongs to the cache. The caller must not destroy it, which is what
    // the false tells it.
    owned = false;
    // The version is in the key, so a new upload of the texture misses the cache and its pixels
    // are copied afresh.
    TintKey key{&texture, texture.version(), level, packTint(tint, opaque), opaque};
    auto it = tinted_.find(key);
    if (it == tinted_.end()) {
        // An older upload of the same texture is of no more use.
        for (auto j = tinted_.begin(); j != tinted_.end();) {
            if (j->first.texture == &texture && j->first.version != key.version) {
                cairo_surface_destroy(j->second.surface);
                j = tinted_.erase(j);
            } else {
                ++j;
            }
        }
        Tinted t;
        // The copy has the size of the whole level buffer, row padding included, so the level's
        // own stride fits it too.
        t.pixels.resize(l.argb.size());
        const std::uint32_t tr = (key.tint >> 16) & 0xFF, tg = (key.tint >> 8) & 0xFF,
                            tb = key.tint & 0xFF;
        for (std::size_t i = 0; i < l.argb.size(); ++i) {
            std::uint32_t p = l.argb[i];
            std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (opaque) {
                // The straight colour, as if the texel's alpha were 1.
                if (a == 0) {
                    r = g = b = 0;
                } else if (a != 255) {
                    // Undoes the premultiplication with rounding: red 64 at alpha 128 becomes (64
                    // * 255 + 64) / 128 = 128. The cap at 255 catches a channel larger than its
                    // alpha, which would otherwise spill into the next byte.
                    r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
                    g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
                    b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
                }
                a = 255;
            }
            // A tint byte is at most 255, so no channel grows and the result stays validly
            // premultiplied. For example 200 tinted by 128 gives (25600 + 127) / 255 = 100.
            r = (r * tr + 127) / 255, g = (g * tg + 127) / 255, b = (b * tb + 127) / 255;
            t.pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        // The surface keeps a bare pointer into t.pixels. The move into the map below must
        // therefore leave that buffer in place, and the pixels must not be resized afterwards.
        t.surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(t.pixels.data()), CAIRO_FORMAT_ARGB32, l.width,
            l.height, l.strideBytes());
        it = tinted_.emplace(key, std::move(t)).first;
    }
    // Hits and new entries are both stamped here, which is what keeps end from dropping them.
    it->second.lastUsed = frame_;
    return it->second.surface;
}

// The source rectangle is in texels of the full-size level with y up, whichever mip level ends up
// being sampled.
void CairoPainter::drawTexture(const Texture& texture, const SpriteRect& source,
                               const ScreenQuad& quad, const QuadStyle& style) {
    if (!cr_ || texture.uploadedLevelCount() == 0 || !(source.width > 0) || !(source.height > 0))
        return;
    const double alpha = style.opaque ? 1.0 : clamp01(style.color.a);
    if (alpha <= 0.0) return;
    DeviceQuad d;
    cairo_matrix_t texelToDevice;
    if (!toDevice(quad, d) || !localToDevice(d, source.width, source.height, texelToDevice)) return;

    // Texels per screen pixel along each side picks the mip level.
    const MipLevel& full = texture.uploadedLevel(0);
    int level = 0;
    if (texture.filterMode != FilterMode::Point && texture.uploadedLevelCount() > 1) {
        double across = std::hypot(d.br.x - d.bl.x, d.br.y - d.bl.y);
        double up = std::hypot(d.tl.x - d.bl.x, d.tl.y - d.bl.y);
        double ratio =
            std::max(source.width / std::max(across, 1e-9), source.height / std::max(up, 1e-9));
        // 512 texels across 100 pixels is a ratio of 5.12, whose log2 is about 2.36, so level 2 is
        // used. Rounding down prefers the sharper level, and the more squeezed of the two sides
        // decides.
        if (ratio >= 2.0) {
            level = std::min(static_cast<int>(std::floor(std::log2(ratio))),
                             texture.uploadedLevelCount() - 1);
        }
    }
    const MipLevel& l = texture.uploadedLevel(level);
    // Taken from the real sizes rather than from powers of two, so levels whose odd sizes were
    // rounded still line up with the full one.
    const double sx = static_cast<double>(l.width) / full.width,
                 sy = static_cast<double>(l.height) / full.height;

    bool owned = false;
    cairo_surface_t* surface = levelSurface(texture, level, style.color, style.opaque, owned);
    cairo_filter_t filter =
        texture.filterMode == FilterMode::Point ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
    // Device -> texel of the source rectangle (y up) -> pixel of the level (rows from the top).
    auto patternFor = [&](const cairo_matrix_t& localToDev) {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
        cairo_matrix_t inv = localToDev, toLevel, m;
        cairo_matrix_invert(&inv);
        // Moves by the source origin, scales to the level and flips y. With a full height of 256,
        // a level height of 128 and source.y 0, local y 64 lands on level row 0.5 * (256 - 64) =
        // 96.
        cairo_matrix_init(&toLevel, sx, 0, 0, -sy, sx * source.x, sy * (full.height - source.y));
        // The product applies its first matrix first: device to local, then local to level. Cairo
        // wants a pattern matrix in this direction, from the drawing to the image.
        cairo_matrix_multiply(&m, &inv, &toLevel);
        cairo_pattern_set_matrix(p, &m);
        cairo_pattern_set_filter(p, filter);
        // Padding repeats the edge texels, so bilinear samples at the image border do not fade
        // into transparency.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        return p;
    };

    // A turned parallelogram (no rounded corners): the affine blitter, at a
    // fraction of the cost of Cairo's masked, transformed composite.
    const bool turned = std::fabs(texelToDevice.xy) > 1e-9 || std::fabs(texelToDevice.yx) > 1e-9;
    if (turned && style.cornerRadius <= 0 && isParallelogram(d)) {
        cairo_matrix_t inv = texelToDevice, toLevel, m;
        cairo_matrix_invert(&inv);
        cairo_matrix_init(&toLevel, sx, 0, 0, -sy, sx * source.x, sy * (full.height - source.y));
        cairo_matrix_multiply(&m, &inv, &toLevel);
        cairo_surface_t* target = cairo_get_target(cr_);
        // The blitter writes the target's memory directly, so Cairo must first finish any drawing
        // it still holds back.
        cairo_surface_flush(target);
        double cx0, cy0, cx1, cy1;
        cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
        // The target has to be an image surface with 32-bit pixels. Cairo gives strides in bytes
        // and the blitter counts words, hence the division by four.
        render_detail::PixelBuffer dst{
            reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
            cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
            cairo_image_surface_get_stride(target) / 4};
        // Level rows count from the top while the source counts from the bottom: height 256,
        // source y 32 and source height 64 give rows 160 to 224 at level 0, and 80 to 112 at half
        // size.
        const double top = sy * (full.height - source.y - source.height),
                     bottom = sy * (full.height - source.y);
        // The bounds round outwards so that partly covered texels of a smaller level are included.
        // The 1e-6 keeps rounding noise from adding a row or column: 80.0000000001 must end at 80,
        // not 81.
        render_detail::SourceLevel src{
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface)),
            cairo_image_surface_get_stride(surface) / 4,
            std::max(0, static_cast<int>(std::floor(sx * source.x + 1e-6))),
            std::max(0, static_cast<int>(std::floor(top + 1e-6))),
            std::min(l.width, static_cast<int>(std::ceil(sx * (source.x + source.width) - 1e-6))),
            std::min(l.height, static_cast<int>(std::ceil(bottom - 1e-6)))};
        render_detail::DeviceToLevel map{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
        // Only the rows and columns the quad can reach (a pixel of margin for the
        // bilinear fringe): the blitter pays for every row it is given.
        const double qx0 = std::min({d.bl.x, d.br.x, d.tl.x, d.tr.x}) - 1.0,
                     qx1 = std::max({d.bl.x, d.br.x, d.tl.x, d.tr.x}) + 1.0,
                     qy0 = std::min({d.bl.y, d.br.y, d.tl.y, d.tr.y}) - 1.0,
                     qy1 = std::max({d.bl.y, d.br.y, d.tl.y, d.tr.y}) + 1.0;
        cx0 = std::max(cx0, qx0), cx1 = std::min(cx1, qx1);
        cy0 = std::max(cy0, qy0), cy1 = std::min(cy1, qy1);
        // The blitter takes alpha in 256ths, so 0.5 becomes 128 and 1 becomes 256, which means
        // unscaled.
        if (cx0 < cx1 && cy0 < cy1)
            render_detail::blitAffine(
                dst, src, map, static_cast<int>(std::floor(cx0)), static_cast<int>(std::floor(cy0)),
                static_cast<int>(std::ceil(cx1)), static_cast<int>(std::ceil(cy1)),
                static_cast<unsigned>(std::lround(alpha * 256.0)), filter == CAIRO_FILTER_NEAREST);
        // Tells Cairo that the pixels changed behind its back, so it does not go on using anything
        // it had cached of them.
        cairo_surface_mark_dirty(target);
        // This route returns early, so it has to free the wrapper itself.
        if (owned) cairo_surface_destroy(surface);
        return;
    }

    cairo_save(cr_);
    cairo_pattern_t* pattern = patternFor(texelToDevice);
    if (isParallelogram(d)) {
        shapePath(d, style);
        cairo_set_source(cr_, pattern);
        // A fill has no alpha of its own. For a translucent sprite the outline becomes a clip and
        // the pattern is painted through it.
        if (alpha >= 1.0) {
            cairo_fill(cr_);
        } else {
            cairo_clip(cr_);
            cairo_paint_with_alpha(cr_, alpha);
        }
    } else {
        // A quad in perspective: the bl-br-tl half's map everywhere, then the other
        // half's map over the tr side of the diagonal, composed in a group so the
        // halves replace rather than blend, then painted once.
        cairo_matrix_t other;
        const double w = source.width, h = source.height;
        // This map sends (0, h) to tl, (w, h) to tr and (w, 0) to br. It agrees with the first map
        // at tl and br, hence along the whole diagonal between them, so the picture does not jump
        // at the seam.
        cairo_matrix_init(&other, (d.tr.x - d.tl.x) / w, (d.tr.y - d.tl.y) / w,
                          (d.tr.x - d.br.x) / h, (d.tr.y - d.br.y) / h, d.tl.x - (d.tr.x - d.br.x),
                          d.tl.y - (d.tr.y - d.br.y));
        QuadStyle plain = style;
        plain.cornerRadius = 0;
        shapePath(d, plain);
        cairo_clip(cr_);
        cairo_push_group(cr_);
        cairo_set_source(cr_, pattern);
        cairo_paint(cr_);
        double det = other.xx * other.yy - other.yx * other.xy;
        // When tl, tr and br lie on one line the second map cannot be inverted, and the first one
        // alone fills the quad.
        if (std::isfinite(det) && std::fabs(det) > 1e-12) {
            const double k = 1e4;
            Device mid{(d.tl.x + d.br.x) * 0.5, (d.tl.y + d.br.y) * 0.5};
            // Without antialiasing each pixel belongs wholly to one half. Partial coverage along
            // the diagonal would mix the two there and show as a seam.
            cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
            cairo_new_path(cr_);
            // The triangle reaches far past the quad. Its ends at tl and br are pushed along the
            // diagonal itself, so that edge stays exactly on the seam, while the third corner goes
            // outwards through tr.
            cairo_move_to(cr_, d.tl.x + (d.tl.x - d.br.x) * k, d.tl.y + (d.tl.y - d.br.y) * k);
            cairo_line_to(cr_, d.tr.x + (d.tr.x - mid.x) * k, d.tr.y + (d.tr.y - mid.y) * k);
            cairo_line_to(cr_, d.br.x + (d.br.x - d.tl.x) * k, d.br.y + (d.br.y - d.tl.y) * k);
            cairo_close_path(cr_);
            cairo_clip(cr_);
            cairo_pattern_t* second = patternFor(other);
            // The source operator replaces what the first half painted. With the usual blending,
            // it would show through translucent texels.
            cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
            cairo_set_source(cr_, second);
            cairo_paint(cr_);
            cairo_pattern_destroy(second);
        }
        // Popping the group also brings back the state from before the push, so the diagonal clip
        // and the source operator are gone and the quad's outline clip still holds.
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
    if (owned) cairo_surface_destroy(surface);
}

// Needs no matrix unless the corners are rounded, so a quad squashed to a line simply encloses no
// area. The colour is passed unmultiplied, as Cairo expects.
void CairoPainter::fillQuad(const ScreenQuad& quad, const QuadStyle& style) {
    if (!cr_) return;
    const double alpha = style.opaque ? 1.0 : clamp01(style.color.a);
    if (alpha <= 0.0) return;
    DeviceQuad d;
    if (!toDevice(quad, d)) return;
    cairo_save(cr_);
    shapePath(d, style);
    cairo_set_source_rgba(cr_, clamp01(style.color.r), clamp01(style.color.g),
                          clamp01(style.color.b), alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Returns a layout owned by the cache, valid until end drops it, so the caller must not release
// it. Colour is not part of the key, because drawText sets it when showing the layout.
PangoLayout* CairoPainter::layoutFor(std::string_view text, const TextStyle& style, double width) {
    std::string key;
    key.reserve(text.size() + style.font.size() + 48);
    // The separators keep text "ab" in font "c" apart from text "a" in font "bc".
    key.append(text).append(1, '\x1f').append(style.font).append(1, '\x1f');
    key += std::to_string(style.fontSize) + "/" +
           std::to_string(static_cast<int>(style.fontStyle)) + "/" +
           std::to_string(static_cast<int>(style.alignment)) + "/" + (style.wrap ? "w" : "n") +
           "/" + std::to_string(width) + "/" + std::to_string(style.lineSpacing);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        PangoContext* context = pango_font_map_create_context(fontMap_);
        pango_cairo_context_set_font_options(context, fontOptions_);
        PangoLayout* layout = pango_layout_new(context);
        g_object_unref(context);  // the layout keeps it

        std::string families =
            style.font.empty() ? kFallbackFont : style.font + "," + kFallbackFont;
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, families.c_str());
        // An absolute size is in device units rather than points, so the screen's resolution
        // setting plays no part. A size of 24 is passed as 24 * 1024, and sizes below 1 are raised
        // to 1.
        pango_font_description_set_absolute_size(desc,
                                                 std::max(1.0f, style.fontSize) * PANGO_SCALE);
        bool bold =
            style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
        bool italic =
            style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
        pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);

        // Invalid UTF-8 is replaced rather than refused, so a bad string still shows.
        std::string valid(text);
        const gchar* end = nullptr;
        if (!g_utf8_validate(valid.data(), static_cast<gssize>(valid.size()), &end)) {
            gchar* fixed = g_utf8_make_valid(valid.data(), static_cast<gssize>(valid.size()));
            valid = fixed;
            g_free(fixed);
        }
        pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
        pango_layout_set_alignment(layout, pangoAlignment(style.alignment));
        // Without a width Pango breaks lines at the text's own newlines alone, and drawText places
        // the whole block.
        if (style.wrap) {
            pango_layout_set_width(layout, static_cast<int>(std::max(1.0, width) * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        if (style.lineSpacing != 1.0f && style.lineSpacing > 0) {
            pango_layout_set_line_spacing(layout, style.lineSpacing);
        }
        // The zero is overwritten by the stamp just below.
        it = layouts_.emplace(std::move(key), Layout{layout, 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.layout;
}

void CairoPainter::drawText(std::string_view text, const TextStyle& style, const ScreenQuad& quad,
                            Vector2 localSize) {
    if (!cr_ || text.empty() || style.color.a <= 0.0f) return;
    DeviceQuad d;
    cairo_matrix_t m;
    const double w = localSize.x, h = localSize.y;
    if (!toDevice(quad, d) || !localToDevice(d, w, h, m)) return;
    PangoLayout* layout = layoutFor(text, style, w);

    cairo_save(cr_);
    // Text space: x right and y down from the rectangle's top-left corner.
    cairo_transform(cr_, &m);
    // Text point (0, 10) ends up at local (0, h - 10), so lines run downwards and the glyphs are
    // not mirrored by the y-up matrix.
    cairo_translate(cr_, 0, h);
    cairo_scale(cr_, 1, -1);
    if (style.truncate) {
        cairo_rectangle(cr_, 0, 0, w, h);
        cairo_clip(cr_);
    }
    // A cached layout may have been laid out under another transformation, so it is brought up to
    // date with this one before it is measured.
    pango_cairo_update_layout(cr_, layout);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double textH = static_cast<double>(logical.height) / PANGO_SCALE;
    double x = 0;
    // A wrapped layout already aligns its lines within its width and stays at 0. Otherwise the
    // block is shifted here: text 80 wide centred in 200 starts at 60, less any offset of its
    // logical rectangle.
    if (!style.wrap) {
        double textW = static_cast<double>(logical.width) / PANGO_SCALE;
        x = (w - textW) * horizontalFactor(style.alignment) -
            static_cast<double>(logical.x) / PANGO_SCALE;
    }
    // Text 40 high in a box of 100 starts at 30 when centred. Text taller than the box gives a
    // negative start and overflows both ends equally, unless truncate clips it.
    double y = (h - textH) * verticalFactor(style.alignment) -
               static_cast<double>(logical.y) / PANGO_SCALE;
    cairo_move_to(cr_, x, y);
    cairo_set_source_rgba(cr_, clamp01(style.color.r), clamp01(style.color.g),
                          clamp01(style.color.b), clamp01(style.color.a));
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
}

}  // namespace bc

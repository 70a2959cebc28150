#include "tools/artgen/Masks.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

// Skin tones from light to dark; their r + g + b (0..1 a channel) fall near
// the snapshot's classes 2.3, 2.1, ... 1.1.
constexpr std::uint32_t kTonos[7] = {0xF6D5C3, 0xE8BFA0, 0xD9A57F, 0xC48A63,
                                     0xA86F4C, 0x87533A, 0x63392A};

// An oval of the tone over the face's area, opaque inside and fading at its
// rim, with the eyes and mouth left clear, so it can tint a face evenly.
std::unique_ptr<Picture> mask(int index) {
    const int side = 256;
    auto p = std::make_unique<Picture>(side, side);
    cairo_t* cr = p->cr();
    const Rgba tone = hex(kTonos[index]);
    cairo_save(cr);
    cairo_translate(cr, side * 0.5, side * 0.52);
    cairo_scale(cr, 0.78, 1.0);
    cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, side * 0.30, 0, 0, side * 0.46);
    cairo_pattern_add_color_stop_rgba(fade, 0, tone.r, tone.g, tone.b, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, tone.r, tone.g, tone.b, 0);
    cairo_set_source(cr, fade);
    cairo_arc(cr, 0, 0, side * 0.46, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
    // Eyes and mouth: cleared.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double x : {side * 0.36, side * 0.64}) {
        cairo_save(cr);
        cairo_translate(cr, x, side * 0.42);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, side * 0.075, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, side * 0.5, side * 0.72);
    cairo_scale(cr, 1.0, 0.4);
    cairo_arc(cr, 0, 0, side * 0.11, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return p;
}

}  // namespace

std::vector<PictureJob> maskPictures() {
    std::vector<PictureJob> jobs;
    for (int i = 0; i < 7; ++i)
        jobs.push_back({"4_ImageEdit/Mascaras/" + std::to_string(i + 1), [i] { return mask(i); }});
    return jobs;
}

}  // namespace artgen

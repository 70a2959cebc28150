/*
 * Wraps a Cairo image that can be written as a PNG, and supplies the shapes, text and repeatable
 * random numbers used to paint on it. The path helpers only add an outline to the context's
 * current path, leaving the caller to fill, stroke or clip it, while snowflake, musicNote and
 * drawText paint at once and restore the context's settings. All text goes through one layout
 * builder, so measured, outlined and painted text agree in size and position.
 */
#include "tools/artgen/Paint.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>

namespace artgen {

// Each channel is shifted down to its own byte and scaled to 0..1: 0xFF7E5F gives 1.0, 126/255 =
// 0.494 and 95/255 = 0.373.
Rgba hex(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// The context is created from the surface, so surface_ must stay declared before cr_ in the class:
// members are initialised in declaration order.
Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// Drops the references held here, so a pointer obtained from cr() must not be used after the
// picture is gone unless its holder took a reference.
Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Picture::save(const std::string& path) const {
    // Drawing may still be pending, and the flush completes it before the pixels are read.
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

double Dice::next() {
    // xorshift32
    state_ ^= state_ << 13;
    // The shifts 13, 17 and 5 and their order define the sequence, so changing one changes every
    // picture that uses the dice. A zero state would stay zero for ever, which is why the
    // constructor replaces seed 0 by 1.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the upper 24 bits and divides by 2^24, so the largest result is 16777215/16777216,
    // just below 1.
    return (state_ >> 8) / 16777216.0;
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap: a 30 by 10 box asked
    // for radius 8 gets 5.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    // Four quarter circles, clockwise from the top right. Cairo joins each arc to the previous one
    // with a straight line, which draws the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        double radius = (i % 2 == 0) ? outer : inner;
        // Ten corners 36 degrees apart, outer and inner in turn. Y grows downwards, so starting at
        // -90 degrees puts the first outer point at the top.
        double angle = -M_PI / 2 + i * M_PI / 5;
        double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, curves up the left side to the notch at cy - 0.35 s, then comes
    // back down the mirrored right side.
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.95, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.95, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
    cairo_new_sub_path(cr);
    // Each tooth takes four equal steps, two on the outer radius and two on the inner. Eight teeth
    // give 32 steps of 11.25 degrees.
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        double a0 = 2 * M_PI * i / steps;
        double r = (i % 4 < 2) ? outer : inner;
        double a1 = 2 * M_PI * (i + 1) / steps;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        // When the radius has just changed, this line runs straight in or out at the shared angle
        // and forms the flank of a tooth.
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    }
    cairo_close_path(cr);
}

void housePath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Goes clockwise from the roof's peak. The door is a notch in the bottom edge, so one plain
    // fill leaves it open.
    cairo_move_to(cr, cx, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.38, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.48);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.48);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.16);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.16);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.48);
    cairo_line_to(cr, cx - s * 0.38, cy + s * 0.48);
    cairo_line_to(cr, cx - s * 0.38, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.55, cy - s * 0.02);
    cairo_close_path(cr);
}

void snowflake(cairo_t* cr, double cx, double cy, double size, double lineWidth) {
    cairo_save(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + dx * size, cy + dy * size);
        // Two little branches on each arm.
        for (double t : {0.5, 0.75}) {
            // The branches start at half and three quarters of the arm and leave it at 45 degrees
            // to either side.
            double bx = cx + dx * size * t, by = cy + dy * size * t;
            for (double side : {-1.0, 1.0}) {
                double b = a + side * M_PI / 4;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(b) * size * 0.28, by + std::sin(b) * size * 0.28);
            }
        }
    }
    // All arms and branches are stroked as one path, so a translucent colour does not build up
    // where they meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void musicNote(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The head, tilted.
    cairo_save(cr);
    // The squashed circle is built under its own transform, which is dropped again so that the
    // stem and flag stay upright. The negative angle lifts the head's right side, where the stem
    // stands.
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, s * 0.28, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // The stem and the flag.
    cairo_rectangle(cr, s * 0.19, -s * 1.05, s * 0.09, s * 1.05);
    cairo_fill(cr);
    cairo_move_to(cr, s * 0.28, -s * 1.05);
    cairo_curve_to(cr, s * 0.45, -s * 0.8, s * 0.75, -s * 0.7, s * 0.6, -s * 0.35);
    cairo_curve_to(cr, s * 0.6, -s * 0.6, s * 0.45, -s * 0.7, s * 0.28, -s * 0.75);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Builds the layout shared by the three text functions. The caller owns the result and must
// release it with g_object_unref.
PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const TextLook& look) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(look.font.c_str());
    // Pango counts in units of 1/PANGO_SCALE, and an absolute size is not affected by the font
    // resolution: size 56 means 56 pixels.
    pango_font_description_set_absolute_size(desc, look.sizePx * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (look.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                          static_cast<int>(look.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

// Returns the logical size, which covers the line height and advances but not the outline or
// shadow that drawText adds around the letters.
Extent measureText(cairo_t* cr, const std::string& text, const TextLook& look) {
    PangoLayout* layout = layoutFor(cr, text, look);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

Box textPath(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look) {
    PangoLayout* layout = layoutFor(cr, text, look);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centres the logical box, not the ink, so words with and without descenders sit alike. The
    // box may not begin at the layout's origin, hence the subtraction of logical.x.
    const double x = cx - logical.width / 2.0 - logical.x;
    const double y = cy - logical.height / 2.0 - logical.y;
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
    // The ink rectangle is relative to the layout's origin, so adding x and y puts it in the
    // caller's coordinates.
    return {x + ink.x, y + ink.y, static_cast<double>(ink.width), static_cast<double>(ink.height)};
}

Extent drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look) {
    PangoLayout* layout = layoutFor(cr, text, look);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    const double x = cx - logical.width / 2.0 - logical.x;
    const double y = cy - logical.height / 2.0 - logical.y;

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (look.shadow.a > 0) {
        cairo_move_to(cr, x, y + look.shadowDy);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, look.shadow);
        // The shadow gets the outline's width too, otherwise the outlined letters would hide more
        // of it.
        if (look.outlineWidth > 0) {
            cairo_set_line_width(cr, look.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (look.outlineWidth > 0 && look.outline.a > 0) {
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, look.outline);
        // A stroke straddles the path and the fill painted later covers its inner half, so the
        // width is doubled: an outlineWidth of 5 shows 5 pixels outside the letter.
        cairo_set_line_width(cr, look.outlineWidth * 2);
        cairo_stroke(cr);
    }
    // The strokes and fills above consumed the path, so it is laid out again for the letters' own
    // colour.
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (look.gradient) {
        cairo_pattern_t* p =
            cairo_pattern_create_linear(0, y + logical.y, 0, y + logical.y + logical.height);
        // The colours blend between 20% and 85% of the logical height and stay flat beyond: on a
        // 100 pixel line, from 20 to 85.
        cairo_pattern_add_color_stop_rgba(p, 0.2, look.fill.r, look.fill.g, look.fill.b,
                                          look.fill.a);
        cairo_pattern_add_color_stop_rgba(p, 0.85, look.fillBottom.r, look.fillBottom.g,
                                          look.fillBottom.b, look.fillBottom.a);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        setColor(cr, look.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    g_object_unref(layout);
    return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

}  // namespace artgen

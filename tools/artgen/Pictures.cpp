/*
 * Paints the app's backgrounds, logos, ribbons, stars, cards and icons with Cairo, and lists them
 * as jobs that pair an output name with the function that paints it. A painter creates its own
 * Picture, draws on its context from back to front, and hands the result to the caller. The
 * helpers share that context's state: the current path, colour, transform, clip and operator carry
 * over from one call to the next, so the order of calls matters. Scattered pieces come from Dice
 * with fixed seeds, which keeps the pictures the same from run to run.
 */
#include "tools/artgen/Pictures.h"

#include "tools/artgen/Masks.h"

#include <cmath>

namespace artgen {

namespace {

// The app's palette.
const Rgba kInk = hex(0x2A1450);  // outlines and dark text
const Rgba kPurple = hex(0x5B2A9E);
const Rgba kMagenta = hex(0xD63E8F);
const Rgba kCoral = hex(0xFF7E5F);
const Rgba kYellow = hex(0xFFD23F);
const Rgba kOrange = hex(0xFF9F1C);
const Rgba kTeal = hex(0x2EC4B6);
const Rgba kSky = hex(0x4CC9F0);
const Rgba kWhite = hex(0xFFFFFF);
const Rgba kSkin = hex(0xFFD3B0);
// Partly transparent, so the skin painted under it tints the blush.
const Rgba kCheek = hex(0xFF8FA3, 0.7);
const Rgba kRed = hex(0xE63946);
const Rgba kGreen = hex(0x2A9D58);

// Stops run from 0 at y = 0 to 1 at y = h, in the caller's coordinates, so a scale or clip already
// set applies here too. The rectangle joins whatever path is pending and the fill consumes both.
void verticalGradient(cairo_t* cr, double w, double h,
                      std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Each ray takes half of its slot, which leaves gaps as wide as the rays: with 28 rays a slot is
// about 12.9 degrees and a ray 6.4. The wedges form one path and are filled once, with white that
// fades from alpha at the centre to nothing at the radius, so their outer ends show no hard edge.
void sunburst(cairo_t* cr, double cx, double cy, double radius, int rays, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    for (int i = 0; i < rays; ++i) {
        double a0 = 2 * M_PI * i / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(a0), cy + radius * std::sin(a0));
        cairo_line_to(cr, cx + radius * std::cos(a1), cy + radius * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The outer stop keeps the colour and drops only its alpha, and the disc ends where the gradient
// does, so the light has no rim. Start with an empty path: cairo_arc would otherwise join its
// circle to the last point.
void glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Pieces are centred inside w by h but may hang over its edges; a caller that needs a clean border
// sets a clip. The number and order of the dice calls are part of the picture: one more draw for a
// piece changes all the pieces after it.
void confetti(cairo_t* cr, Dice& dice, double w, double h, int count, double scale) {
    const Rgba colours[] = {kYellow, kTeal, kSky, kWhite, hex(0xFF6FB5), kOrange};
    for (int i = 0; i < count; ++i) {
        double x = dice.between(0, w), y = dice.between(0, h);
        // next() stays below 1, so the index runs from 0 to 5: 0.99 * 6 = 5.94 gives 5. The count
        // 6 must follow the size of colours.
        Rgba c = colours[static_cast<int>(dice.next() * 6) % 6];
        c.a = dice.between(0.55, 0.95);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Half a turn is enough, since a rectangle or disc looks the same after 180 degrees.
        cairo_rotate(cr, dice.between(0, M_PI));
        setColor(cr, c);
        // About three pieces in ten are discs, the rest rounded rectangles.
        if (dice.next() < 0.3) {
            cairo_arc(cr, 0, 0, dice.between(5, 9) * scale, 0, 2 * M_PI);
        } else {
            double pw = dice.between(12, 30) * scale, ph = dice.between(7, 13) * scale;
            roundedRect(cr, -pw / 2, -ph / 2, pw, ph, ph * 0.3);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Paints the current path and consumes it. The stroke is centred on the path, so half its width
// covers the fill and half lies outside. The width is in the caller's units and shrinks with its
// scale: 9 under a scale of 0.6 draws 5.4 pixels.
void fillAndOutline(cairo_t* cr, const Rgba& fill, double outline) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

std::unique_ptr<Picture> splashBackground() {
    auto pic = std::make_unique<Picture>(1080, 1920);
    cairo_t* cr = pic->cr();
    const double w = 1080, h = 1920;
    verticalGradient(
        cr, w, h,
        {{0.0, hex(0x3D1A8A)}, {0.5, hex(0xA8359C)}, {0.82, kCoral}, {1.0, hex(0xFFB067)}});
    sunburst(cr, w / 2, 620, 1500, 28, 0.16);
    glow(cr, w / 2, 560, 620, hex(0xFFFFFF, 0.22));

    // Spotlights from the top corners onto the stage.
    for (double side : {-1.0, 1.0}) {
        // Each lamp sits 80 pixels outside its edge and aims across the middle. The left one, side
        // -1, starts at x = -80 and lands between 300 and 1020; the right one starts at 1160 and
        // lands between 60 and 780, so the beams cross.
        double sx = w / 2 + side * 620;
        cairo_pattern_t* p = cairo_pattern_create_linear(sx, -40, w / 2, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 0.20);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.85, 0.0);
        cairo_move_to(cr, sx - side * 10, -40);
        cairo_line_to(cr, w / 2 - 360 - side * 120, h);
        cairo_line_to(cr, w / 2 + 360 - side * 120, h);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    Dice dice(7);
    // Stops at about row 1498, leaving the lowest part of the picture free. At scale 1.6 the
    // rectangles are 19 to 48 pixels wide.
    confetti(cr, dice, w, h * 0.78, 150, 1.6);
    setColor(cr, hex(0xFFFFFF, 0.28));
    // Each row is x, y and size.
    const double notes[][3] = {{120, 300, 90}, {930, 420, 80},   {170, 1000, 70}, {960, 1080, 95},
                               {80, 1420, 60}, {1010, 1500, 70}, {560, 130, 55}};
    for (auto& n : notes) musicNote(cr, n[0], n[1], n[2]);

    return pic;
}

// The floor the menu's dancers (the stage's own, animated) dance on, apart from
// the background so that it stands on the bottom of every screen while the
// background covers it: the bottom 560 rows of the 1080 x 1920 design,
// transparent above the floor.
std::unique_ptr<Picture> splashFloor() {
    auto pic = std::make_unique<Picture>(1080, 560);
    cairo_t* cr = pic->cr();
    const double w = 1080;
    // Moves design row 1360 to row 0 of the picture, so the floor's centre at 1840 lands on row
    // 480.
    cairo_translate(cr, 0, 560 - 1920);  // design coordinates

    // A glowing floor, kept inside the picture so no edge of it shows on a
    // screen wider than the design.
    cairo_save(cr);
    // The circle becomes an ellipse 530 wide by about 117 high on each side of its centre,
    // spanning x from 10 to 1070. The restore undoes the scale but not the path, which Cairo does
    // not save, so the fill below still paints the ellipse.
    cairo_translate(cr, w / 2, 1840);
    cairo_scale(cr, 1.0, 0.22);
    cairo_arc(cr, 0, 0, 530, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, hex(0x2A1450, 0.16));
    cairo_fill(cr);
    // The light reaches up to design row 1400, 40 rows short of the picture's top, so it fades out
    // before that edge.
    glow(cr, w / 2, 1850, 450, hex(0xFFF3B0, 0.45));

    return pic;
}

// Drawn on a 540 x 960 plan at twice that size: sharp on the screens it covers.
std::unique_ptr<Picture> menuBackground() {
    auto pic = std::make_unique<Picture>(1080, 1920);
    cairo_t* cr = pic->cr();
    // Everything below is in plan units, so confetti at scale 0.8 comes out as large as the
    // splash's at 1.6.
    cairo_scale(cr, 2, 2);
    verticalGradient(cr, 540, 960,
                     {{0.0, hex(0x46209A)}, {0.6, hex(0xB13A9A)}, {1.0, hex(0xFF8C66)}});
    sunburst(cr, 270, 300, 800, 24, 0.10);
    Dice dice(11);
    confetti(cr, dice, 540, 960, 70, 0.8);
    setColor(cr, hex(0xFFFFFF, 0.22));
    musicNote(cr, 60, 170, 40);
    musicNote(cr, 480, 260, 34);
    musicNote(cr, 70, 760, 32);
    musicNote(cr, 470, 840, 40);
    return pic;
}

// Snow lying on every letter: for each column of the word, from its topmost
// inked pixel down by a depth that waves gently.
void snowOnTop(cairo_t* cr, const std::string& word, double cx, double cy, const TextLook& look,
               const Box& box, double depth) {
    // Two spare pixels on each side hold the soft edges of the letters; the translate below puts
    // the box's corner at (2, 2) to match. The word is drawn here with the same look and centre as
    // in the logo, or the snow would not line up with the letters.
    const int w = static_cast<int>(box.width) + 4, h = static_cast<int>(box.height) + 4;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_translate(m, -box.x + 2, -box.y + 2);
    textPath(m, word, cx, cy, look);
    cairo_fill(m);
    cairo_destroy(m);
    // Cairo needs pending drawing flushed before the pixels are read directly. The data belongs to
    // the surface, so mask must outlive the loop.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    // Rows may be padded, so pixels are found with the stride and not with w.
    const int stride = cairo_image_surface_get_stride(mask);
    setColor(cr, kWhite);
    for (int x = 0; x < w; ++x) {
        int top = -1;
        for (int y = 0; y < h; ++y) {
            // Skips the faint antialiased rim, so snow starts where a letter is reasonably solid.
            if (data[y * stride + x] > 96) {
                top = y;
                break;
            }
        }
        // A gap between letters has no ink and gets no snow.
        if (top < 0) continue;
        // The depth swings between 0.6 and 1.1 of the given one, repeating about every 105
        // columns: a depth of 27 gives 16 to 30 pixels.
        const double d = depth * (0.85 + 0.25 * std::sin(x * 0.06));
        // Turns mask coordinates back into the caller's. The strip starts 2 pixels above the ink
        // and is 2 longer, so it still ends d below the top; the caller's clip to the letters
        // trims what sticks out.
        cairo_rectangle(cr, box.x - 2 + x, box.y - 2 + top - 2, 1.0, d + 2);
    }
    // The columns are filled as one path, so neighbours meet without seams even when the logo is
    // tilted.
    cairo_fill(cr);
    cairo_surface_destroy(mask);
}

// A word of the logo, filled with a warm gradient and outlined in ink, with
// snow on its letters for Christmas.
Box logoWord(cairo_t* cr, const std::string& word, double cx, double cy, double size,
             bool christmas) {
    TextLook look;
    look.sizePx = size;
    // This first path only serves to measure the word. It is dropped at once, or it would be
    // painted again, unshifted, along with the shadow.
    Box box = textPath(cr, word, cx, cy, look);
    cairo_new_path(cr);

    // Shadow, outline, fill.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_translate(cr, 0, size * 0.07);
    textPath(cr, word, cx, cy, look);
    setColor(cr, hex(0x1A0A35, 0.45));
    cairo_set_line_width(cr, size * 0.16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    textPath(cr, word, cx, cy, look);
    setColor(cr, kInk);
    // The fill drawn next hides the inner half of this stroke, so about 0.07 of the size stays
    // visible around the letters: some 15 pixels at size 210.
    cairo_set_line_width(cr, size * 0.14);
    cairo_stroke(cr);

    // The stroke consumed the path, so the word is laid out again for the fill, which keeps it for
    // the clip.
    textPath(cr, word, cx, cy, look);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, box.y, 0, box.y + box.height);
    if (christmas) {
        cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.42, 0.42);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 0.78, 0.09, 0.15);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.93, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 1.0, 1.0, 0.58, 0.12);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);

    // A shine along the top of the letters; snow there at Christmas.
    cairo_clip(cr);
    if (christmas) {
        snowOnTop(cr, word, cx, cy, look, box, size * 0.13);
    } else {
        setColor(cr, hex(0xFFFFFF, 0.35));
        cairo_rectangle(cr, box.x - 10, box.y, box.width + 20, box.height * 0.22);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The box is in the caller's coordinates, so ornaments can be hung on the word.
    return box;
}

// Four points joined by curves whose two control points coincide near the centre, which pulls the
// sides inward. With s = 38 the tips are 38 away, while each side passes about 8 from the centre
// on both axes. Sets its own colour and leaves it set.
void sparkle(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.12, cy - s * 0.12, cx + s * 0.12, cy - s * 0.12, cx + s, cy);
    cairo_curve_to(cr, cx + s * 0.12, cy + s * 0.12, cx + s * 0.12, cy + s * 0.12, cx, cy + s);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.12, cy + s * 0.12, cx - s, cy);
    cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.12, cx - s * 0.12, cy - s * 0.12, cx, cy - s);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// (cx, cy) is the middle of the hat's base and tilt is in radians, negative leaning to the left.
// The band comes after the cone to cover its lower edge, and the bobble last to cover the tip.
void santaHat(cairo_t* cr, double cx, double cy, double s, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -100, 0);
    cairo_curve_to(cr, -80, -120, 30, -190, 120, -150);
    cairo_curve_to(cr, 80, -110, 95, -60, 100, 0);
    cairo_close_path(cr);
    fillAndOutline(cr, kRed, 9);
    roundedRect(cr, -120, -20, 240, 56, 28);
    fillAndOutline(cr, kWhite, 9);
    cairo_arc(cr, 125, -148, 30, 0, 2 * M_PI);
    fillAndOutline(cr, kWhite, 9);
    cairo_restore(cr);
}

void holly(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // The mirrored leaves turn in opposite directions, so both tips droop, about 53 units below
    // the stem before scaling. The berries follow, to hide the join.
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_rotate(cr, side * 0.5);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 30, -30, side * 80, -30, side * 110, 0);
        cairo_curve_to(cr, side * 80, 30, side * 30, 30, 0, 0);
        cairo_close_path(cr);
        fillAndOutline(cr, kGreen, 7);
        cairo_restore(cr);
    }
    for (auto [bx, by] : {std::pair{-14.0, -10.0}, std::pair{14.0, -10.0}, std::pair{0.0, 12.0}}) {
        cairo_arc(cr, bx, by, 17, 0, 2 * M_PI);
        fillAndOutline(cr, kRed, 6);
    }
    cairo_restore(cr);
}

std::unique_ptr<Picture> logo(const std::string& top, const std::string& bottom, bool christmas) {
    auto pic = std::make_unique<Picture>(960, 660);
    cairo_t* cr = pic->cr();
    cairo_save(cr);
    cairo_translate(cr, 480, 330);
    // Tilts about 3.4 degrees to the left around the picture's centre. Words and ornaments share
    // this frame until the restore, so the boxes returned by logoWord can be used as they are.
    cairo_rotate(cr, -0.06);
    cairo_translate(cr, -480, -330);
    // Each word as large as fits in 860 pixels.
    auto fit = [&](const std::string& word, double want) {
        // The font and spacing must stay those logoWord uses, or the measured width is not the
        // drawn one.
        TextLook look;
        look.sizePx = want;
        Extent e = measureText(cr, word, look);
        // Only shrinks, taking width as proportional to size: a word 1000 wide at 210 is drawn at
        // 180.6. An empty word keeps the wanted size, with no division by zero.
        return e.width > 860 ? want * 860 / e.width : want;
    };
    const double s1 = fit(top, 210), s2 = fit(bottom, 230);
    Box first = logoWord(cr, top, 480, 215, s1, christmas);
    Box second = logoWord(cr, bottom, 480, 445, s2, christmas);
    if (christmas) {
        santaHat(cr, first.x + 34, first.y + 10, 0.6, -0.35);
        holly(cr, second.x + second.width - 10, second.y + second.height - 10, 0.7);
        setColor(cr, hex(0xFFFFFF, 0.95));
        snowflake(cr, 905, 70, 36, 8);
        snowflake(cr, 480, 40, 24, 6);
        snowflake(cr, 60, 600, 30, 7);
        snowflake(cr, 915, 610, 26, 6);
    } else {
        sparkle(cr, 60, 80, 38, kWhite);
        sparkle(cr, 910, 70, 30, kYellow);
        sparkle(cr, 915, 600, 34, kWhite);
        setColor(cr, kWhite);
        musicNote(cr, 55, 615, 50);
    }
    cairo_restore(cr);
    return pic;
}

std::unique_ptr<Picture> ribbon(const std::string& text) {
    auto pic = std::make_unique<Picture>(940, 180);
    cairo_t* cr = pic->cr();
    const Rgba tail = hex(0x1E9E92), fold = hex(0x157268);
    // Tails behind the band, a notch cut into each end, and the folds.
    for (double side : {-1.0, 1.0}) {
        const double x0 = side < 0 ? 10 : 930;   // the outer end
        const double xi = side < 0 ? 150 : 790;  // hidden behind the band
        cairo_move_to(cr, x0, 55);
        cairo_line_to(cr, xi, 55);
        cairo_line_to(cr, xi, 165);
        cairo_line_to(cr, x0, 165);
        // Subtracting side * 45 moves the notch inward at both ends: to x = 55 on the left and 885
        // on the right.
        cairo_line_to(cr, x0 - side * 45, 110);
        cairo_close_path(cr);
        fillAndOutline(cr, tail, 6);
        // The band's own end. The tail runs 40 pixels further in, and the fold fills the triangle
        // between the band's lower corner and the tail's bottom edge.
        const double edge = side < 0 ? 110 : 830;
        cairo_move_to(cr, edge, 145);
        cairo_line_to(cr, xi, 165);
        cairo_line_to(cr, xi, 145);
        cairo_close_path(cr);
        setColor(cr, fold);
        cairo_fill(cr);
    }
    // The band, gently curved.
    cairo_move_to(cr, 110, 25);
    // Both long edges bow upward by 15 pixels at the middle, to y = 10 and y = 130, so the band
    // keeps its height of 120.
    cairo_curve_to(cr, 350, 5, 590, 5, 830, 25);
    cairo_line_to(cr, 830, 145);
    cairo_curve_to(cr, 590, 125, 350, 125, 110, 145);
    cairo_close_path(cr);
    fillAndOutline(cr, kTeal, 6);
    TextLook look;
    look.sizePx = 56;
    Extent e = measureText(cr, text, look);
    // Long slogans are shrunk to fit: 850 wide at 56 becomes 44.8. The outline and shadow offset
    // stay fixed.
    if (e.width > 680) look.sizePx = 56 * 680 / e.width;
    look.fill = kWhite;
    look.outline = kInk;
    look.outlineWidth = 5;
    look.shadow = hex(0x0B4F48, 0.6);
    look.shadowDy = 4;
    drawText(cr, text, 470, 78, look);
    return pic;
}

std::unique_ptr<Picture> star(bool filled) {
    auto pic = std::make_unique<Picture>(160, 160);
    cairo_t* cr = pic->cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Centred below the middle because a point-up star reaches further up than down: from 86 it
    // spans roughly 16 to 143, which looks centred in 160.
    starPath(cr, 80, 86, 70, 31);
    if (filled) {
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        // A stroke in the fill's own white rounds the points and grows the star by 6 pixels all
        // round.
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        // A shine: lighter where the tint reads brighter.
        starPath(cr, 80, 86, 40, 18);
        setColor(cr, hex(0xFFFFFF, 0.55));
        // Removes paint instead of adding it: the inner star's opacity falls from 1 to 0.45, and
        // the thin white laid over it brings it to about 0.59. The operator must go back to OVER
        // first, or that white would erase too.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        starPath(cr, 80, 86, 40, 18);
        setColor(cr, hex(0xFFFFFF, 0.25));
        cairo_fill(cr);
    } else {
        setColor(cr, hex(0xFFFFFF, 0.14));
        cairo_fill_preserve(cr);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
    }
    return pic;
}

// The rate-us card: white with a coloured band at the top; the second one,
// once a star is chosen, celebrates.
std::unique_ptr<Picture> rateCard(bool chosen) {
    auto pic = std::make_unique<Picture>(900, 1000);
    cairo_t* cr = pic->cr();
    // Soft shadow under the card.
    for (int i = 0; i < 8; ++i) {
        // Each pass grows one pixel on every side. Where all eight overlap the shadow is about 25
        // percent dark, thinning step by step at the rim. It starts 16 pixels lower than the card,
        // so it shows mainly underneath.
        roundedRect(cr, 24 - i, 40 - i, 852 + 2 * i, 944 + 2 * i, 70 + i);
        setColor(cr, hex(0x1A0A35, 0.035));
        cairo_fill(cr);
    }
    roundedRect(cr, 24, 24, 852, 944, 64);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Keeps the band, wave and ornaments inside the rounded corners until the restore at the end.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 900, 300);
    setColor(cr, chosen ? hex(0xFFF1C9) : hex(0xDDF3EC));
    cairo_fill(cr);
    // The band's lower edge is a wave.
    cairo_move_to(cr, 0, 300);
    // Each step adds a scallop 150 wide that sags to about y = 322. The seventh runs past the
    // right edge and is clipped away.
    for (int i = 0; i <= 6; ++i) {
        double x = i * 150.0;
        cairo_curve_to(cr, x + 40, 330, x + 110, 330, x + 150, 300);
    }
    // Closes the shape 20 rows up inside the band, so no seam shows between them. The fill reuses
    // the band's colour, which is still set.
    cairo_line_to(cr, 900, 280);
    cairo_line_to(cr, 0, 280);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (chosen) {
        Dice dice(5);
        confetti(cr, dice, 900, 280, 40, 1.3);
        starPath(cr, 450, 160, 105, 46);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillAndOutline(cr, kYellow, 10);
        sparkle(cr, 310, 90, 28, kOrange);
        sparkle(cr, 600, 230, 22, kOrange);
    } else {
        heartPath(cr, 450, 165, 95);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillAndOutline(cr, hex(0x01875F), 10);
        // A smile on the heart.
        setColor(cr, kWhite);
        cairo_arc(cr, 420, 140, 10, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 480, 140, 10, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Angles grow clockwise on screen because y points down, so this arc passes through the
        // bottom of the circle and curves as a smile.
        cairo_arc(cr, 450, 160, 32, 0.2 * M_PI, 0.8 * M_PI);
        cairo_stroke(cr);
        setColor(cr, hex(0x01875F, 0.5));
        sparkle(cr, 300, 100, 24, hex(0x01875F, 0.45));
        sparkle(cr, 610, 220, 20, hex(0x01875F, 0.45));
    }
    cairo_restore(cr);
    return pic;
}

// A shape gets the centre and a size of 100, which leaves a margin of 14 pixels, and must set its
// own colour. The parameter is a plain function pointer, so a lambda with captures does not fit.
std::unique_ptr<Picture> icon(void (*shape)(cairo_t*, double, double, double)) {
    auto pic = std::make_unique<Picture>(128, 128);
    shape(pic->cr(), 64, 64, 100);
    return pic;
}

void gearIcon(cairo_t* cr, double cx, double cy, double s) {
    gearPath(cr, cx, cy, s * 0.5, s * 0.38, 8);
    cairo_arc_negative(cr, cx, cy, s * 0.16, 2 * M_PI, 0);
    // With the even-odd rule the inner circle becomes a hole whichever way it is traced. The rule
    // stays set on the context, so anything drawn afterwards would inherit it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void houseIcon(cairo_t* cr, double cx, double cy, double s) {
    housePath(cr, cx, cy + 4, s);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

// The window's icon: a smiling round face, as the dancers wear the user's, on
// the splash's colours, with a note.
std::unique_ptr<Picture> appIcon() {
    auto pic = std::make_unique<Picture>(256, 256);
    cairo_t* cr = pic->cr();
    roundedRect(cr, 8, 8, 240, 240, 56);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    verticalGradient(cr, 256, 256, {{0.0, hex(0x3D1A8A)}, {0.6, hex(0xA8359C)}, {1.0, kCoral}});
    sunburst(cr, 128, 128, 200, 16, 0.18);
    cairo_restore(cr);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);

    const double cx = 128, cy = 136, r = 74;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(cr, kSkin, 7);
    setColor(cr, kInk);
    cairo_arc(cr, cx - 26, cy - 12, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 26, cy - 12, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, cy + 6, 34, 0.15 * M_PI, 0.85 * M_PI);
    cairo_stroke(cr);
    setColor(cr, kCheek);
    cairo_arc(cr, cx - 46, cy + 18, 12, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 46, cy + 18, 12, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, kYellow);
    musicNote(cr, 206, 62, 46);
    return pic;
}

}  // namespace

// Only names and callables are gathered here; a picture is painted when its job's function is
// called. The lambdas carry fixed arguments and capture nothing, so jobs can outlive this call.
std::vector<PictureJob> allPictures() {
    std::vector<PictureJob> jobs = {
        {"splash_fondo", splashBackground},
        {"splash_suelo", splashFloor},
        {"fondo_menus", menuBackground},
        {"logo_es", [] { return logo("Baila", "Caras", false); }},
        {"logo_en", [] { return logo("Dancing", "Faces", false); }},
        {"logo_es_navidad", [] { return logo("Baila", "Caras", true); }},
        {"logo_en_navidad", [] { return logo("Dancing", "Faces", true); }},
        {"lema_es", [] { return ribbon("¡Pon tu cara y a bailar!"); }},
        {"lema_en", [] { return ribbon("Put your face on and dance!"); }},
        {"estrella_sin", [] { return star(false); }},
        {"estrella_con", [] { return star(true); }},
        {"rateus_fondo1", [] { return rateCard(false); }},
        {"rateus_fondo2", [] { return rateCard(true); }},
        {"icono_ajustes", [] { return icon(gearIcon); }},
        {"icono_inicio", [] { return icon(houseIcon); }},
        {"icono_app", appIcon},
    };
    // The loop keeps the returned vector alive until it ends, so its jobs can be moved out instead
    // of copied.
    for (auto& m : maskPictures()) jobs.push_back(std::move(m));
    return jobs;
}

}  // namespace artgen

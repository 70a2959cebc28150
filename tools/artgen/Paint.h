#pragma once
// Small drawing helpers over Cairo and Pango for the art tool: a picture of a
// size, colours from hex, shapes (rounded rectangles, stars, hearts, gears,
// confetti) and outlined text in Comfortaa.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB with an alpha.
Rgba hex(std::uint32_t rgb, double alpha = 1.0);

class Picture {
  public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // False (and a line on stderr) when the file cannot be written.
    bool save(const std::string& path) const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A repeatable pseudo-random sequence, so every run draws the same picture.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next();  // in [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint32_t state_;
};

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A five-pointed star centred at (cx, cy), point up, with rounded joins.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth);
void housePath(cairo_t* cr, double cx, double cy, double size);
// A snowflake of six arms, stroked in the current colour.
void snowflake(cairo_t* cr, double cx, double cy, double size, double lineWidth);
// An eighth note with its flag.
void musicNote(cairo_t* cr, double cx, double cy, double size);

struct TextLook {
    std::string font = "Comfortaa Bold";
    double sizePx = 100;
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};
    double shadowDy = 0;
    double letterSpacing = 0;  // pixels
    bool gradient = false;     // fill from `fill` at the top to `fillBottom`
    Rgba fillBottom{1, 1, 1, 1};
};

// Text centred on (cx, cy); returns its width and height in pixels.
struct Extent {
    double width = 0, height = 0;
};
Extent drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look);
// Appends the outline of the text centred on (cx, cy) to the current path and
// returns the inked box (x, y, width, height) in pixels.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};
Box textPath(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look);
Extent measureText(cairo_t* cr, const std::string& text, const TextLook& look);

}  // namespace artgen

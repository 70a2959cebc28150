/*
 * Paints pictures in software from a frame number and computes sound from a sample index. The
 * constructor renders the background and a face texture, then frame() copies the background into
 * one reused buffer and paints the lights and dancers over it, later shapes covering earlier ones.
 * No drawing carries over between frames, so they can be asked for in any order. The returned
 * reference lasts as a picture until the next frame() call, and two threads must not draw with the
 * same object. music() is static and shares none of this state.
 */
#pragma once
// A stand-in for a rendered dance scene and its music, the same bytes every run:
// a sky and floor gradient, a picture frame, four dancers (bodies, heads with
// faces, swinging arms) moving across the stage, and a bright band of lights;
// music of chords on a beat with a hi-hat. Cheap to make: the static parts are
// drawn once and copied.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bc::bench {

// Shapes are clipped to the picture but the band of lights is not clipped in height, so a scene
// must be at least 70 pixels high.
class SyntheticDance {
  public:
    SyntheticDance(int width, int height) : width_(width), height_(height) {
        background_.resize(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = pixel(background_, x, y);
                // At a height of 960 the floor starts at row 641. The integer divisions by 40
                // below give it a checkerboard of 40-pixel tiles, red switching between 120 and
                // 160.
                bool floor = y > height * 2 / 3;
                double t = static_cast<double>(y) / height;
                p[0] = static_cast<std::uint8_t>(floor ? 120 + 40 * ((x / 40 + y / 40) % 2)
                                                       : 40 + 100 * t);
                p[1] = static_cast<std::uint8_t>(floor ? 80 + 30 * ((x / 40 + y / 40) % 2)
                                                       : 90 + 80 * t);
                p[2] = static_cast<std::uint8_t>(floor ? 50 : 200 - 60 * t);
                p[3] = 255;
                // The picture frame: a 24-pixel border with a pattern.
                int edge = std::min(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
                // edge is the distance to the nearest side, 0 to 23 here, so green runs from 150
                // to 219 and red peaks at 245; neither wraps. Alpha was already set above.
                if (edge < 24) {
                    p[0] = static_cast<std::uint8_t>(200 + ((x + y) % 16) * 3);
                    p[1] = static_cast<std::uint8_t>(150 + edge * 3);
                    p[2] = 40;
                }
            }
        }
        frame_.resize(background_.size());
        // The face is a photo in the app: give the heads a textured, shaded skin.
        face_.resize(kFace * kFace * 3);
        // The fixed seed and the wrapping 32-bit arithmetic make the grain repeatable.
        std::uint32_t noise = 99;
        for (int y = 0; y < kFace; ++y)
            for (int x = 0; x < kFace; ++x) {
                noise = noise * 1664525u + 1013904223u;
                // The top four bits give 0 to 15, shifted to -8 to 7.
                int grain = static_cast<int>(noise >> 28) - 8;
                // The shade peaks at 1.0 about a third of the way in from the top left and falls
                // to roughly 0.72 towards two of the corners.
                double shade = 0.8 + 0.2 * std::cos((x - kFace / 3.0) / kFace * 3) *
                                         std::cos((y - kFace / 3.0) / kFace * 3);
                std::uint8_t* p = &face_[(static_cast<std::size_t>(y) * kFace + x) * 3];
                p[0] = static_cast<std::uint8_t>(std::clamp(235 * shade + grain, 0.0, 255.0));
                p[1] = static_cast<std::uint8_t>(std::clamp(185 * shade + grain, 0.0, 255.0));
                p[2] = static_cast<std::uint8_t>(std::clamp(150 * shade + grain, 0.0, 255.0));
            }
    }

    // The picture at frame `k` (RGBA8, rows packed).
    const std::vector<std::uint8_t>& frame(int k) {
        // This wipes the previous picture and restores alpha 255, which the drawing helpers rely
        // on since they write just the three colour bytes.
        std::memcpy(frame_.data(), background_.data(), frame_.size());
        const double t = k / 30.0;
        // Lights: a band that scrolls and pulses.
        for (int y = 40; y < 70; ++y)
            for (int x = 24; x < width_ - 24; ++x) {
                std::uint8_t* p = pixel(frame_, x, y);
                // Of every 60 pixels 20 are lit. The pattern moves 6 pixels left per frame and so
                // repeats its position after 10 frames.
                int phase = (x + k * 6) % 60;
                if (phase < 20) p[0] = p[1] = static_cast<std::uint8_t>(180 + 70 * std::sin(t * 8));
            }
        // At a width of 540 the dancers centre near 108, 216, 324 and 432, swaying by up to 30
        // pixels. Adding d to the sine phases keeps them out of step, and later dancers stand 12
        // pixels lower, in front.
        for (int d = 0; d < 4; ++d) {
            double sway = std::sin(t * 2 * M_PI * 1.1 + d);
            int cx = static_cast<int>(width_ * (0.2 + 0.2 * d) + 30 * sway);
            int floorY = height_ * 3 / 4 + d * 12;
            // The absolute value turns one sine cycle into two hops, so a dancer rises by 0 to 12
            // pixels twice a second.
            int bob = static_cast<int>(12 * std::fabs(std::sin(t * 2 * M_PI + d)));
            std::uint8_t body[3] = {static_cast<std::uint8_t>(60 + 50 * d), 40,
                                    static_cast<std::uint8_t>(200 - 40 * d)};
            // The body ends at floorY - 60 - bob, exactly where the legs begin; changing one
            // height means moving the other.
            fillRect(cx - 30, floorY - 200 - bob, 60, 140, body);
            std::uint8_t legs[3] = {30, 30, 90};
            fillRect(cx - 28, floorY - 60 - bob, 22, 60, legs);
            fillRect(cx + 6, floorY - 60 - bob, 22, 60, legs);
            // Arms swing with the beat.
            int arm = static_cast<int>(40 * std::sin(t * 2 * M_PI * 2 + d));
            // The arm offset is added on one side and subtracted on the other, so the arms swing
            // in opposite directions.
            fillRect(cx - 70, floorY - 190 - bob + arm, 40, 16, body);
            fillRect(cx + 30, floorY - 190 - bob - arm, 40, 16, body);
            // The head carries the face: skin, eyes, mouth.
            int hy = floorY - 250 - bob;
            drawFace(cx, hy);
            std::uint8_t dark[3] = {30, 20, 20};
            fillCircle(cx - 15, hy - 8, 6, dark);
            fillCircle(cx + 15, hy - 8, 6, dark);
            std::uint8_t mouth[3] = {180, 40, 50};
            // The mouth changes height every four frames, cycling through 6 to 11 pixels.
            fillRect(cx - 14, hy + 16, 28, 6 + (k / 4 + d) % 6, mouth);
        }
        return frame_;
    }

    // Stereo music at `rate`, `seconds` long, interleaved.
    static std::vector<float> music(int rate, double seconds) {
        const auto frames = static_cast<std::size_t>(rate * seconds);
        std::vector<float> out(frames * 2);
        const double chords[4][3] = {{261.6, 329.6, 392.0},
                                     {220.0, 261.6, 329.6},
                                     {174.6, 220.0, 261.6},
                                     {196.0, 246.9, 293.7}};
        std::uint32_t noise = 12345;
        for (std::size_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / rate;
            // A chord lasts 2 s, so the sequence of four repeats every 8 s.
            int bar = static_cast<int>(t / 2) % 4;
            double beat = std::fmod(t, 0.5);
            double env = std::exp(-beat * 4);
            double v = 0;
            // Three notes at 0.12 reach at most 0.36; with 0.3 for the kick and 0.1 for the hat
            // the sum stays below 0.76, inside the -1 to 1 range.
            for (double f : chords[bar]) v += std::sin(2 * M_PI * f * t) * 0.12 * env;
            v += std::sin(2 * M_PI * 55 * t) * 0.3 * std::exp(-beat * 12);  // kick
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits become a value from -0.1 to 0.1 that fades out and restarts four
            // times a second.
            double hat = (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.2 *
                         std::exp(-std::fmod(t, 0.25) * 40);
            out[2 * i] = static_cast<float>(v + hat);
            // The hat enters the right channel inverted and at half strength, so the two channels
            // differ.
            out[2 * i + 1] = static_cast<float>(v - hat * 0.5);
        }
        return out;
    }

  private:
    // There is no bounds check: callers clip x and y first. The index is computed as size_t so
    // that large pictures do not overflow int.
    std::uint8_t* pixel(std::vector<std::uint8_t>& img, int x, int y) {
        return &img[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }
    // Clipping both ends lets a shape hang over the edge: x0 = -10 with w = 30 paints columns 0 to
    // 19.
    void fillRect(int x0, int y0, int w, int h, const std::uint8_t c[3]) {
        for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) {
                std::uint8_t* p = pixel(frame_, x, y);
                p[0] = c[0], p[1] = c[1], p[2] = c[2];
            }
    }
    // The + 1 includes the far edge, so a radius of 6 spans 13 pixels.
    void fillCircle(int cx, int cy, int r, const std::uint8_t c[3]) {
        for (int y = std::max(0, cy - r); y < std::min(height_, cy + r + 1); ++y)
            for (int x = std::max(0, cx - r); x < std::min(width_, cx + r + 1); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    std::uint8_t* p = pixel(frame_, x, y);
                    p[0] = c[0], p[1] = c[1], p[2] = c[2];
                }
    }

    // Unlike fillCircle() this leaves out column cx + r and row cy + r. The texture has 88
    // columns, indexes 0 to 87, and x - cx + r would be 88 there.
    void drawFace(int cx, int cy) {
        const int r = kFace / 2;
        for (int y = std::max(0, cy - r); y < std::min(height_, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(width_, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    const std::uint8_t* src =
                        &face_[(static_cast<std::size_t>(y - cy + r) * kFace + (x - cx + r)) * 3];
                    std::uint8_t* p = pixel(frame_, x, y);
                    p[0] = src[0], p[1] = src[1], p[2] = src[2];
                }
    }

    static constexpr int kFace = 88;
    int width_, height_;
    std::vector<std::uint8_t> face_;
    std::vector<std::uint8_t> background_;
    std::vector<std::uint8_t> frame_;
};

}  // namespace bc::bench

// Text through the painter: UTF-8, wrapping, alignment and colour, drawn by a
// screen layer straight onto a white screen and measured by its ink.

#include <gtest/gtest.h>

#include "platform/render/Painter.h"
#include "platform/render/ScreenLayer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bc {
namespace {

// Draws one text on the bare screen. With no camera of its own the layer works directly in screen
// pixels, so the tests need no scene around it.
class TextLayer : public Component, public ScreenLayer {
  public:
    std::string text;
    TextStyle style;
    Rect box{10, 10, 180, 80};  // screen pixels
    Camera* layerCamera() const override { return nullptr; }
    int layerOrder() const override { return 0; }
    void drawLayer(Painter& p) override {
        // Corners go bottom left, top left, top right, bottom right. The layout size passed below
        // equals this quad's size, so one text unit is one pixel.
        ScreenQuad q{{box.xMin(), box.yMin()},
                     {box.xMin(), box.yMax()},
                     {box.xMax(), box.yMax()},
                     {box.xMax(), box.yMin()}};
        // Repainting all 200 x 100 pixels white wipes the previous text, which lets a test draw
        // several times with one rig.
        p.fillQuad({{0, 0}, {0, 100}, {200, 100}, {200, 0}}, QuadStyle{Color::white(), true});
        p.drawText(text, style, q, box.size());
    }
};

// The limits start out of range so that the first ink pixel replaces them. If nothing was dark
// enough, pixels stays 0 and the limits and centres mean nothing.
struct Ink {
    int pixels = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int darkest = 255;
    double centreX() const { return (minX + maxX) * 0.5; }
    double centreY() const { return (minY + maxY) * 0.5; }
};

struct TextRig : test::RenderRig {
    TextLayer& layer;
    // The base class is built first, so its engine is ready when the layer reference is bound.
    TextRig() : RenderRig(200, 100), layer(engine.createObject("text").addComponent<TextLayer>()) {
        layer.style.fontSize = 16;
        layer.style.color = Color::black();
    }
    Ink draw(const std::string& text) {
        layer.text = text;
        engine.runFrame();
        Ink ink;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                // One channel is enough, because black text on white gives equal channels.
                int v = pixel(x, y).r;
                ink.darkest = std::min(ink.darkest, v);
                // Leaves out the faint edges of the glyphs. The darkest value is taken before this
                // line, so even text too pale to count as ink is still measured.
                if (v > 160) continue;
                ++ink.pixels;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
        }
        return ink;
    }
};

TEST(Text, SpanishLettersDrawTheirAccentsAndMarks) {
    TextRig rig;
    // Each pair differs only by the accent or mark, which must add ink.
    const std::pair<const char*, const char*> pairs[] = {
        {"espanol", "español"}, {"camara", "cámara"}, {"?Que?", "¿Qué?"}, {"!Si!", "¡Sí!"}};
    for (auto [plain, spanish] : pairs) {
        Ink a = rig.draw(plain);
        Ink b = rig.draw(spanish);
        EXPECT_GT(a.pixels, 20) << plain;
        EXPECT_NE(a.pixels, b.pixels) << spanish << " draws just like " << plain;
    }
    Ink marks = rig.draw("¿¡");
    Ink plainMarks = rig.draw("?!");
    EXPECT_GT(marks.pixels, 10);
    // Rows count upwards, so a smaller minY is lower on the screen.
    EXPECT_LT(marks.minY, plainMarks.minY) << "the inverted marks hang below the baseline";
}

TEST(Text, BadUtf8AndMissingGlyphsStillDraw) {
    TextRig rig;
    // \xC3 opens a two-byte sequence, but \x28 is a plain bracket and cannot finish it.
    EXPECT_GT(rig.draw("ok \xC3\x28 ok").pixels, 20)
        << "an invalid sequence is replaced, the rest shows";
    EXPECT_GT(rig.draw("\xE2\x9C\x93").pixels, 10) << "a check mark from the fallback font";
}

TEST(Text, LongTextsWrapInTheirRectangleUnlessTold) {
    TextRig rig;
    const std::string longText = "una frase bastante larga que no cabe en una sola linea";
    Ink oneLine = rig.draw("una frase");
    Ink wrapped = rig.draw(longText);
    int lineHeight = oneLine.maxY - oneLine.minY + 1;
    EXPECT_GE(wrapped.maxY - wrapped.minY + 1, 2 * lineHeight) << "several lines";
    EXPECT_LE(wrapped.maxX, 190) << "inside the rectangle";

    rig.layer.style.wrap = false;
    Ink clipped = rig.draw(longText);
    // The long text has letters such as g and q that hang below the line, which "una frase" lacks,
    // so a few pixels more are allowed.
    EXPECT_LE(clipped.maxY - clipped.minY + 1, lineHeight + 4) << "one line";
    EXPECT_GE(clipped.maxX, 184) << "runs on to the rectangle's edge";
    // The box ends at x = 190, so 189 is the last column inside it.
    EXPECT_LE(clipped.maxX, 189) << "and is cut there";
}

TEST(Text, AlignmentPlacesTheTextInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        // In x, -1 and -2 are markers and not positions: they ask for ink close to the left or the
        // right edge of the box.
        double x, y;  // where the ink's centre should be, in screen pixels
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -1, 80},  {TextAnchor::MiddleCenter, 100, 50},
        {TextAnchor::LowerRight, -2, 20}, {TextAnchor::UpperCenter, 100, 80},
        {TextAnchor::MiddleLeft, -1, 50},
    };
    for (bool wrap : {true, false}) {
        for (const Case& c : cases) {
            // A new rig for each case, so no style carries over.
            TextRig rig;
            rig.layer.style.alignment = c.anchor;
            rig.layer.style.wrap = wrap;
            Ink ink = rig.draw("Hola");
            if (c.x == -1) {
                // The box starts at 10; the 4 extra pixels leave room for the blank margin beside
                // the first letter.
                EXPECT_LE(ink.minX, 14) << "left, wrap " << wrap;
            } else if (c.x == -2) {
                EXPECT_GE(ink.maxX, 184) << "right, wrap " << wrap;
            } else {
                EXPECT_NEAR(ink.centreX(), c.x, 3) << "centre, wrap " << wrap;
            }
            // The wide tolerance is needed because upper and lower text is set by its line's edge,
            // not its centre. It still separates the rows, which are 30 apart.
            EXPECT_NEAR(ink.centreY(), c.y, 12) << static_cast<int>(c.anchor) << ", wrap " << wrap;
        }
    }
}

TEST(Text, ColourAlphaFadesTheText) {
    TextRig rig;
    int opaque = rig.draw("Hola").darkest;
    rig.layer.style.color = Color(0, 0, 0, 0.5f);
    // Half-transparent black over white should come to about 127; the margin allows for thin
    // strokes that never cover a whole pixel.
    int half = rig.draw("Hola").darkest;
    rig.layer.style.color = Color(0, 0, 0, 0);
    int none = rig.draw("Hola").darkest;
    EXPECT_LT(opaque, 40);
    EXPECT_NEAR(half, 128, 24);
    EXPECT_EQ(none, 255);
}

TEST(Text, FontSizeScalesTheGlyphs) {
    TextRig rig;
    rig.layer.style.fontSize = 12;
    Ink small = rig.draw("Hola");
    rig.layer.style.fontSize = 24;
    Ink big = rig.draw("Hola");
    // Widths are compared and not positions, so where the text starts does not matter. Doubling
    // the size from 12 to 24 should double the width, give or take pixel rounding.
    double ratio = static_cast<double>(big.maxX - big.minX) / (small.maxX - small.minX);
    EXPECT_NEAR(ratio, 2.0, 0.2);
}

}  // namespace
}  // namespace bc

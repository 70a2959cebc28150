/*
 * Checks that a sprite takes its rectangle, pivot and world size from a texture, and that bad
 * input yields a null sprite and a logged error.
 */
#include "platform/image/Sprite.h"

#include <gtest/gtest.h>

#include "ImageTestSupport.h"

namespace bc {
namespace {

class SpriteTest : public test::WithOwnLog {};

TEST_F(SpriteTest, AWholeTextureSpriteCoversItWithACentrePivotAtOneHundredPixelsAUnit) {
    auto texture = std::make_shared<Texture>(1080, 810);
    auto sprite = Sprite::wholeTexture(texture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect().x, 0);
    EXPECT_EQ(sprite->rect().width, 1080);
    EXPECT_EQ(sprite->rect().height, 810);
    EXPECT_EQ(sprite->pivotX(), 0.5f);
    EXPECT_EQ(sprite->pivotY(), 0.5f);
    // World size is pixels divided by pixels per unit: 1080 / 100 = 10.8 and 810 / 100 = 8.1.
    EXPECT_FLOAT_EQ(sprite->worldWidth(), 10.8f);
    EXPECT_FLOAT_EQ(sprite->worldHeight(), 8.1f);
}

TEST_F(SpriteTest, RectanglesOutsideTheTextureGiveNoSprite) {
    auto texture = std::make_shared<Texture>(100, 50);
    struct Case {
        SpriteRect rect;
        float ppu;
        bool ok;
    };
    // A rectangle may end exactly on the edge, as 10 + 90 = 100 does, but 50 + 51 = 101 is one too
    // far. Zero width and zero pixels per unit are refused too.
    const Case cases[] = {
        {{0, 0, 100, 50}, 100, true},  {{10, 5, 90, 45}, 1, true},    {{-1, 0, 10, 10}, 100, false},
        {{0, 0, 101, 50}, 100, false}, {{50, 10, 51, 5}, 100, false}, {{0, 0, 0, 10}, 100, false},
        {{0, 0, 10, 10}, 0, false},
    };
    for (const Case& c : cases) {
        log.clear();
        auto sprite = Sprite::create(texture, c.rect, 0.5f, 0.5f, c.ppu);
        EXPECT_EQ(sprite != nullptr, c.ok) << c.rect.x << "," << c.rect.y << " " << c.rect.width
                                           << "x" << c.rect.height << " ppu " << c.ppu;
        // Checked in both directions: an accepted rectangle must not log an error.
        EXPECT_EQ(loggedError(), !c.ok);
    }
    EXPECT_FALSE(Sprite::wholeTexture(nullptr));
    EXPECT_TRUE(logged("no texture"));
}

}  // namespace
}  // namespace bc

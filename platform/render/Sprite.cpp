/*
 * Checks a texture rectangle before a sprite is made from it, so later code can divide by the
 * scale and read the texels without checking again. wholeTexture() goes through create() too, and
 * so shares its checks and its logged errors.
 */
#include "platform/render/Sprite.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace bc {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                       Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        logError("Sprite: no texture");
        return nullptr;
    }
    // The pivot has to be finite but may lie outside 0 to 1, which puts it off the rectangle.
    bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                  std::isfinite(rect.height) && std::isfinite(pivot.x) && std::isfinite(pivot.y);
    // Touching the far edge is allowed: on a texture 64 wide, x = 32 with width 32 passes and x =
    // 33 fails.
    bool inside = finite && rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                  rect.x + rect.width <= static_cast<float>(texture->width()) &&
                  rect.y + rect.height <= static_cast<float>(texture->height());
    // Written as !(x > 0) so that NaN is refused as well; infinity passes that test and needs its
    // own.
    if (!inside || !(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        logError("Sprite: rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) +
                 ", " + std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                 ") is not inside the " + std::to_string(texture->width()) + "x" +
                 std::to_string(texture->height()) + " texture '" + texture->name +
                 "', or pixels per unit " + std::to_string(pixelsPerUnit) + " is not positive");
        return nullptr;
    }
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::wholeTexture(std::shared_ptr<Texture> texture) {
    // create() logs the missing texture; returning here also keeps the size reads below off a null
    // pointer.
    if (!texture) return create(nullptr, {});
    SpriteRect rect{0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    return create(std::move(texture), rect);
}

}  // namespace bc

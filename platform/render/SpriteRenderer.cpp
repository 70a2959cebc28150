/*
 * Turns a sprite into a textured quad in world space: the corners are laid out around the pivot in
 * local units, mirrored, then carried through the object's transform.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/GameObject.h"

namespace bc {

SpriteRenderer::SpriteRenderer() {
    setSharedMaterial(Material::create("Sprites/Default"));
}

bool SpriteRenderer::worldQuad(WorldQuad& out) const {
    if (!sprite || !sprite->texture()) return false;
    const SpriteRect r = sprite->rect();
    float w = sprite->worldWidth(), h = sprite->worldHeight();
    // The pivot lands on the local origin: width 4 with pivotX 0.25 gives x0 = -1 and x1 = 3, and
    // flipX makes them 1 and -3.
    float x0 = -sprite->pivotX() * w, x1 = x0 + w;
    float y0 = -sprite->pivotY() * h, y1 = y0 + h;
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    const Transform& t = transform();
    Matrix4x4 m = t.localToWorldMatrix();
    // Unflipped order is bottom-left, top-left, top-right, bottom-right. One flip reverses the
    // winding, so the quad has to be two-sided.
    out.corners[0] = m.multiplyPoint3x4({x0, y0, 0});
    out.corners[1] = m.multiplyPoint3x4({x0, y1, 0});
    out.corners[2] = m.multiplyPoint3x4({x1, y1, 0});
    out.corners[3] = m.multiplyPoint3x4({x1, y0, 0});
    out.texture = sprite->texture().get();
    out.source = r;
    const Material* mat = sharedMaterial().get();
    out.color = color * (mat ? mat->color() : Color::white());
    out.shader = mat ? mat->shader().get() : nullptr;
    out.twoSided = true;
    return true;
}

}  // namespace bc

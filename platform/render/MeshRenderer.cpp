/*
 * Turns the object's transform and shared material into one world-space quad, and builds
 * ready-made quad objects.
 */
#include "platform/render/MeshRenderer.h"

namespace bc {

bool MeshRenderer::worldQuad(WorldQuad& out) const {
    // Reading the shared material avoids the private copy that material() would make.
    const Material* mat = sharedMaterial().get();
    Matrix4x4 m = transform().localToWorldMatrix();
    out.corners[0] = m.multiplyPoint3x4({-0.5f, -0.5f, 0});
    out.corners[1] = m.multiplyPoint3x4({-0.5f, 0.5f, 0});
    out.corners[2] = m.multiplyPoint3x4({0.5f, 0.5f, 0});
    out.corners[3] = m.multiplyPoint3x4({0.5f, -0.5f, 0});
    // The caller's struct may hold values from another quad, so these are reset before the
    // material fills them.
    out.texture = nullptr;
    out.color = Color::white();
    out.shader = nullptr;
    if (mat) {
        if (auto tex = mat->mainTexture()) {
            // A borrowed pointer: the material's own reference keeps the texture alive after `tex`
            // goes.
            out.texture = tex.get();
            out.source = SpriteRect{0, 0, static_cast<float>(tex->width()),
                                    static_cast<float>(tex->height())};
        }
        out.color = mat->color();
        out.shader = mat->shader().get();
    }
    out.twoSided = false;
    return true;
}

GameObject& createQuad(Engine& engine, std::string name, GameObject* parent) {
    GameObject& o = engine.createObject(std::move(name), parent);
    o.addComponent<MeshRenderer>().setSharedMaterial(Material::create("Standard"));
    return o;
}

}  // namespace bc

/*
 * Cuts the material's main texture to a soft-edged oval on the CPU and describes the quad that
 * shows it. worldQuad compares the texture and its version with those of the last cut and runs
 * recortar only when one of them differs. Colour and shader are read from the material on each
 * call, so changing them needs no new cut.
 */
#include "stage/CaraOvalada.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace bc {

namespace {
// The soft edge: the last 14% of the radius fades out.
constexpr float kBordeSuave = 0.14f;
}  // namespace

std::shared_ptr<Texture> CaraOvalada::recortar(const Texture& fuente, int lado) {
    if (fuente.uploadedLevelCount() == 0) return nullptr;
    // The level nearest above the size wanted keeps the copy cheap and sharp.
    int nivel = 0;
    // With `lado` 192 and levels of 1024, 512, 256 and 128, this stops at 256, because 128 would
    // have to be enlarged.
    while (nivel + 1 < fuente.uploadedLevelCount() &&
           std::max(fuente.uploadedLevel(nivel + 1).width,
                    fuente.uploadedLevel(nivel + 1).height) >= lado)
        ++nivel;
    const MipLevel& m = fuente.uploadedLevel(nivel);
    // Capped at 1, so a small picture keeps its size; a 256 level cut to 192 gets 0.75.
    const float escala =
        std::min(1.0f, static_cast<float>(lado) / static_cast<float>(std::max(m.width, m.height)));
    const int w = std::max(1, static_cast<int>(std::lround(m.width * escala)));
    const int h = std::max(1, static_cast<int>(std::lround(m.height * escala)));
    auto t = std::make_shared<Texture>(w, h, TextureFormat::RGBA32, true, true);
    t->name = fuente.name.empty() ? "cara" : fuente.name;
    std::span<Color32> px = t->pixelData();
    for (int y = 0; y < h; ++y) {
        // Our rows count from the bottom; the upload's from the top.
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        const int sy = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(m.height)), 0,
                                  m.height - 1);
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const int sx =
                std::clamp(static_cast<int>(u * static_cast<float>(m.width)), 0, m.width - 1);
            const std::uint32_t p =
                m.argb[static_cast<std::size_t>(sy) * static_cast<std::size_t>(m.width) +
                       static_cast<std::size_t>(sx)];
            // The upload's colours come multiplied by their alpha, and dividing restores them: 64
            // at alpha 128 becomes 127. A fully transparent texel gives black instead of a
            // division by zero.
            const float a = static_cast<float>(p >> 24) / 255.0f;
            const float inv = a > 0 ? 1.0f / a : 0.0f;
            const float du = (u - 0.5f) * 2.0f, dv = (v - 0.5f) * 2.0f;
            const float d = std::sqrt(du * du + dv * dv);
            // Full up to d = 0.86, half at 0.93 and zero from 1 on, which takes in the corners,
            // where d nears 1.41. The smoothstep applied below rounds both ends of the fade.
            const float mascara = std::clamp((1.0f - d) / kBordeSuave, 0.0f, 1.0f);
            auto canal = [&](int desplazamiento) {
                return static_cast<std::uint8_t>(std::clamp(
                    static_cast<float>((p >> desplazamiento) & 0xFF) * inv, 0.0f, 255.0f));
            };
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x)] = {
                canal(16), canal(8), canal(0),
                static_cast<std::uint8_t>(
                    std::lround(a * mascara * mascara * (3 - 2 * mascara) * 255.0f))};
        }
    }
    t->apply(true);
    return t;
}

bool CaraOvalada::worldQuad(WorldQuad& out) const {
    const Material* mat = sharedMaterial().get();
    if (!mat) return false;
    const std::shared_ptr<Texture> tex = mat->mainTexture();
    if (!tex || tex->version() == 0) return false;
    // A cut that failed is remembered too: it is not tried again until the texture or its version
    // changes.
    if (tex.get() != de_ || tex->version() != version_) {
        recorte_ = recortar(*tex, 192);
        de_ = tex.get();
        version_ = tex->version();
    }
    if (!recorte_) return false;
    const Matrix4x4 m = transform().localToWorldMatrix();
    const float x = ancho * 0.5f, y = alto * 0.5f;
    out.corners[0] = m.multiplyPoint3x4({-x, -y, 0});
    out.corners[1] = m.multiplyPoint3x4({-x, y, 0});
    out.corners[2] = m.multiplyPoint3x4({x, y, 0});
    out.corners[3] = m.multiplyPoint3x4({x, -y, 0});
    // A bare pointer into what recorte_ owns; a later call that cuts again can release it.
    out.texture = recorte_.get();
    out.source = {0, 0, static_cast<float>(recorte_->width()),
                  static_cast<float>(recorte_->height())};
    out.color = mat->color();
    // The cut-out always blends: its edge is transparent whatever the material's shader.
    static const std::shared_ptr<const Shader> recorteShader = Shader::find("Sprites/Default");
    // With the material's shader missing or unsupported, that shader is passed on as it is, in
    // place of the cut-out's.
    const bool soportado = mat->shader() && mat->shader()->isSupported();
    out.shader = soportado ? recorteShader.get() : mat->shader().get();
    out.twoSided = true;
    return true;
}

}  // namespace bc

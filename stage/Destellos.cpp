#include "stage/Destellos.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SpriteRenderer.h"

namespace bc {

void Destellos::update() {
    const float t = engine().time().time();
    for (Destello& d : destellos) {
        auto o = d.objeto.lock();
        if (!o) continue;
        // A short swell in the first third of each period; dim the rest of it.
        const float u = std::fmod(t / periodo + d.fase, 1.0f);
        const float brillo = u < 0.35f ? std::sin(u / 0.35f * kPi) : 0.0f;
        const float e = 0.3f + 0.7f * brillo;
        o->transform().setLocalScale({e, e, 1});
        o->transform().setLocalRotation(Quaternion::euler(0, 0, brillo * 45.0f));
        if (auto* r = o->getComponent<SpriteRenderer>()) r->color.a = 0.3f + 0.7f * brillo;
    }
}

}  // namespace bc

/*
 * Divides the camera's view by the sprite's world size to get a scale per axis, then centres the
 * object on the camera while keeping its own depth.
 */
#include "stage/CubrirVista.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace bc {

void CubrirVista::lateUpdate() {
    Camera* cam = Camera::main();
    auto* r = getComponent<SpriteRenderer>();
    if (!cam || !r || !r->sprite) return;
    const float alto = 2.0f * cam->orthographicSize, ancho = alto * cam->aspect();
    const float sw = r->sprite->worldWidth(), sh = r->sprite->worldHeight();
    if (sw <= 0 || sh <= 0) return;
    const float ex = ancho / sw, ey = alto / sh;
    if (estirar) {
        transform().setLocalScale({ex, ey, 1});
    } else {
        // The larger scale leaves no gap: 1.125 across and 1 up gives 1.125 for both, and the
        // extra height falls outside the view.
        const float e = std::max(ex, ey);
        transform().setLocalScale({e, e, 1});
    }
    const Vector3 c = cam->transform().position();
    transform().setPosition({c.x, c.y, transform().position().z});
}

}  // namespace bc

/*
 * Shows the stored face by taking the material from `MaterialMaster` and passing it first to a
 * renderer, then its texture to a UI image. Each missing piece ends or skips only what depends on
 * it.
 */
#include "stage/MaterialFace.h"

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "stage/MaterialMaster.h"

namespace bc {

void MaterialFace::start() {
    // No entry, or 0, means no face is ready: a normal case, so nothing is logged.
    if (engine().services().get<PreferenceStore>().getInt(claves::kMaterialCara1, 0) == 0) return;
    if (!MaterialMaster::instance) {
        engine().log().warning("aaa MaterialFace-14: no face material holder; no preview");
        return;
    }
    auto material = MaterialMaster::instance->getMaterial();
    if (!material) return;
    // Done before the texture check, so the object gets the material even when it has no texture.
    if (auto objeto = material1.lock()) {
        if (auto* r = objeto->getComponent<Renderer>()) r->setSharedMaterial(material);
    }
    auto textura = material->mainTexture();
    if (!textura) {
        engine().log().warning("aaa MaterialFace-24: the face material has no texture");
        return;
    }
    auto sprite = Sprite::create(
        textura,
        {0, 0, static_cast<float>(textura->width()), static_cast<float>(textura->height())}, {0, 0},
        100.0f);
    if (auto imagen = imagenCaraCargada_1.lock()) {
        imagen->sprite = sprite;
        imagen->color = Color::white();  // an empty preview may wait transparent
    }
}

}  // namespace bc

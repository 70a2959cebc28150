/*
 * Creates the object that holds the face material: a disabled sprite renderer gets a new material
 * showing the sample face, and only then is the MaterialMaster added and returned.
 */
#include "stage/ConstruirPortadorCara.h"

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "stage/CaraDeMuestra.h"
#include "stage/MaterialMaster.h"

namespace bc {

MaterialMaster& construirPortadorCara(Engine& engine) {
    GameObject& o = engine.createObject("MaterialMaster");
    auto& r = o.addComponent<SpriteRenderer>();
    r.setEnabled(false);  // it only holds the material; the dancers draw it
    auto material = Material::create("Sprites/Default");
    material->name = "materialCara";
    material->setMainTexture(caraDeMuestra());
    r.setSharedMaterial(material);
    return o.addComponent<MaterialMaster>();
}

}  // namespace bc

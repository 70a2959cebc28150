#pragma once
// The dance stage on the headless host: the app's scenes, the face holder
// with a face of the test's choosing, and pictures of what the camera draws.

#include <memory>
#include <string>

#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "platform/image/ImageLoader.h"
#include "platform/render/Renderer.h"
#include "stage/CaraDeMuestra.h"
#include "stage/ConstruirPortadorCara.h"
#include "stage/MaterialMaster.h"
#include "tests/app/AppTestSupport.h"

namespace bc::test {

// The astronaut's face from the shared test photos, squared around the face;
// the drawn cartoon face when the photos are not at hand.
inline std::shared_ptr<Texture> caraDePrueba() {
    auto foto = loadImageFile(std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png", 0);
    if (!foto) return caraDeMuestra();
    // The face sits around (240, 370) from the bottom of the 512 x 512 portrait.
    auto cara = std::make_shared<Texture>(180, 180, TextureFormat::RGBA32, true, true);
    cara->setPixels(foto->getPixels(150, 290, 180, 180));
    cara->name = "cara_prueba";
    cara->apply(true);
    return cara;
}

// A rig whose face holder wears `cara` as the snapshot would put it there.
struct StageRig {
    explicit StageRig(AppRigOptions o = {}, std::shared_ptr<Texture> cara = nullptr) : app(o) {
        Engine::BuildScope scope(app.engine());
        construirPortadorCara(app.engine());
        if (cara) {
            auto m = Material::create("Sprites/Default");
            m->setMainTexture(std::move(cara));
            holderMaterial = m;
        }
    }
    // Holder woken, then its material replaced as the face capture does.
    void ponerCara() {
        app.host.runFrames(1);
        if (holderMaterial && MaterialMaster::instance) {
            MaterialMaster::instance->SetMaterial(holderMaterial);
            app.prefs().setInt(claves::kMaterialCara1, 1);
        }
    }
    AppRig app;
    std::shared_ptr<Material> holderMaterial;
};

}  // namespace bc::test

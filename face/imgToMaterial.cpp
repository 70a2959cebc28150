/*
 * Copies the framed square of the screen into a texture and hands it out as the face.
 * TakeScreenshot() hides the guide lines and starts TakeSnapshot(), which waits for the end of the
 * frame, reads the pixels and gives the one texture to the material and to the images tagged
 * "Foto". On the way colorToTexture() averages six sample points into colorCara and looks up the
 * nearest entry of kTonos. Both ways out of the routine show the lines again.
 */
#include "face/imgToMaterial.h"

#include <cmath>

#include "common/StoredEntries.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/image/ImageLoader.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "stage/MaterialMaster.h"

namespace bc {

void imgToMaterial::start() {
    cornersArray = {};
}

void imgToMaterial::lineas(bool visibles) {
    if (auto l = lineasAjuste.lock()) l->setActive(visibles);
    if (auto l = lineasAjuste2.lock()) l->setActive(visibles);
}

void imgToMaterial::TakeScreenshot() {
    // The lines must be off before the frame is drawn, or they would be part of the captured
    // picture.
    lineas(false);
    startRoutine(TakeSnapshot());
    const Screen& screen = engine().services().get<Screen>();
    engine().log().info(std::to_string(screen.width()) + " " + std::to_string(screen.height()));
}

Rect imgToMaterial::rectanguloCanvas() {
    auto l = lineasAjuste.lock();
    auto* rt = l ? l->getComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    auto c = canvas.lock();
    const auto corners = rt->getScreenCorners(c.get());
    for (int i = 0; i < 4; ++i) cornersArray[i] = corners[i];
    // Corners 0 and 2 are opposite: (90, 400) and (990, 1300) give a 900 x 900 rectangle starting
    // at the first.
    return {cornersArray[0].x, cornersArray[0].y, cornersArray[2].x - cornersArray[0].x,
            cornersArray[2].y - cornersArray[0].y};
}

Routine imgToMaterial::TakeSnapshot() {
    co_await endOfFrame();
    const Rect r = rectanguloCanvas();
    // The width alone sets both sides of the texture, and the fraction is dropped: 900.7 gives
    // 900.
    const int side = static_cast<int>(r.width);
    // Also catches a missing frame, which yields an empty rectangle, and a side above the texture
    // limit.
    if (side < 1 || side > Texture::kMaxSide) {
        // A frame with no width on screen: nothing to copy, and the lines come back.
        engine().log().warning("aaa imgToMaterial-50: the face frame has no width on screen");
        lineas(true);
        co_return;
    }
    auto snapshot = std::make_shared<Texture>(side, side, TextureFormat::RGB24, true, true);
    engine().log().info("SCALED WIDTH: " + std::to_string(side));
    auto l = lineasAjuste.lock();
    auto* rt = l ? l->getComponent<RectTransform>() : nullptr;
    engine().log().info("UNSCALED WIDTH: " +
                        std::to_string(rt ? static_cast<int>(rt->rect().width) : 0));
    engine().services().get<Screen>().readPixels(*snapshot, r, 0, 0);
    snapshot->apply(true);
    snapshotTexture = snapshot;
    // Has to follow readPixels(), because it samples the captured pixels to set colorCara.
    colorToTexture(*snapshot);

    if (auto renderer = caraMaterial.lock()) {
        const auto& material = renderer->material();
        material->setTexture(Material::kMainTex, snapshot);
        if (MaterialMaster::instance) {
            MaterialMaster::instance->SetMaterial(material);
        } else {
            // A missing MaterialMaster is only logged: the material already holds the snapshot,
            // and the remaining steps still run.
            engine().log().error("aaa imgToMaterial-70: no MaterialMaster to hand the face to");
        }
    }
    auto& prefs = engine().services().get<PreferenceStore>();
    prefs.setInt(claves::kMaterialCara1, 1);
    prefs.flush();
    auto sprite = Sprite::create(snapshot, {0, 0, static_cast<float>(side), static_cast<float>(side)},
                                 {0.5f, 0.5f}, 100.0f);
    for (GameObject* o : engine().findGameObjectsWithTag("Foto"))
        if (auto* img = o->getComponent<Image>()) img->sprite = sprite;
    lineas(true);
    // Comes last, when nothing of the routine is left to run.
    gameObject().setActive(false);
}

int imgToMaterial::ClosestTo(const std::vector<float>& collection, float target) {
    // Only distances below 100 count, so an empty list, or one with no entry that near, gives
    // index 0. On a tie the earlier entry wins: {1.0, 1.5} with target 1.25 gives 0.
    float best = 100.0f;
    int result = 0;
    for (std::size_t i = 0; i < collection.size(); ++i) {
        const float d = std::fabs(collection[i] - target);
        if (d < best) best = d, result = static_cast<int>(i);
    }
    return result;
}

std::shared_ptr<Texture> imgToMaterial::colorToTexture(const Texture& snapshot) {
    const float w = static_cast<float>(snapshot.width()), h = static_cast<float>(snapshot.height());
    // Round half to even, as the samples were placed.
    auto at = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    // Two rows of three points, as fractions of the size. For 1000 x 1000 the first row is x 400,
    // 500, 556 at y 633, and the second x 353, 621, 500 at y 379.
    const int xs[6] = {at(w / 2.5f), at(w * 0.5f), at(w / 1.8f), at(w / 2.83f), at(w / 1.61f), at(w * 0.5f)};
    const int ys[6] = {at(h / 1.58f), at(h / 1.58f), at(h / 1.58f), at(h / 2.64f), at(h / 2.64f), at(h / 2.64f)};
    float r = 0, g = 0, b = 0;
    for (int i = 0; i < 6; ++i) {
        // A point with no pixel adds the default colour, and the sum is still divided by six.
        const Color32 c = snapshot.getPixel(xs[i], ys[i]).value_or(Color32{});
        r += c.r / 255.0f, g += c.g / 255.0f, b += c.b / 255.0f;
    }
    colorCara = Color(r / 6, g / 6, b / 6, 1);
    // The channel sum runs from 0 to 3, so tones are matched by overall brightness and not by hue:
    // (0.8, 0.6, 0.5) gives 1.9.
    const float s = (colorCara.r + colorCara.g) + colorCara.b;
    const int index = ClosestTo(std::vector<float>(kTonos.begin(), kTonos.end()), s);
    engine().log().info("El valor mas cercano a " + std::to_string(s) + " es: " + std::to_string(index));
    auto* files = engine().services().find<FileSystem>();
    if (!files) return nullptr;
    // The resource names count from 1, so index 0 loads the one ending in 1.
    return loadTextureResource(files->assetsPath() + "/ui", kMascaras + std::to_string(index + 1));
}

}  // namespace bc

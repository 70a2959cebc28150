/*
 * Turns a screenshot into the square face texture, then loads the main scene. start lays out the
 * panel and records its size; the recorded width later sets the side of the face texture, so start
 * has to run before a capture. TakeScreenShot launches SaveAndUse, which runs TakeScreenshot
 * alongside itself: one writes a PNG at the end of the frame, the other reads it back a frame
 * later. The file at url is what carries the pixels between the two routines.
 */
#include "face/ImagesController.h"

#include <algorithm>
#include <cmath>

#include "common/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bc {

void ImagesController::start() {
    RectTransform* marco = nullptr;
    if (auto m = marcoCara.lock()) marco = m->rectTransform();
    if (marco) {
        // The height is taken from the width, so a size delta of 640 x 500 becomes 640 x 640.
        marco->setSizeDelta({marco->sizeDelta().x, marco->sizeDelta().x});
        marco->transform().setLocalPosition({0, 0, 0});
    }
    if (auto* own = getComponent<RectTransform>()) {
        screenX = own->rect().width;
        screenY = own->rect().height;
    }
    const float alto = marco ? marco->rect().height : 0.0f;
    // Needs the squared frame's height from above: a panel 1920 high with a 640 frame gives each
    // band 1280. Without a frame, alto is 0 and the bands get the full panel height.
    for (const auto& band : {Top, Down}) {
        auto b = band.lock();
        if (auto* rt = b ? b->rectTransform() : nullptr)
            rt->setSizeDelta({rt->sizeDelta().x, screenY - alto});
    }
}

void ImagesController::TakeScreenShot() {
    startRoutine(SaveAndUse());
}

Routine ImagesController::SaveAndUse() {
    // Hidden before the capture, or the frame would be drawn into the face picture.
    if (auto m = marcoCaraGO.lock()) m->setActive(false);
    auto& files = engine().services().get<FileSystem>();
    url = files.persistentDataPath() + kArchivo;
    startRoutine(TakeScreenshot(url));
    // The capture waits for the end of this frame, so reading the file any earlier would come
    // before it is written.
    co_await nextFrame();
    auto bytes = files.readAll(url);
    auto decoded = std::make_shared<Texture>(4, 4);
    if (!bytes || !decodeImageInto(*bytes, *decoded)) {
        // The face stays as it was; the frame comes back so the user can try again.
        engine().log().error("aaa ImagesController-60: cannot read the screenshot " + url);
        if (auto m = marcoCaraGO.lock()) m->setActive(true);
        co_return;
    }
    texture = decoded;
    // The fraction is dropped, so 864.5 gives 864. A side of 0 would make the resampling divide by
    // zero.
    const int side = static_cast<int>(screenX);
    if (side < 1) {
        engine().log().error("aaa ImagesController-70: the panel has no width");
        co_return;
    }
    texture = ResampleAndCrop(*texture, side, side);
    if (faceMaterial) faceMaterial->setTexture(Material::kMainTex, texture);
    engine().loadScene(escenas::kMainScene);
}

// The path is taken by value because the routine still needs it after suspending.
Routine ImagesController::TakeScreenshot(std::string screen_path) {
    co_await endOfFrame();
    auto shot = engine().services().get<Screen>().captureTexture(TextureFormat::RGB24, false);
    auto png = encodePng(*shot);
    shot.reset();
    if (engine().services().get<FileSystem>().writeAll(screen_path, png))
        engine().log().info("Screenshot (" + screen_path + ") saved!");
}

// Cuts the largest centred region with the target's proportions and scales it bilinearly. For a
// 1080 x 2400 source and an 864 x 864 target, scale is 0.8 and offY is 660, so target row 863
// samples source row 1738.75.
std::shared_ptr<Texture> ImagesController::ResampleAndCrop(const Texture& source, int tw, int th) {
    const int w = source.width(), h = source.height();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float sourceAspect = fw / fh;
    const float targetAspect = static_cast<float>(tw) / static_cast<float>(th);
    float scale;
    int offX = 0, offY = 0;
    if (sourceAspect > targetAspect) {
        scale = static_cast<float>(th) / fh;
        offX = static_cast<int>((fw - targetAspect * fh) * 0.5f);
    } else {
        scale = static_cast<float>(tw) / fw;
        offY = static_cast<int>((fh - fw / targetAspect) * 0.5f);
    }
    const auto src = source.pixelData();
    std::vector<Color32> out(static_cast<std::size_t>(tw) * th);
    if (src.size() == static_cast<std::size_t>(w) * h) {
        const float maxX = fw - 1, maxY = fh - 1;
        for (int y = 0; y < th; ++y) {
            // Clamping keeps both neighbouring rows inside the source. On a whole-number position
            // they are the same row and the weight is 0.
            const float sy = std::clamp(static_cast<float>(offY) + static_cast<float>(y) / scale, 0.0f, maxY);
            const int y0 = static_cast<int>(std::floor(sy)), y1 = static_cast<int>(std::ceil(sy));
            const float fy = sy - static_cast<float>(y0);
            for (int x = 0; x < tw; ++x) {
                const float sx = std::clamp(static_cast<float>(offX) + static_cast<float>(x) / scale, 0.0f, maxX);
                const int x0 = static_cast<int>(std::floor(sx)), x1 = static_cast<int>(std::ceil(sx));
                const float fx = sx - static_cast<float>(x0);
                // The first digit picks the column and the second the row, so mix blends down each
                // column by fy, then across by fx.
                const Color32 c00 = src[y0 * w + x0], c01 = src[y1 * w + x0];
                const Color32 c10 = src[y0 * w + x1], c11 = src[y1 * w + x1];
                auto mix = [&](std::uint8_t a00, std::uint8_t a01, std::uint8_t a10, std::uint8_t a11) {
                    const float v00 = a00 / 255.0f, v01 = a01 / 255.0f, v10 = a10 / 255.0f, v11 = a11 / 255.0f;
                    const float left = v00 + (v01 - v00) * fy;
                    const float right = v10 + (v11 - v10) * fy;
                    const float v = std::clamp(left + (right - left) * fx, 0.0f, 1.0f);
                    // Rounding, where a plain cast would truncate, keeps float error from lowering
                    // a channel by one.
                    return static_cast<std::uint8_t>(std::nearbyint(v * 255.0f));
                };
                out[static_cast<std::size_t>(y) * tw + x] = {mix(c00.r, c01.r, c10.r, c11.r),
                                                             mix(c00.g, c01.g, c10.g, c11.g),
                                                             mix(c00.b, c01.b, c10.b, c11.b),
                                                             mix(c00.a, c01.a, c10.a, c11.a)};
            }
        }
    }
    auto result = std::make_shared<Texture>(tw, th, TextureFormat::RGBA32, true, true);
    result->setPixels(out);
    result->apply(true);
    return result;
}

}  // namespace bc

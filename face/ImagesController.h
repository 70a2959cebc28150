#pragma once
// The second capture path, for a photo screen built as a full-screen panel
// with a square face frame between two bands: saves the whole screen as
// "photoName.png", reads it back, cuts its centre square, scales it to the
// panel's width, makes it the face material's main texture and opens
// "MainScene".

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace bc {

class Image;
class Texture;
class Material;

class ImagesController : public Component {
  public:
    std::weak_ptr<Image> marcoCara;  // scene fields
    std::weak_ptr<Image> Top;
    std::weak_ptr<Image> Down;
    float screenX = 0, screenY = 0;
    std::shared_ptr<Texture> texture;
    std::string url;
    std::shared_ptr<Material> faceMaterial;  // scene field
    std::weak_ptr<GameObject> marcoCaraGO;   // scene field

    static constexpr const char* kArchivo = "/photoName.png";

    void TakeScreenShot();
    Routine SaveAndUse();
    Routine TakeScreenshot(std::string screen_path);
    // The centre of `source` cut to the target's aspect and resampled
    // bilinearly to targetWidth x targetHeight; the source is left as it is.
    static std::shared_ptr<Texture> ResampleAndCrop(const Texture& source, int targetWidth,
                                                    int targetHeight);

    void start() override;
};

}  // namespace bc

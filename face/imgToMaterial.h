#pragma once
// The face snapshot: on the capture button, hides the guide lines, copies the
// screen inside the face frame (after that frame has rendered without them)
// into a square texture, makes it the face material's main texture, hands
// that material to the MaterialMaster, marks the face ready, shows the
// snapshot in every "Foto" image, and switches its own object off.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Color.h"
#include "platform/render/Rect.h"

namespace bc {

class Texture;
class Renderer;
class Canvas;

class imgToMaterial : public Component {
  public:
    std::shared_ptr<Texture> snapshotTexture;
    std::weak_ptr<Renderer> caraMaterial;     // scene field
    std::weak_ptr<GameObject> lineasAjuste;   // scene field: the face frame
    std::weak_ptr<GameObject> lineasAjuste2;  // scene field: the second guide lines
    std::weak_ptr<Canvas> canvas;             // scene field
    std::array<Vector3, 4> cornersArray{};
    Color colorCara;  // the skin-tone estimate's average colour

    // Skin classes, lightest (index 0) to darkest (6), by r + g + b.
    static constexpr std::array<float, 7> kTonos = {2.3f, 2.1f, 1.9f, 1.7f, 1.5f, 1.3f, 1.1f};
    static constexpr const char* kMascaras = "4_ImageEdit/Mascaras/";

    void TakeScreenshot();
    Routine TakeSnapshot();
    Rect rectanguloCanvas();
    // Estimates the skin tone and loads the matching mask (null when missing).
    std::shared_ptr<Texture> colorToTexture(const Texture& snapshot);
    static int ClosestTo(const std::vector<float>& collection, float target);

    void start() override;

  private:
    void lineas(bool visibles);
};

}  // namespace bc

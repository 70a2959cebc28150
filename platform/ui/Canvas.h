#pragma once
// A canvas: the root of a tree of UI objects, drawn in screen space.
//
//   ScreenSpaceOverlay  over every camera's picture; world units are screen
//                       pixels (origin bottom-left) divided by the scale factor
//   ScreenSpaceCamera   drawn by its camera after the camera's world renderers,
//                       on a plane planeDistance in front of it that fills the
//                       camera's view; with no camera it behaves as an overlay
//
// A root canvas sizes and places itself from the screen (and its camera) each
// time its layout is read. Its UI objects draw in hierarchy order: depth first,
// a parent before its children, later siblings over earlier ones. A canvas
// inside another is part of that one's drawing.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/render/Painter.h"
#include "platform/render/ScreenLayer.h"
#include "platform/ui/RectTransform.h"

namespace bc {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component, public ScreenLayer {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    Camera* worldCamera() const;
    void setWorldCamera(Camera* camera);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit: its CanvasScaler's, else 1.
    float scaleFactor() const;
    // Drawn through a camera: camera mode with a camera set.
    bool drawnByCamera() const;

    // Sizes and places a root canvas from the screen; nothing for a nested one.
    void refresh();
    // Refreshes and brings every UI object's position in step (see RectTransform).
    void layout();
    // The graphics to draw, in drawing order: active and enabled ones.
    std::vector<Graphic*> graphicsInOrder();

    // A world point to screen pixels the way this canvas's UI reaches the screen.
    Vector3 worldToScreenPoint(const Vector3& world) const;
    ScreenQuad toScreenQuad(const RectTransform::Corners& world) const;

    void awake() override;
    void onDestroy() override;

    // Screen layer: root canvases only.
    Camera* layerCamera() const override;
    int layerOrder() const override { return sortingOrder; }
    void drawLayer(Painter& painter) override;

  private:
    std::weak_ptr<Camera> camera_;
    RectTransform* rect_ = nullptr;
};

// Root canvases in the order the renderer draws them (by camera depth for
// camera canvases, then the overlays; each group by sorting order, then creation).
std::vector<Canvas*> canvasesInDrawingOrder(Engine& engine);

}  // namespace bc

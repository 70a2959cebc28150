#pragma once
// Something the renderer draws in screen space instead of through the world
// renderers: a UI canvas. A component implementing this is drawn while it is
// active and enabled: right after its camera's world renderers when
// layerCamera() names an active camera, else over every camera's picture.
// Layers of one place draw by layerOrder (lowest first), then creation order.

namespace bc {

class Camera;
class Painter;

class ScreenLayer {
  public:
    virtual ~ScreenLayer() = default;
    virtual Camera* layerCamera() const = 0;
    virtual int layerOrder() const = 0;
    virtual void drawLayer(Painter& painter) = 0;
};

}  // namespace bc

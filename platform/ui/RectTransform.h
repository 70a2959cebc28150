#pragma once
// The rectangle of a UI object, beside its Transform. The rectangle is laid out
// in the parent's rectangle:
//
//   size           = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor point   = parent min + parent size * lerp(anchorMin, anchorMax, pivot)
//   local position = anchor point + anchoredPosition        (x and y; z is kept)
//
// The object's Transform holds the position; moving the Transform moves the
// rectangle, and when the parent's rectangle changes (a new screen size) the
// anchored position is kept and the local position follows. A new rectangle
// sits at anchored position 0. Corners are in the order bottom-left, top-left,
// top-right, bottom-right.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Rect.h"

namespace bc {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
  public:
    using Corners = std::array<Vector3, 4>;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition();
    // Setting anchors or the pivot keeps the anchored position.
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 v);
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; }
    void setAnchoredPosition(Vector2 v);
    // The lower-left and upper-right edges' offsets from their anchors.
    Vector2 offsetMin();
    Vector2 offsetMax();
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void setSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in the object's own space, relative to its pivot.
    Rect rect() const;
    Corners localCorners() const;
    Corners worldCorners();
    // The corners in screen pixels (origin bottom-left): through the canvas's
    // camera for a canvas drawn by a camera, else the world corners as they
    // stand (world units are screen pixels on a screen-overlay canvas).
    // `canvas` null: the canvas this object is on.
    Corners getScreenCorners(const Canvas* canvas = nullptr);

    // The rectangle of the parent object, or null.
    RectTransform* parentRectTransform() const;
    // The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;

    // Brings the local position in step with the anchored position (see above),
    // for this object after its parents. Getters that need it call it.
    void syncLayout();

  private:
    friend class Canvas;
    Rect parentRect() const;
    Vector2 anchorPoint(const Rect& parent) const;
    void syncSelf();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // A root canvas sets this object's rectangle and transform itself.
    Canvas* drivenBy_ = nullptr;

    // A new rectangle starts at anchored position 0 (as a new Transform starts at
    // local position 0): what the layout last applied, to tell a parent's
    // resize from a direct move of the Transform.
    Vector2 anchored_;
    Vector2 appliedLocal_;
    Rect appliedParent_;
};

// The RectTransform of `object`, added when it has none.
RectTransform& ensureRectTransform(GameObject& object);
// A new object with a RectTransform, for UI built by code.
GameObject& createUiObject(Engine& engine, std::string name, GameObject* parent = nullptr);

}  // namespace bc

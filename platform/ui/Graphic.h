#pragma once
// A UI element that draws on its canvas within its RectTransform: the base of
// Image and Text. A graphic that is a raycast target catches the pointer over
// its rectangle (see EventSystem).

#include "platform/engine/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Painter.h"

namespace bc {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Null when the object has no RectTransform (then nothing is drawn).
    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // The colour drawn: `color` times the state tint a Button gives it.
    Color drawnColor() const { return color * stateTint_; }
    void setStateTint(const Color& tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }

    // Where the rectangle lands on the screen, through `canvas`.
    bool screenQuad(const Canvas& canvas, ScreenQuad& out) const;
    // True when `screenPoint` lies inside the rectangle on the screen.
    bool contains(const Canvas& canvas, Vector2 screenPoint) const;

    void awake() override;
    virtual void draw(Painter& painter, const Canvas& canvas) = 0;

  private:
    Color stateTint_ = Color::white();
};

}  // namespace bc

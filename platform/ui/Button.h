#pragma once
// A button: a press and a release over it, while it is active and interactable,
// is a click, and its onClick listeners run (scene bindings and app code add
// them). Its target graphic (the object's own Graphic unless one is set) is tinted by
// state: normal, pressed, or disabled while not interactable. A button that is
// not interactable still catches the pointer: the click does not pass through.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/render/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace bc {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    Event<> onClick;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Interactable, enabled and on an active object.
    bool isInteractable() const;

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);

    // Runs the click as a press and release would (for code and tests).
    void press();

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

  private:
    void applyTint();

    bool interactable_ = true;
    bool pressed_ = false;
    std::weak_ptr<Graphic> target_;
    bool chosenTarget_ = false;
};

}  // namespace bc

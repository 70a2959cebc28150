/*
 * Keeps two flags, interactable and pressed, and turns them into a tint on the target graphic
 * after each change and again on each update. The click itself does not read the pressed flag: the
 * pointer's click and a call from code both end in the same check and the same event.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace bc {

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a held press, so making the button interactable again does not show it as pressed.
    if (!interactable) pressed_ = false;
    applyTint();
}

bool Button::isInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.lock().get()) return g;
    // Unless one was chosen, the object's own graphic, whenever it was added.
    return chosenTarget_ ? nullptr : getComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    // Runs before target_ changes, since targetGraphic() reads it; otherwise the old graphic would
    // keep its last tint.
    if (Graphic* old = targetGraphic()) old->setStateTint(Color::white());
    target_ = graphic ? graphic->handle<Graphic>() : std::weak_ptr<Graphic>();
    chosenTarget_ = true;
    applyTint();
}

void Button::awake() {
    applyTint();
}

void Button::onEnable() {
    applyTint();
}

// Keeps the tint on a graphic added after the button, or replaced.
void Button::update() {
    applyTint();
}

void Button::onDisable() {
    pressed_ = false;
    applyTint();
}

void Button::applyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color& c = !interactable_ ? colors.disabledColor
                                    : (pressed_ ? colors.pressedColor : colors.normalColor);
    g->setStateTint(c * colors.colorMultiplier);
}

void Button::onPointerDown(const PointerEvent&) {
    if (!isInteractable()) return;
    pressed_ = true;
    applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
    press();
}

void Button::press() {
    if (!isInteractable()) return;
    onClick.invoke("onClick of button '" + gameObject().name() + "'");
}

}  // namespace bc

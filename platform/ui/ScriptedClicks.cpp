/*
 * Turns an object's name into a queued click at its screen centre. The checks run from finding the
 * object to a raycast at that point, and each failure returns a reason before input.click() is
 * reached, so a refused attempt leaves the input untouched.
 */
#include "platform/ui/ScriptedClicks.h"

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace bc {

namespace {
ClickAttempt refuse(std::string reason) {
    ClickAttempt a;
    a.reason = std::move(reason);
    return a;
}
}  // namespace

ClickAttempt clickObject(Engine& engine, ScriptedInput& input, std::string_view name) {
    const std::string quoted = "'" + std::string(name) + "'";
    GameObject* object = engine.find(name);
    if (!object) {
        // This second search only picks the message: it tells an inactive object from a missing
        // one.
        for (GameObject* o : engine.allObjects()) {
            if (o->name() == name) return refuse(quoted + " is inactive");
        }
        return refuse("no object named " + quoted);
    }
    auto* clickable = findHandler<PointerClickHandler>(object);
    if (!clickable) return refuse(quoted + " has nothing to click");
    if (auto* button = dynamic_cast<Button*>(clickable); button && !button->interactable()) {
        return refuse(quoted + " is not interactable");
    }
    RectTransform* rect = object->getComponent<RectTransform>();
    if (!rect || !rect->canvas()) return refuse(quoted + " is not on a canvas");

    RectTransform::Corners c = rect->getScreenCorners();
    // The mean of the four corners is the centre of the rectangle even when it is rotated.
    Vector2 centre((c[0].x + c[1].x + c[2].x + c[3].x) * 0.25f,
                   (c[0].y + c[1].y + c[2].y + c[3].y) * 0.25f);
    Vector2 screen = Camera::screenSize();
    // Written as a negated range test so that a NaN coordinate, which fails every comparison, is
    // refused too.
    if (!(centre.x >= 0 && centre.y >= 0 && centre.x < screen.x && centre.y < screen.y)) {
        return refuse(quoted + " is off the screen at (" + std::to_string(centre.x) + ", " +
                      std::to_string(centre.y) + ")");
    }
    EventSystem* events = engine.services().find<EventSystem>();
    if (!events) return refuse("no EventSystem service to deliver the click");
    GameObject* top = events->raycast(centre);
    // Handlers are compared, not objects: a label inside a button may catch the ray, and the click
    // still reaches the button's handler.
    if (findHandler<PointerClickHandler>(top) != clickable) {
        return refuse(top ? quoted + " is covered by '" + top->name() + "'"
                          : quoted + " catches no pointer at its centre (no raycast target)");
    }
    input.click(centre);
    ClickAttempt ok;
    ok.accepted = true;
    ok.position = centre;
    return ok;
}

}  // namespace bc

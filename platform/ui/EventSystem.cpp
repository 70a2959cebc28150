/*
 * Turns one frame's input state into calls on UI components. process() runs from an engine hook,
 * raycasts to the object under the pointer and looks from there for a handler. What a press found
 * is kept in weak pointers until the release, which uses it to choose who gets the up and whether
 * a click follows. The press is handled before the release, so a tap that starts and ends within
 * one frame still completes.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/PointerCover.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace bc {

namespace {

template <class I>
Component* asComponent(I* handler) {
    // A cross-cast between unrelated bases: null when the handler's class is not also a Component.
    return handler ? dynamic_cast<Component*>(handler) : nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine, Input& input) : engine_(engine), input_(input) {
    // The hook holds only a weak token, so a call after this object is destroyed finds it expired
    // and does not touch `this`.
    std::weak_ptr<bool> alive = alive_;
    engine.addHook(FramePhase::Input, [alive, this] {
        if (alive.lock()) process();
    });
}

EventSystem::~EventSystem() = default;

std::vector<Graphic*> EventSystem::raycastAll(Vector2 p) {
    std::vector<Graphic*> hits;
    for (const PointerCover* cover : engine_.findObjectsOfType<PointerCover>()) {
        if (cover->coversPointer(p)) return hits;  // shown over every canvas
    }
    std::vector<Canvas*> canvases = canvasesInDrawingOrder(engine_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        // Positions must be current before the hit tests below read them.
        canvas.layout();
        std::vector<Graphic*> graphics = canvas.graphicsInOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if ((*g)->raycastTarget && (*g)->contains(canvas, p)) hits.push_back(*g);
        }
    }
    return hits;
}

GameObject* EventSystem::raycast(Vector2 p) {
    std::vector<Graphic*> hits = raycastAll(p);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

GameObject* EventSystem::pressedObject() const {
    return pressTarget_.lock().get();
}

void EventSystem::process() {
    const PointerState& pointer = input_.pointer();
    PointerEvent e;
    e.position = pointer.position;

    if (pointer.pressedThisFrame) {
        GameObject* target = raycast(pointer.position);
        e.target = target;
        e.pressPosition = pointer.position;
        pressPosition_ = pointer.position;
        pressTarget_ = target ? target->handle() : std::weak_ptr<GameObject>();
        PointerDownHandler* down = findHandler<PointerDownHandler>(target);
        PointerClickHandler* click = findHandler<PointerClickHandler>(target);
        Component* downComponent = asComponent(down);
        Component* clickComponent = asComponent(click);
        // Stored before onPointerDown runs, so the handler may destroy objects; the weak pointers
        // then expire.
        pressDown_ =
            downComponent ? downComponent->handle<Component>() : std::weak_ptr<Component>();
        pressClick_ =
            clickComponent ? clickComponent->handle<Component>() : std::weak_ptr<Component>();
        if (down) {
            engine_.guarded("onPointerDown", [&] { down->onPointerDown(e); });
        }
    }

    if (pointer.releasedThisFrame) {
        GameObject* target = raycast(pointer.position);
        e.target = target;
        e.pressPosition = pressPosition_;
        if (auto down = pressDown_.lock()) {
            // The component that took the press need not implement PointerUpHandler.
            if (auto* handler = dynamic_cast<PointerUpHandler*>(down.get());
                handler && !down->destroying()) {
                engine_.guarded("onPointerUp", [&] { handler->onPointerUp(e); });
            }
        }
        auto pressed = pressClick_.lock();
        PointerClickHandler* click = findHandler<PointerClickHandler>(target);
        // Compares handlers, not targets: pressing a button's label and releasing on its icon
        // still clicks if both lead up to the same component. The handler is looked up after
        // onPointerUp, which may have disabled it.
        if (pressed && click && asComponent(click) == pressed.get() && !pressed->destroying() &&
            pressed->isActiveAndEnabled()) {
            engine_.guarded("onPointerClick", [&] { click->onPointerClick(e); });
        }
        pressDown_.reset();
        pressClick_.reset();
        pressTarget_.reset();
    }

    Vector2 scroll = input_.mouseScrollDelta();
    if (scroll.x != 0.0f || scroll.y != 0.0f) {
        Vector2 at = input_.touchCount() > 0 ? pointer.position : input_.mousePosition();
        GameObject* target = raycast(at);
        if (ScrollHandler* handler = findHandler<ScrollHandler>(target)) {
            PointerEvent s;
            s.position = at;
            s.scrollDelta = scroll;
            s.target = target;
            engine_.guarded("onScroll", [&] { handler->onScroll(s); });
        }
    }
}

}  // namespace bc

#pragma once
// Sends the pointer to the UI, once a frame right after the input state is
// built (its hook follows the Input's, which must exist first):
//
//   press     the topmost raycast target under the pointer takes it: the first
//             PointerDownHandler from it up through its parents gets onPointerDown
//   release   that handler gets onPointerUp; when the first PointerClickHandler
//             above the target under the release is the one above the pressed
//             target, it gets onPointerClick (a Button then clicks)
//   scroll    the first ScrollHandler above the target under the pointer
//
// Topmost: canvases in reverse drawing order, and within a canvas the later
// graphic in hierarchy order (later siblings are on top). Where an active
// PointerCover lies (a full-screen ad) nothing is under the pointer. Reach it through the
// engine's services: services().set<EventSystem>(&events).

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace bc {

class Component;
class Graphic;

class EventSystem {
  public:
    EventSystem(Engine& engine, Input& input);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // One frame's dispatch; the hook calls it.
    void process();

    // Raycast targets under `screenPoint`, topmost first.
    std::vector<Graphic*> raycastAll(Vector2 screenPoint);
    // The object of the topmost raycast target, or null.
    GameObject* raycast(Vector2 screenPoint);
    // The object that took the press being held, or null.
    GameObject* pressedObject() const;

  private:
    Engine& engine_;
    Input& input_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::weak_ptr<Component> pressDown_;
    std::weak_ptr<Component> pressClick_;
    std::weak_ptr<GameObject> pressTarget_;
    Vector2 pressPosition_;
};

// The first active, enabled component implementing I on `object` or above it.
template <class I>
I* findHandler(GameObject* object) {
    for (GameObject* o = object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (c->destroying() || !c->enabled()) continue;
            if (I* handler = dynamic_cast<I*>(c.get())) return handler;
        }
    }
    return nullptr;
}

}  // namespace bc

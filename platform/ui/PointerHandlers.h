#pragma once
// What a component implements to receive pointer events from the EventSystem.
// An event goes to the first object, from the one under the pointer up through
// its parents, with an active and enabled component of the interface.

#include "platform/math/Vector2.h"

namespace bc {

class GameObject;

struct PointerEvent {
    Vector2 position;              // screen pixels, origin bottom-left
    Vector2 pressPosition;         // where the press began
    Vector2 scrollDelta;           // scroll events: y the vertical wheel, up positive
    GameObject* target = nullptr;  // the raycast target under the pointer, if any
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    // Sent to the object that took the press, wherever the release happens.
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    // A press and a release over the same object.
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e) = 0;
};

}  // namespace bc

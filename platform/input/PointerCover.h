#pragma once
// Something shown over the app that takes the pointer where it lies, as an ad
// network's full-screen ad does on a phone: a component implementing this
// keeps presses there from the app's UI (the event system asks every active
// one before it looks for a target).

#include "platform/math/Vector2.h"

namespace bc {

class PointerCover {
  public:
    virtual ~PointerCover() = default;
    // `screenPoint` in pixels, origin bottom-left.
    virtual bool coversPointer(Vector2 screenPoint) const = 0;
};

}  // namespace bc

#pragma once
// Keeps its object's picture covering the whole parent at the picture's own
// shape: the rectangle grows until both sides reach the parent's, and what
// overflows is cut by the screen. A background drawn for a 9:16 phone thus
// fills a 20:9 phone, a tablet or a landscape window without being stretched.
// Laid out after every update, so a new screen size is followed on its frame.

#include "platform/engine/Component.h"

namespace bc {

class AjusteFondo : public Component {
  public:
    void lateUpdate() override;
};

}  // namespace bc

#pragma once
// Where the input of a frame comes from: the window host's system events, or
// scripted input. The input state polls it once a frame, in FramePhase::Input.

#include <vector>

#include "platform/input/InputEvent.h"

namespace bc {

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends the events that happened since the last poll, oldest first.
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace bc

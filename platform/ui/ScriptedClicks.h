#pragma once
// Clicking UI objects by name, for tests and headless flows: a press at the
// object's screen centre in the next frame and the release in the frame after,
// through scripted input, so the click travels the same road as a finger's.

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"

namespace bc {

struct ClickAttempt {
    bool accepted = false;
    std::string reason;  // why it was refused; empty when accepted
    Vector2 position;    // where the press lands
    explicit operator bool() const { return accepted; }
};

// Queues a click on the object named `name` (the active one when several share
// it). Refuses, queueing nothing, when there is no such object, it is inactive,
// it has nothing clickable, its button is not interactable, its centre is off
// the screen, or another object is on top of it there.
ClickAttempt clickObject(Engine& engine, ScriptedInput& input, std::string_view name);

}  // namespace bc

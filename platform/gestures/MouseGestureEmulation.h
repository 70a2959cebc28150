#pragma once
// Two-finger gestures for a mouse: an input source placed in front of the
// window's own. While the modifier is held, a press and drag of the primary
// button becomes two touches mirrored about the press point — dragging
// sideways spreads or closes them (scale), dragging up or down turns them
// (rotate) — and the wheel makes a short pinch about the pointer. Everything
// else passes unchanged; real touches stay real.

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "platform/input/InputSource.h"

namespace bc {

class MouseGestureEmulation final : public InputSource {
  public:
    static constexpr int kFirstFinger = 1000;  // ids of the made-up touches
    static constexpr float kSpan = 120.0f;     // pixels from the press to each finger

    MouseGestureEmulation(InputSource& inner, std::function<bool()> modifierHeld)
        : inner_(inner), modifierHeld_(std::move(modifierHeld)) {}

    // The wheel's pinch: each notch spreads the fingers by this factor.
    float wheelStep = 1.15f;

    void poll(std::vector<InputEvent>& out) override;

  private:
    void emitPair(std::vector<InputEvent>& out, InputEvent::Type type, Vector2 a, Vector2 b);

    InputSource& inner_;
    std::function<bool()> modifierHeld_;
    bool dragging_ = false;
    Vector2 anchor_;
    // Wheel pinches are spread over frames (down, move, up), one step a poll.
    std::deque<std::vector<InputEvent>> pending_;
};

}  // namespace bc

#pragma once
// Input made up by a test or a headless flow, frame by frame. Calls queue
// events for the frame under the cursor; nextFrame() moves the cursor one frame
// on. Each poll (one per engine frame) takes the first frame's events.
//
//   script.touchDown(0, {100, 200});          // arrives in the next frame
//   script.nextFrame().touchMove(0, {120, 200});
//   script.nextFrame().touchUp(0);
//
// The helpers that span frames (tap, pressKey, click, drag) leave the cursor on
// their last frame.

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/input/InputSource.h"

namespace bc {

class ScriptedInput final : public InputSource {
  public:
    void poll(std::vector<InputEvent>& out) override;

    ScriptedInput& nextFrame();
    // Frames still holding events (the first is the next one polled).
    std::size_t pendingFrames() const { return frames_.size(); }
    bool idle() const { return frames_.empty(); }

    ScriptedInput& touchDown(int finger, Vector2 position);
    ScriptedInput& touchMove(int finger, Vector2 position);
    ScriptedInput& touchUp(int finger);
    ScriptedInput& touchUp(int finger, Vector2 position);
    ScriptedInput& touchCancel(int finger);
    // Down in this frame, up in the next.
    ScriptedInput& tap(int finger, Vector2 position);
    // Down at `from`, `moves` frames of even steps to `to` (at least one), up in
    // the frame after the last move.
    ScriptedInput& drag(int finger, Vector2 from, Vector2 to, int moves);

    ScriptedInput& mouseMove(Vector2 position);
    ScriptedInput& mouseDown(Vector2 position, int button = 0);
    ScriptedInput& mouseUp(Vector2 position, int button = 0);
    // Press in this frame, release in the next, at one place.
    ScriptedInput& click(Vector2 position, int button = 0);

    ScriptedInput& keyDown(Key key);
    ScriptedInput& keyUp(Key key);
    // Down in this frame, up in the next.
    ScriptedInput& pressKey(Key key);

    // The vertical wheel by `amount` (up positive) with the pointer at `position`.
    ScriptedInput& scroll(Vector2 position, float amount);

  private:
    ScriptedInput& add(InputEvent e);

    std::deque<std::vector<InputEvent>> frames_;
    std::size_t cursor_ = 0;
};

}  // namespace bc

/*
 * Turns chained calls into a queue of per-frame event lists and hands the front list to each poll.
 * The single-event helpers build an InputEvent and pass it to add, which files it under the
 * cursor; helpers that span frames chain those with nextFrame. The cursor counts from the front of
 * the queue, so polling and scripting can alternate.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace bc {

using T = InputEvent::Type;

// Appends to `out` without clearing it. An empty frame still uses up one poll, which is how a
// script waits.
void ScriptedInput::poll(std::vector<InputEvent>& out) {
    if (frames_.empty()) return;
    out.insert(out.end(), frames_.front().begin(), frames_.front().end());
    frames_.pop_front();
    // Removing the front shifts later frames down by one, so the cursor follows its frame. At 0 it
    // stays, and the next add opens a new front frame.
    if (cursor_ > 0) --cursor_;
}

ScriptedInput& ScriptedInput::add(InputEvent e) {
    while (frames_.size() <= cursor_) frames_.emplace_back();
    frames_[cursor_].push_back(e);
    return *this;
}

ScriptedInput& ScriptedInput::nextFrame() {
    ++cursor_;
    while (frames_.size() <= cursor_) frames_.emplace_back();
    return *this;
}

ScriptedInput& ScriptedInput::touchDown(int finger, Vector2 position) {
    return add(InputEvent::touch(T::TouchDown, finger, position));
}
ScriptedInput& ScriptedInput::touchMove(int finger, Vector2 position) {
    return add(InputEvent::touch(T::TouchMove, finger, position));
}
ScriptedInput& ScriptedInput::touchUp(int finger) {
    // The position passed here is no real point; clearing hasPosition marks the event as carrying
    // none.
    InputEvent e = InputEvent::touch(T::TouchUp, finger, {});
    e.hasPosition = false;
    return add(e);
}
ScriptedInput& ScriptedInput::touchUp(int finger, Vector2 position) {
    return add(InputEvent::touch(T::TouchUp, finger, position));
}
ScriptedInput& ScriptedInput::touchCancel(int finger) {
    InputEvent e = InputEvent::touch(T::TouchCancel, finger, {});
    e.hasPosition = false;
    return add(e);
}

ScriptedInput& ScriptedInput::tap(int finger, Vector2 position) {
    return touchDown(finger, position).nextFrame().touchUp(finger, position);
}

ScriptedInput& ScriptedInput::drag(int finger, Vector2 from, Vector2 to, int moves) {
    // At least one move is needed for the pointer to reach `to` before the release.
    moves = std::max(1, moves);
    touchDown(finger, from);
    // From x 0 to 100 in 4 moves gives 25, 50, 75 and 100; with the press and release the drag
    // covers 6 frames.
    for (int i = 1; i <= moves; ++i) {
        nextFrame().touchMove(
            finger, Vector2::lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    }
    return nextFrame().touchUp(finger, to);
}

ScriptedInput& ScriptedInput::mouseMove(Vector2 position) {
    InputEvent e;
    e.type = T::MouseMove, e.position = position;
    return add(e);
}
ScriptedInput& ScriptedInput::mouseDown(Vector2 position, int button) {
    InputEvent e;
    e.type = T::MouseDown, e.position = position, e.button = button;
    return add(e);
}
ScriptedInput& ScriptedInput::mouseUp(Vector2 position, int button) {
    InputEvent e;
    e.type = T::MouseUp, e.position = position, e.button = button;
    return add(e);
}
ScriptedInput& ScriptedInput::click(Vector2 position, int button) {
    return mouseDown(position, button).nextFrame().mouseUp(position, button);
}

ScriptedInput& ScriptedInput::keyDown(Key key) {
    InputEvent e;
    e.type = T::KeyDown, e.key = key;
    return add(e);
}
ScriptedInput& ScriptedInput::keyUp(Key key) {
    InputEvent e;
    e.type = T::KeyUp, e.key = key;
    return add(e);
}
ScriptedInput& ScriptedInput::pressKey(Key key) {
    return keyDown(key).nextFrame().keyUp(key);
}

ScriptedInput& ScriptedInput::scroll(Vector2 position, float amount) {
    InputEvent e;
    e.type = T::Scroll, e.position = position, e.scroll = Vector2(0, amount);
    return add(e);
}

}  // namespace bc

/*
 * Turns a source's event stream into touch, mouse, key and pointer state for one frame. The engine
 * hook calls update(), which ages the last frame's state, then feeds the deferred events followed
 * by the newly polled ones to apply(). apply() shows at most one press or release per finger,
 * button or key in a frame and returns false when an event would add a second; update() then holds
 * that event and those behind it for the next frame. The getters read the result.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"

namespace bc {

Input::Input(Engine& engine, InputSource* source) : engine_(engine), source_(source) {
    // The hook outlives this object harmlessly: it checks the state is still there.
    std::weak_ptr<bool> alive = alive_;
    engine.addHook(FramePhase::Input, [alive, this] {
        if (alive.lock()) update();
    });
}

Input::~Input() = default;

Touch* Input::findTouch(int finger) {
    for (Touch& t : touches_) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

void Input::update() {
    // A new frame: finished touches go, the others stand still until an event moves them.
    for (std::size_t i = 0; i < touches_.size();) {
        TouchPhase p = touches_[i].phase;
        if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
            // erase() closes the gap, so i stays put; it also keeps the fingers in order, which
            // makes touches_.front() the oldest.
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches_[i].phase = TouchPhase::Stationary;
            touches_[i].deltaPosition = Vector2::zero();
            ++i;
        }
    }
    framePositions_.clear();
    // framePositions_ runs parallel to touches_ by index; apply() relies on that and adds to both
    // together.
    for (const Touch& t : touches_) framePositions_.push_back(t.position);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    scroll_ = Vector2::zero();

    incoming_.clear();
    // The swap puts the waiting events first and leaves deferred_ empty for this frame's. poll()
    // has to add behind them, not clear the vector, or they would be lost.
    incoming_.swap(deferred_);
    if (source_) source_->poll(incoming_);
    const double now = engine_.time().unscaledTimeExact();
    bool waiting = false;
    // For a down and up of one finger in the same poll, the down applies and the up waits; next
    // frame the touch turns Stationary first, and then the up ends it.
    for (const InputEvent& e : incoming_) {
        // Once one event waits for the next frame, the later ones wait too, in order.
        if (waiting || !apply(e, now)) {
            waiting = true;
            deferred_.push_back(e);
        }
    }

    if (!touches_.empty()) {
        // A touch that ended this frame is still listed, so its release reaches the pointer before
        // the mouse can take over.
        const Touch& t = touches_.front();
        pointer_.position = t.position;
        pointer_.pressedThisFrame = t.phase == TouchPhase::Began;
        pointer_.releasedThisFrame =
            t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        pointer_.held = !pointer_.releasedThisFrame;
    } else {
        pointer_.position = mousePosition_;
        pointer_.pressedThisFrame = mouseDown_[0];
        pointer_.releasedThisFrame = mouseUp_[0];
        pointer_.held = mouseHeld_[0];
    }
}

bool Input::apply(const InputEvent& e, double now) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown: {
            if (Touch* t = findTouch(e.finger)) {
                // Lifted earlier this frame: its new touch starts next frame.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                // A second down for a finger already down counts as a move, so a finger never has
                // two touches.
                return apply(InputEvent::touch(T::TouchMove, e.finger, e.position), now);
            }
            Touch t;
            t.fingerId = e.finger;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            t.tapCount = 1;
            // With the default settings, a lift at 1.00 s and a new touch at 1.25 s within 20
            // pixels give tapCount 2. The 1e-9 keeps an interval equal to the limit from failing
            // through rounding.
            if (lastTap_.valid && now - lastTap_.time <= tapSettings.maxInterval + 1e-9 &&
                Vector2::distance(lastTap_.position, e.position) <= tapSettings.maxDistance) {
                t.tapCount = lastTap_.count + 1;
            }
            touches_.push_back(t);
            framePositions_.push_back(e.position);
            return true;
        }
        case T::TouchMove: {
            Touch* t = findTouch(e.finger);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                return t == nullptr;
            std::size_t i = static_cast<std::size_t>(t - touches_.data());
            t->position = e.position;
            if (t->phase != TouchPhase::Began) {
                // Measured from the start of the frame, not summed: x going 10, 14, 17 gives 7,
                // and a move back to the start reads Stationary.
                t->deltaPosition = e.position - framePositions_[i];
                t->phase = t->deltaPosition == Vector2::zero() ? TouchPhase::Stationary
                                                               : TouchPhase::Moved;
            }
            return true;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            Touch* t = findTouch(e.finger);
            if (!t) return true;  // a finger we never saw go down
            if (t->phase == TouchPhase::Began)
                return false;  // it shows as down for one frame first
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            std::size_t i = static_cast<std::size_t>(t - touches_.data());
            if (e.hasPosition) {
                t->position = e.position;
                t->deltaPosition = e.position - framePositions_[i];
            }
            if (e.type == T::TouchUp) {
                t->phase = TouchPhase::Ended;
                // The count is kept with the tap, so a third quick tap reaches 3; a cancel breaks
                // the run.
                lastTap_ = {true, t->position, now, t->tapCount};
            } else {
                t->phase = TouchPhase::Canceled;
                lastTap_.valid = false;
            }
            return true;
        }
        case T::MouseMove:
            mousePosition_ = e.position;
            return true;
        case T::MouseDown: {
            if (e.button < 0 || e.button > 2) return true;
            auto b = static_cast<std::size_t>(e.button);
            // Down, up, down in one poll spreads over three frames, so that each edge shows in its
            // own frame.
            if (mouseUp_[b]) return false;
            if (mouseHeld_[b]) return true;
            if (e.hasPosition) mousePosition_ = e.position;
            mouseDown_[b] = mouseHeld_[b] = true;
            return true;
        }
        case T::MouseUp: {
            if (e.button < 0 || e.button > 2) return true;
            auto b = static_cast<std::size_t>(e.button);
            if (!mouseHeld_[b]) return true;
            if (mouseDown_[b]) return false;
            if (e.hasPosition) mousePosition_ = e.position;
            mouseUp_[b] = true;
            mouseHeld_[b] = false;
            return true;
        }
        case T::KeyDown: {
            auto k = static_cast<std::size_t>(e.key);
            // A negative key becomes a huge size_t, so the one comparison covers both ends.
            if (k >= keysHeld_.size() || e.key == Key::None) return true;
            if (keysUp_[k]) return false;
            if (keysHeld_[k]) return true;
            keysDown_[k] = keysHeld_[k] = true;
            return true;
        }
        case T::KeyUp: {
            auto k = static_cast<std::size_t>(e.key);
            if (k >= keysHeld_.size() || !keysHeld_[k]) return true;
            if (keysDown_[k]) return false;
            keysUp_[k] = true;
            keysHeld_[k] = false;
            return true;
        }
        case T::Scroll:
            scroll_ += e.scroll;
            if (e.hasPosition) mousePosition_ = e.position;
            return true;
    }
    // An unlisted type is used up here: returning false would hold it and the events behind it
    // back frame after frame.
    return true;
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) {
        engine_.log().error("Input: no touch " + std::to_string(index) + " (there are " +
                            std::to_string(touchCount()) + ")");
        // This default has phase Began, so callers need to check touchCount() and not the phase.
        return Touch{};
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDown_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButton(int button) const {
    return button >= 0 && button < 3 && mouseHeld_[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseUp_[static_cast<std::size_t>(button)];
}

bool Input::anyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; }) ||
           mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
}

}  // namespace bc

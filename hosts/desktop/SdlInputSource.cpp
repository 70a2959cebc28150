/*
 * Turns SDL events into the engine's input events, with positions in pixels counted from the
 * bottom left. handle() converts each event as it arrives and appends it to a queue, which poll()
 * later hands over in the same order. In between it remembers which keys, mouse buttons and
 * fingers are down, so repeats and stray releases can be dropped and everything held can be let go
 * when the window loses focus. Positions depend on the sizes last given to setWindowSize().
 */
#include "hosts/desktop/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace bc {

namespace {

// SDL's button numbers to the engine's 0 primary, 1 secondary, 2 middle.
int buttonFromSdl(std::uint8_t button) {
    // Other buttons give -1, which handle() drops before the number is used as an index into
    // buttonsHeld_.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

InputEvent make(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

// The floor of 1 keeps fromWindow() from dividing by zero.
void SdlInputSource::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

// For a 540x960 window with 1080x1920 pixels, both scales are 2, so the point (270, 480) becomes
// (540, 1919 - 960) = (540, 959).
Vector2 SdlInputSource::fromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(width_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(height_);
    // Pixel row 0 at the top becomes row height-1 counted from the bottom.
    return {x * sx, static_cast<float>(pixelHeight_ - 1) - y * sy};
}

Vector2 SdlInputSource::fromNormalised(float x, float y) const {
    // SDL's 0..1 spans the first to the last pixel.
    x = std::clamp(x, 0.0f, 1.0f);
    // Touches also count from the top, so y is flipped. On 1080x1920 pixels, (0.5, 0.25) becomes
    // (539.5, 1439.25).
    y = std::clamp(y, 0.0f, 1.0f);
    return {x * static_cast<float>(pixelWidth_ - 1),
            (1.0f - y) * static_cast<float>(pixelHeight_ - 1)};
}

// Gives a finger a small index that stays the same while it is down. A lifted finger's slot is
// marked free, not erased, since erasing would shift the others: with fingers 0 and 1 down,
// lifting 0 leaves the other at 1, and the next touch takes 0.
int SdlInputSource::fingerIndex(std::int64_t touchId, std::int64_t fingerId, bool allocate) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        const Finger& f = fingers_[i];
        if (f.down && f.touchId == touchId && f.fingerId == fingerId) return static_cast<int>(i);
    }
    if (!allocate) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i].down) {
            fingers_[i] = {touchId, fingerId, true};
            return static_cast<int>(i);
        }
    }
    fingers_.push_back({touchId, fingerId, true});
    return static_cast<int>(fingers_.size() - 1);
}

// Queues a release for everything held and forgets it. If the real release of a key or finger
// still arrives later, handle() finds it no longer held and ignores it.
void SdlInputSource::releaseEverything() {
    for (Key key : keysHeld_) {
        InputEvent e = make(InputEvent::Type::KeyUp);
        e.key = key;
        queue_.push_back(e);
    }
    keysHeld_.clear();
    for (int b = 0; b < 3; ++b) {
        if (!buttonsHeld_[b]) continue;
        InputEvent e = make(InputEvent::Type::MouseUp);
        e.button = b;
        e.hasPosition = false;
        queue_.push_back(e);
        buttonsHeld_[b] = false;
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i].down) continue;
        // A cancel, not a touch-up: the finger did not really lift.
        InputEvent e = make(InputEvent::Type::TouchCancel);
        e.finger = static_cast<int>(i);
        e.hasPosition = false;
        queue_.push_back(e);
        fingers_[i].down = false;
    }
}

// True means the event was of a kind dealt with here, even if it was dropped; false leaves it to
// others.
bool SdlInputSource::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            InputEvent e = make(InputEvent::Type::MouseMove);
            // The position is remembered because the scroll events queued below take theirs from
            // mouse_.
            e.position = mouse_ =
                fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            queue_.push_back(e);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = buttonFromSdl(event.button.button);
            if (button < 0) return true;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            InputEvent e = make(down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp);
            e.button = button;
            e.position = mouse_ =
                fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            buttonsHeld_[button] = down;
            queue_.push_back(e);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float x = event.wheel.preciseX;
            float y = event.wheel.preciseY;
            // A flipped wheel reports opposite signs, so -1 becomes 1 and scrolling means the same
            // on every setup.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) x = -x, y = -y;
            if (x == 0 && y == 0) return true;
            InputEvent e = make(InputEvent::Type::Scroll);
            e.scroll = {x, y};
            e.position = mouse_;
            queue_.push_back(e);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse: the mouse events already came.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const bool down = event.type == SDL_FINGERDOWN;
            // Only a finger going down may take a new slot; a move or lift must match one already
            // down.
            const int finger = fingerIndex(event.tfinger.touchId, event.tfinger.fingerId, down);
            if (finger < 0) return true;  // a finger we never saw go down
            InputEvent e = make(down                         ? InputEvent::Type::TouchDown
                                : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                             : InputEvent::Type::TouchMove);
            e.finger = finger;
            e.position = fromNormalised(event.tfinger.x, event.tfinger.y);
            // The slot is freed after its index went into the event, so the touch-up still names
            // the right finger.
            if (event.type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(finger)].down = false;
            queue_.push_back(e);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = keyFromSdl(event.key.keysym.sym);
            if (key == Key::None) return true;
            const bool down = event.type == SDL_KEYDOWN;
            auto held = std::find(keysHeld_.begin(), keysHeld_.end(), key);
            if (down) {
                // Besides auto-repeat, this drops a second physical key with the same meaning.
                // With Return held, keypad Enter adds nothing; the first of the two to lift sends
                // the key-up, and the other's release is ignored.
                if (event.key.repeat != 0 || held != keysHeld_.end()) return true;
                keysHeld_.push_back(key);
            } else {
                if (held == keysHeld_.end()) return true;  // went down elsewhere
                keysHeld_.erase(held);
            }
            InputEvent e = make(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
            e.key = key;
            e.hasPosition = false;
            queue_.push_back(e);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Once focus is gone, releases may go to another window, and the keys would stay
                // held here.
                releaseEverything();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Appends to what the caller already has in out. Clearing the queue means each event is delivered
// once.
void SdlInputSource::poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

// Letters and digits map by their distance from the first one: SDLK_c is 2 past SDLK_a, so it
// gives Key::A + 2. This needs the letter and digit entries of Key to be consecutive and in order.
// Key::None marks a key that handle() ignores.
Key SdlInputSource::keyFromSdl(std::int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    }
    if (keycode >= SDLK_0 && keycode <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
    }
    switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        default:
            return Key::None;
    }
}

}  // namespace bc

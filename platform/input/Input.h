#pragma once
// The input state of one frame, built in FramePhase::Input from an input
// source's events, and reached through the engine's services:
//
//   auto& input = engine.services().get<Input>();
//   if (input.touchCount() == 2 && input.touch(0).phase == TouchPhase::Moved) ...
//   if (input.getKeyDown(Key::Escape)) ...   // the back button
//
// Positions are screen pixels, origin bottom-left. A touch that goes down and
// up between two frames still shows as began in one frame and ended in the
// next (likewise a click and a key press): nothing quick is lost.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace bc {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame; zero in the frame it began
    int tapCount = 1;
};

// The primary pointer: touch 0 while there are touches, else the primary mouse button.
struct PointerState {
    Vector2 position;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;  // down, this frame included; false in the frame of the release
};

// When a touch counts as a repeated tap of the last one.
struct TapSettings {
    double maxInterval = 0.3;   // seconds from the last tap's lift to this touch's start
    float maxDistance = 20.0f;  // pixels between the two
};

class Input {
  public:
    // Hooks itself into `engine`'s input phase. `source` may be set later.
    explicit Input(Engine& engine, InputSource* source = nullptr);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void setSource(InputSource* source) { source_ = source; }
    // Builds this frame's state; the input hook calls it once a frame.
    void update();

    TapSettings tapSettings;

    // Touches in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // Touch `index`; out of range logs an error and gives a default touch.
    Touch touch(int index) const;

    const PointerState& pointer() const { return pointer_; }
    Vector2 mousePosition() const { return mousePosition_; }
    // Buttons 0 (primary), 1 (secondary), 2 (middle); others read false.
    bool getMouseButtonDown(int button) const;
    bool getMouseButton(int button) const;
    bool getMouseButtonUp(int button) const;

    bool getKeyDown(Key key) const { return flag(keysDown_, key); }
    bool getKey(Key key) const { return flag(keysHeld_, key); }
    bool getKeyUp(Key key) const { return flag(keysUp_, key); }
    bool anyKeyDown() const;

    // This frame's scroll; y is the vertical wheel, up positive.
    Vector2 mouseScrollDelta() const { return scroll_; }

  private:
    using KeySet = std::array<bool, static_cast<std::size_t>(Key::Count)>;
    static bool flag(const KeySet& set, Key key) {
        auto i = static_cast<std::size_t>(key);
        return i < set.size() && set[i];
    }
    Touch* findTouch(int finger);
    // False when the event must wait for the next frame.
    bool apply(const InputEvent& e, double now);

    Engine& engine_;
    InputSource* source_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::vector<InputEvent> incoming_;
    std::vector<InputEvent> deferred_;
    std::vector<Touch> touches_;
    std::vector<Vector2> framePositions_;  // each touch's position at the start of the frame

    struct LastTap {
        bool valid = false;
        Vector2 position;
        double time = 0;
        int count = 0;
    } lastTap_;

    PointerState pointer_;
    Vector2 mousePosition_;
    std::array<bool, 3> mouseDown_{}, mouseHeld_{}, mouseUp_{};
    KeySet keysDown_{}, keysHeld_{}, keysUp_{};
    Vector2 scroll_;
};

}  // namespace bc

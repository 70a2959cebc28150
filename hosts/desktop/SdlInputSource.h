#pragma once
// The window's input: SDL events turned into the engine's input events.
//
//  - positions are the window's pixels with the origin at the bottom-left
//    (SDL's mouse positions are window coordinates from the top-left, scaled
//    here when the window has more pixels than coordinates);
//  - fingers (normalised 0..1 over the window) become touches 0, 1, 2 ... in
//    the order they went down, each number reused once its finger lifts;
//  - the mouse events SDL makes up from touches are dropped (the touches
//    already came), as are key repeats;
//  - the window losing focus lifts every held key, button and touch, so none
//    stays stuck down while the user is elsewhere.

#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

union SDL_Event;

namespace bc {

class SdlInputSource final : public InputSource {
  public:
    SdlInputSource(int width, int height) { setWindowSize(width, height, width, height); }

    // The window in SDL's coordinates and in pixels (they differ on high-DPI screens).
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    // Queues what `event` means as input; false when it is no input event.
    bool handle(const SDL_Event& event);
    void poll(std::vector<InputEvent>& out) override;

    // The engine's key for an SDL key code; Key::None when it has none.
    static Key keyFromSdl(std::int32_t keycode);

  private:
    Vector2 fromWindow(float x, float y) const;
    Vector2 fromNormalised(float x, float y) const;
    int fingerIndex(std::int64_t touchId, std::int64_t fingerId, bool allocate);
    void releaseEverything();

    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        bool down = false;
    };

    int width_ = 1, height_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    Vector2 mouse_;
    std::vector<InputEvent> queue_;
    std::vector<Finger> fingers_;  // index = the engine's finger number
    std::vector<Key> keysHeld_;
    bool buttonsHeld_[3] = {false, false, false};
};

}  // namespace bc

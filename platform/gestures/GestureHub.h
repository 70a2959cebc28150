#pragma once
// The central input component of the gesture recognizers: once a frame, right
// after the input state is built, it hands every recognizer the touches that
// no scene object captured. Reach it through the engine's services.
//
// When a touch goes down, the objects under it are asked, topmost first, with
// the capture hook: Yes, the object takes the touch (no gesture sees it); No,
// the touch passes through it to the next object; NoAnswer, the default
// applies — a button takes the touch, anything else lets it pass.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/gestures/GestureRecognizer.h"

namespace bc {

class Engine;
class GameObject;
class Input;
struct Touch;

enum class CaptureAnswer { Yes, No, NoAnswer };

class GestureHub {
  public:
    using CaptureHandler = std::function<CaptureAnswer(GameObject& object)>;

    // Hooks into the engine's input phase; `input`'s hook must come first.
    GestureHub(Engine& engine, Input& input);
    ~GestureHub();
    GestureHub(const GestureHub&) = delete;
    GestureHub& operator=(const GestureHub&) = delete;

    // Kept while its owner keeps it: the hub holds it weakly.
    void addGesture(const std::shared_ptr<GestureRecognizer>& gesture);
    void removeGesture(const GestureRecognizer& gesture);

    CaptureHandler captureGestureHandler;
    // The objects under a screen point, topmost first. Default: the UI's
    // raycast targets (the EventSystem service), when there is one.
    std::function<std::vector<GameObject*>(Vector2)> objectsAt;

    // One frame of touches; the input hook calls it.
    void process(const std::vector<Touch>& touches, double now);

    // For the recognizers: may `gesture` begin now?
    bool mayBegin(const GestureRecognizer& gesture) const;

  private:
    bool captured(Vector2 position);

    Engine& engine_;
    std::uint64_t hook_ = 0;
    std::vector<std::weak_ptr<GestureRecognizer>> gestures_;
    std::set<int> captured_;
    std::vector<GestureTouch> last_;
};

}  // namespace bc

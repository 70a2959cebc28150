/*
 * Once a frame the input hook runs process, which holds back the touches taken by a scene object
 * and gives the rest to the live recognizers. Capture is decided when a touch goes down and stays
 * in captured_ until it ends. Recognizers call back into mayBegin while they are being processed,
 * so those added earlier get the first chance to begin.
 */
#include "platform/gestures/GestureHub.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace bc {

GestureHub::GestureHub(Engine& engine, Input& input) : engine_(engine) {
    hook_ = engine.addHook(FramePhase::Input, [this, &input, &engine] {
        process(input.touches(), engine.time().unscaledTimeExact());
    });
    objectsAt = [&engine](Vector2 p) {
        std::vector<GameObject*> out;
        if (auto* events = engine.services().find<EventSystem>())
            for (Graphic* g : events->raycastAll(p)) out.push_back(&g->gameObject());
        return out;
    };
}

GestureHub::~GestureHub() {
    engine_.removeHook(hook_);
}

void GestureHub::addGesture(const std::shared_ptr<GestureRecognizer>& gesture) {
    gesture->hub_ = this;
    gestures_.push_back(gesture);
}

// Also clears out entries whose recognizer no longer exists.
void GestureHub::removeGesture(const GestureRecognizer& gesture) {
    std::erase_if(gestures_, [&](const std::weak_ptr<GestureRecognizer>& w) {
        auto g = w.lock();
        return !g || g.get() == &gesture;
    });
}

// With a pan executing, a scale gets false here unless the two were paired by
// allowSimultaneousExecution.
bool GestureHub::mayBegin(const GestureRecognizer& gesture) const {
    for (const auto& w : gestures_) {
        auto other = w.lock();
        if (!other || other.get() == &gesture || !other->continuous()) continue;
        const bool running = other->state() == GestureState::Executing ||
                             other->state() == GestureState::Began;
        if (running && !gesture.allowsSimultaneousWith(*other)) return false;
    }
    return true;
}

bool GestureHub::captured(Vector2 position) {
    if (!objectsAt) return false;
    for (GameObject* o : objectsAt(position)) {
        if (!o) continue;
        CaptureAnswer a = captureGestureHandler ? captureGestureHandler(*o) : CaptureAnswer::NoAnswer;
        if (a == CaptureAnswer::Yes) return true;
        if (a == CaptureAnswer::No) continue;
        if (findHandler<PointerClickHandler>(o)) return true;  // a button keeps its taps
    }
    return false;
}

void GestureHub::process(const std::vector<Touch>& touches, double now) {
    std::vector<GestureTouch> mine;
    for (const Touch& t : touches) {
        // Asked only on the down: a finger that later slides onto a button stays with the
        // gestures.
        if (t.phase == TouchPhase::Began && captured(t.position)) captured_.insert(t.fingerId);
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (captured_.count(t.fingerId)) {
            // The id is freed for a later touch, but this ending frame is still skipped, so
            // recognizers never see the lift of a captured touch.
            if (ended) captured_.erase(t.fingerId);
            continue;
        }
        mine.push_back({t.fingerId, t.position, t.position - t.deltaPosition, ended});
    }
    // A copy: a callback may add or drop recognizers.
    std::vector<std::shared_ptr<GestureRecognizer>> live;
    // Holding shared pointers keeps a recognizer alive through the loop even when a callback
    // releases it; one removed during the loop is still processed this frame.
    for (auto& w : gestures_)
        if (auto g = w.lock()) live.push_back(std::move(g));
    std::erase_if(gestures_, [](const std::weak_ptr<GestureRecognizer>& w) { return w.expired(); });
    for (auto& g : live) g->process(mine, now);
}

}  // namespace bc

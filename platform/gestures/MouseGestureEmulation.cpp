/*
 * Each poll drains the inner source and passes its events on, except for a primary drag begun with
 * the modifier held, which is replaced by two touches mirrored about the press point. A wheel turn
 * also queues a pinch in pending_ as three batches, and one batch goes out per poll, so down, move
 * and up arrive separately.
 */
#include "platform/gestures/MouseGestureEmulation.h"

namespace bc {

void MouseGestureEmulation::emitPair(std::vector<InputEvent>& out, InputEvent::Type type, Vector2 a,
                                     Vector2 b) {
    out.push_back(InputEvent::touch(type, kFirstFinger, a));
    out.push_back(InputEvent::touch(type, kFirstFinger + 1, b));
}

void MouseGestureEmulation::poll(std::vector<InputEvent>& out) {
    std::vector<InputEvent> events;
    inner_.poll(events);
    for (const InputEvent& e : events) {
        const bool primary = e.button == 0;
        // The modifier is asked for only at the press, so letting go of it during the drag does
        // not end the gesture.
        if (e.type == InputEvent::Type::MouseDown && primary && modifierHeld_ && modifierHeld_()) {
            dragging_ = true;
            anchor_ = e.position;
            emitPair(out, InputEvent::Type::TouchDown, anchor_ + Vector2(kSpan, 0),
                     anchor_ - Vector2(kSpan, 0));
            continue;
        }
        if (dragging_ && e.type == InputEvent::Type::MouseMove) {
            // At the press v is (120, 0). Dragging 60 to the right makes it 180, a spread of 1.5
            // times; dragging 120 up makes it (120, 120), a turn of 45 degrees.
            const Vector2 v = Vector2(kSpan, 0) + (e.position - anchor_);
            emitPair(out, InputEvent::Type::TouchMove, anchor_ + v, anchor_ - v);
            continue;
        }
        if (dragging_ && e.type == InputEvent::Type::MouseUp && primary) {
            dragging_ = false;
            emitPair(out, InputEvent::Type::TouchUp, anchor_, anchor_);
            out.back().hasPosition = false;
            out[out.size() - 2].hasPosition = false;
            continue;
        }
        if (e.type == InputEvent::Type::Scroll && e.scroll.y != 0 && !dragging_) {
            float k = 1.0f;
            // Scroll is rounded to whole notches, at least one: 0.3 counts as 1, and 2.6 as 3, so
            // k is 1.15 cubed, about 1.52. Scrolling the other way divides instead.
            for (int i = 0, n = static_cast<int>(std::abs(e.scroll.y) + 0.5f); i < std::max(n, 1); ++i)
                k *= e.scroll.y > 0 ? wheelStep : 1.0f / wheelStep;
            const Vector2 p = e.position, s(kSpan, 0);
            std::vector<InputEvent> down, move, up;
            emitPair(down, InputEvent::Type::TouchDown, p + s, p - s);
            emitPair(move, InputEvent::Type::TouchMove, p + s * k, p - s * k);
            emitPair(up, InputEvent::Type::TouchUp, p + s * k, p - s * k);
            pending_.push_back(std::move(down));
            pending_.push_back(std::move(move));
            pending_.push_back(std::move(up));
        }
        out.push_back(e);
    }
    // Held back during a drag, since the pinch and the drag use the same two finger ids.
    if (!pending_.empty() && !dragging_) {
        for (auto& e : pending_.front()) out.push_back(e);
        pending_.pop_front();
    }
}

}  // namespace bc

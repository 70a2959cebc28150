/*
 * Turns each frame's touches into state changes for pan, scale, rotate and swipe. The three
 * continuous ones share a path: while Possible they measure from a start value, call tryBegin once
 * the threshold is reached, and from then on compare with the last frame and call execute when
 * something changed. Too few touches lead to end, which puts them back to Possible. The swipe
 * instead waits until its touches have lifted and judges the stroke as a whole.
 */
#include "platform/gestures/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gestures/GestureHub.h"

namespace bc {

namespace {

// Lifted touches are left out, so a finger counts as gone in the frame it ends. Input order is
// kept, and it decides which touches are used when there are more than max.
std::vector<GestureTouch> live(const std::vector<GestureTouch>& touches, int max) {
    std::vector<GestureTouch> out;
    for (const auto& t : touches)
        if (!t.ended && static_cast<int>(out.size()) < max) out.push_back(t);
    return out;
}

// Brings an angle difference into (-pi, pi], so a turn across the seam of atan2 stays small: from
// 3.1 to -3.1 the raw -6.2 becomes about 0.08.
float wrapAngle(float a) {
    constexpr float pi = std::numbers::pi_v<float>;
    while (a > pi) a -= 2 * pi;
    while (a <= -pi) a += 2 * pi;
    return a;
}

}  // namespace

void GestureRecognizer::allowSimultaneousExecution(GestureRecognizer& other) {
    simultaneous_.push_back(&other);
    other.simultaneous_.push_back(this);
}

bool GestureRecognizer::allowsSimultaneousWith(const GestureRecognizer& other) const {
    return std::find(simultaneous_.begin(), simultaneous_.end(), &other) != simultaneous_.end();
}

// A success calls stateUpdated twice, for Began and for Executing, so callers must set their delta
// or multiplier first. After a refusal the state is still Possible, and the next frame past the
// threshold tries again.
bool GestureRecognizer::tryBegin() {
    if (continuous() && hub_ && !hub_->mayBegin(*this)) return false;
    setState(GestureState::Began);
    setState(GestureState::Executing);
    return true;
}

void GestureRecognizer::execute() {
    setState(GestureState::Executing);
}

// Does nothing visible when the gesture never began. The step back to Possible sets the field
// directly, so Ended is the last state a listener is told of here.
void GestureRecognizer::end() {
    if (state_ == GestureState::Executing || state_ == GestureState::Began)
        setState(GestureState::Ended);
    state_ = GestureState::Possible;
}

void GestureRecognizer::setState(GestureState state) {
    state_ = state;
    if (stateUpdated) stateUpdated(*this);
}

Vector2 GestureRecognizer::centre(const std::vector<GestureTouch>& touches, std::size_t count) {
    Vector2 sum;
    for (std::size_t i = 0; i < count; ++i) sum += touches[i].position;
    return count ? sum / static_cast<float>(count) : sum;
}

void PanGestureRecognizer::process(const std::vector<GestureTouch>& touches, double) {
    auto l = live(touches, maximumNumberOfTouchesToTrack);
    tracked_ = static_cast<int>(l.size());
    if (tracked_ < std::max(1, minimumNumberOfTouchesToTrack)) {
        end();
        lastCount_ = 0;
        return;
    }
    focus_ = centre(l, l.size());
    if (tracked_ != lastCount_) {
        // A finger more or less moves the centre: that is not a pan.
        if (lastCount_ == 0 || state() == GestureState::Possible) startFocus_ = focus_;
        // Moving last_ along keeps the jump out of the delta: with fingers at x 0 and 100, lifting
        // the second shifts the centre from 50 to 0, yet the delta comes out as 0.
        last_ = focus_;
        lastCount_ = tracked_;
        if (state() == GestureState::Possible) return;
    }
    delta_ = focus_ - last_;
    if (state() == GestureState::Possible) {
        if ((focus_ - startFocus_).magnitude() < thresholdPixels) return;
        // With a threshold of 8, steps of 5 and 4 pixels begin the pan with a delta of 9, not 4.
        delta_ = focus_ - startFocus_;  // the movement that crossed the threshold counts
        last_ = focus_;
        tryBegin();
        return;
    }
    last_ = focus_;
    if (delta_.x != 0 || delta_.y != 0) execute();
}

bool TwoFingerGestureRecognizer::followPair(const std::vector<GestureTouch>& touches, Vector2& a,
                                            Vector2& b, bool& fresh) {
    auto l = live(touches, maximumNumberOfTouchesToTrack);
    tracked_ = static_cast<int>(l.size());
    // Two is the floor even if the minimum is set lower, because l[0] and l[1] are read below.
    if (tracked_ < std::max(2, minimumNumberOfTouchesToTrack)) {
        end();
        firstId_ = secondId_ = -1;
        return false;
    }
    focus_ = centre(l, l.size());
    a = l[0].position, b = l[1].position;
    // A changed pair does not end a running gesture; callers only take new reference values, so
    // swapping fingers causes no jump.
    fresh = l[0].id != firstId_ || l[1].id != secondId_;
    if (fresh) {
        firstId_ = l[0].id, secondId_ = l[1].id;
        startFocus_ = focus_;
    }
    return true;
}

void ScaleGestureRecognizer::process(const std::vector<GestureTouch>& touches, double) {
    Vector2 a, b;
    bool fresh = false;
    if (!followPair(touches, a, b, fresh)) return;
    const float d = (a - b).magnitude();
    if (fresh) {
        start_ = last_ = d;
        return;
    }
    if (state() == GestureState::Possible) {
        if (std::fabs(d - start_) < thresholdPixels || start_ <= 0) return;
        // Going from 100 to 110 pixels begins with 1.1, and a further move to 121 gives 121 / 110,
        // again 1.1. Multiplying the updates yields the whole scale, 1.21.
        multiplier_ = d / start_;
        last_ = d;
        tryBegin();
        return;
    }
    multiplier_ = last_ > 0 ? d / last_ : 1.0f;
    last_ = d;
    if (multiplier_ != 1.0f) execute();
}

void RotateGestureRecognizer::process(const std::vector<GestureTouch>& touches, double) {
    Vector2 a, b;
    bool fresh = false;
    if (!followPair(touches, a, b, fresh)) return;
    const Vector2 v = b - a;
    const float angle = std::atan2(v.y, v.x);
    if (fresh) {
        start_ = last_ = angle;
        return;
    }
    if (state() == GestureState::Possible) {
        const float turned = wrapAngle(angle - start_);
        if (std::fabs(turned) < thresholdRadians) return;
        delta_ = turned;
        last_ = angle;
        tryBegin();
        return;
    }
    // Measured from the last frame, unlike the first delta, which holds the whole turn since the
    // start.
    delta_ = wrapAngle(angle - last_);
    last_ = angle;
    if (delta_ != 0) execute();
}

// Works on the full list rather than on live(), because the lifted touches carry the position
// where the stroke ends.
void SwipeGestureRecognizer::process(const std::vector<GestureTouch>& touches, double now) {
    std::size_t count = std::min<std::size_t>(touches.size(), maximumNumberOfTouchesToTrack);
    if (count == 0) {
        stroking_ = false;
        tracked_ = 0;
        return;
    }
    focus_ = centre(touches, count);
    tracked_ = static_cast<int>(count);
    if (!stroking_) {
        stroking_ = true;
        startTime_ = now;
        startFocus_ = centre(touches, count);
        return;
    }
    const bool allLifted = std::all_of(touches.begin(), touches.begin() + count,
                                       [](const GestureTouch& t) { return t.ended; });
    if (!allLifted) return;
    stroking_ = false;
    const Vector2 d = focus_ - startFocus_;
    // The floor of one millisecond avoids a division by zero when the clock has not advanced.
    const double seconds = std::max(now - startTime_, 1e-3);
    velocity_ = d / static_cast<float>(seconds);
    if (tracked_ < minimumNumberOfTouchesToTrack) return;
    if (d.magnitude() < minimumDistancePixels || velocity_.magnitude() < minimumSpeedPixels) return;
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    bool ok = true;
    // Length along the direction is compared with length across it: for Right with a threshold of
    // 2, (100, 40) passes since 100 >= 80, while (100, 60) fails against 120. Up is positive y.
    switch (direction) {
        case SwipeDirection::Any: break;
        case SwipeDirection::Left: ok = d.x < 0 && ax >= ay * directionThreshold; break;
        case SwipeDirection::Right: ok = d.x > 0 && ax >= ay * directionThreshold; break;
        case SwipeDirection::Up: ok = d.y > 0 && ay >= ax * directionThreshold; break;
        case SwipeDirection::Down: ok = d.y < 0 && ay >= ax * directionThreshold; break;
    }
    if (!ok) return;
    // A swipe has no Began or Executing; listeners get Ended and then Possible, both in this
    // frame.
    setState(GestureState::Ended);
    setState(GestureState::Possible);
}

}  // namespace bc

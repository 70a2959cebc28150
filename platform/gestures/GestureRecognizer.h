#pragma once
// Gesture recognizers fed by the engine's touches through the GestureHub:
// pan, scale, rotate and swipe. Each calls its stateUpdated callback on every
// state change, and on every update while it executes:
//
//   auto pan = std::make_shared<PanGestureRecognizer>();
//   pan->stateUpdated = [](GestureRecognizer& g) { if (g.state() == GestureState::Executing) ... };
//   hub.addGesture(pan);
//
// Positions are screen pixels, origin bottom-left. Pan, scale and rotate are
// continuous: while one executes, another may only begin when the two were
// allowed to run together (allowSimultaneousExecution). A swipe is judged
// when its stroke ends and is never held back by the others.

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"

namespace bc {

enum class GestureState { Possible, Began, Executing, Ended, Failed };

// A touch as a recognizer sees it this frame.
struct GestureTouch {
    int id = 0;
    Vector2 position;
    Vector2 previous;    // its position in the previous frame
    bool ended = false;  // lifted (or cancelled) this frame, at `position`
};

class GestureHub;

class GestureRecognizer {
  public:
    virtual ~GestureRecognizer() = default;

    std::function<void(GestureRecognizer&)> stateUpdated;
    int minimumNumberOfTouchesToTrack = 1;
    int maximumNumberOfTouchesToTrack = 10;

    GestureState state() const { return state_; }
    int trackedTouchCount() const { return tracked_; }
    // The centre of the tracked touches now, and where the gesture started.
    Vector2 focus() const { return focus_; }
    Vector2 startFocus() const { return startFocus_; }

    // Lets this and `other` execute in the same frames (both ways).
    void allowSimultaneousExecution(GestureRecognizer& other);
    bool allowsSimultaneousWith(const GestureRecognizer& other) const;
    virtual bool continuous() const { return true; }

  protected:
    friend class GestureHub;
    // One frame: the touches this recognizer tracks (those no object captured).
    virtual void process(const std::vector<GestureTouch>& touches, double now) = 0;

    // Moves to Began and Executing when the hub allows it; false otherwise.
    bool tryBegin();
    void execute();  // another Executing update
    void end();      // Ended when it executed, then back to Possible
    void setState(GestureState state);
    static Vector2 centre(const std::vector<GestureTouch>& touches, std::size_t count);

    int tracked_ = 0;
    Vector2 focus_, startFocus_;
    GestureHub* hub_ = nullptr;

  private:
    GestureState state_ = GestureState::Possible;
    std::vector<const GestureRecognizer*> simultaneous_;
};

// Movement of the touches' centre, from one touch upward (minimum settable).
class PanGestureRecognizer final : public GestureRecognizer {
  public:
    float thresholdPixels = 8.0f;
    // Movement since the last update, pixels.
    float deltaX() const { return delta_.x; }
    float deltaY() const { return delta_.y; }

  protected:
    void process(const std::vector<GestureTouch>& touches, double now) override;

  private:
    Vector2 delta_, last_;
    int lastCount_ = 0;
};

// The base of the two-finger recognizers: follows the first two tracked
// touches, and starts over when the pair changes.
class TwoFingerGestureRecognizer : public GestureRecognizer {
  protected:
    TwoFingerGestureRecognizer() { minimumNumberOfTouchesToTrack = 2; }
    // The pair of this frame, or false (the gesture then ends). `fresh` is
    // true for a pair seen for the first time.
    bool followPair(const std::vector<GestureTouch>& touches, Vector2& a, Vector2& b, bool& fresh);

  private:
    int firstId_ = -1, secondId_ = -1;
};

// Two fingers spreading or closing.
class ScaleGestureRecognizer final : public TwoFingerGestureRecognizer {
  public:
    float thresholdPixels = 8.0f;
    // Distance now over distance at the last update.
    float scaleMultiplier() const { return multiplier_; }

  protected:
    void process(const std::vector<GestureTouch>& touches, double now) override;

  private:
    float multiplier_ = 1.0f, start_ = 0, last_ = 0;
};

// Two fingers turning about each other.
class RotateGestureRecognizer final : public TwoFingerGestureRecognizer {
  public:
    float thresholdRadians = 0.05f;
    // Counter-clockwise turn since the last update, radians.
    float rotationRadiansDelta() const { return delta_; }

  protected:
    void process(const std::vector<GestureTouch>& touches, double now) override;

  private:
    float delta_ = 0, start_ = 0, last_ = 0;
};

enum class SwipeDirection { Any, Left, Right, Up, Down };

// A quick stroke, reported once (Ended) when its touches lift.
class SwipeGestureRecognizer final : public GestureRecognizer {
  public:
    SwipeDirection direction = SwipeDirection::Any;
    // For one direction: how many times longer the stroke must be along it
    // than across it.
    float directionThreshold = 1.0f;
    float minimumDistancePixels = 60.0f;
    float minimumSpeedPixels = 200.0f;  // per second
    // The stroke's velocity, pixels per second.
    float velocityX() const { return velocity_.x; }
    float velocityY() const { return velocity_.y; }
    bool continuous() const override { return false; }

  protected:
    void process(const std::vector<GestureTouch>& touches, double now) override;

  private:
    bool stroking_ = false;
    double startTime_ = 0;
    Vector2 velocity_;
};

}  // namespace bc

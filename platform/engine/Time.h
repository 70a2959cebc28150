#pragma once
// Frame time as components read it, and the clocks that drive it.

#include <chrono>
#include <cstdint>

namespace bc {

// Where a frame's time comes from. The engine asks once per frame.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Seconds since the clock was made; never goes back.
    virtual double now() = 0;
    // True for wall time (a window); false for the simulated clock.
    virtual bool realtime() const = 0;
};

// Fixed steps (1/30 s by default): tests and headless runs are deterministic
// and run as fast as the machine allows. Each call to now() is one step on.
class SimulatedClock final : public FrameClock {
  public:
    explicit SimulatedClock(double step = 1.0 / 30.0) : step_(step) {}
    double now() override { return offset_ + static_cast<double>(++ticks_) * step_; }
    bool realtime() const override { return false; }
    double step() const { return step_; }
    void setStep(double step) {
        // Keep now() continuous when the step changes.
        offset_ += static_cast<double>(ticks_) * step_;
        ticks_ = 0;
        step_ = step;
    }

  private:
    double step_;
    double offset_ = 0;
    std::int64_t ticks_ = 0;
};

class RealClock final : public FrameClock {
  public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool realtime() const override { return true; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The frame's one sampled time. Every component and routine sees the same values
// during a frame; inside fixedUpdate, deltaTime() is the fixed step.
class Time {
  public:
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float deltaTime() const {
        return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_);
    }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float timeScale() const { return static_cast<float>(timeScale_); }
    // 0 freezes scaled time, scaled waits and the fixed steps; unscaled time goes on.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float step) {
        if (step <= 0) return;
        fixedDeltaTime_ = step;
        fixedSteps_ = static_cast<std::int64_t>(fixedTime_ / step);
        fixedTime_ = static_cast<double>(fixedSteps_) * step;
    }
    // Frames begun so far; 1 during the first frame.
    std::int64_t frameCount() const { return frameCount_; }

    // Double-precision values for the engine's own waits.
    double timeExact() const { return time_; }
    double unscaledTimeExact() const { return unscaledTime_; }
    double unscaledDeltaTimeExact() const { return unscaledDeltaTime_; }

  private:
    friend class Engine;
    double time_ = 0, unscaledTime_ = 0;
    double deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double fixedTime_ = 0, fixedDeltaTime_ = 0.02;
    double timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace bc

#pragma once
// Routines: C++20 coroutines owned by the component that started them and
// resumed by the frame loop. Inside a routine:
//
//   co_await waitSeconds(2);          // scaled time (time scale 0 holds it)
//   co_await waitSecondsRealtime(1);  // unscaled time
//   co_await nextFrame();             // the routine step of the next frame
//   co_await endOfFrame();            // after this frame has been rendered
//   co_await waitDone(request);       // until request->isDone()
//   co_await waitUntil([&] { return ready; });
//   co_await fadeOut();               // runs another routine, waits for its end
//   co_await handle;                  // waits for a routine started earlier
//
// A routine dies with its owner: destroying or deactivating the owner's object
// stops it, and its frame is freed at the next safe point of the frame.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bc {

class Component;
class RoutineScheduler;
struct RoutineState;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;  // set when the routine is started
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine that was not started runs it as a child of the
    // awaiting routine's owner and resumes the awaiter when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{std::exchange(handle_, {})}; }

    // Hands the coroutine frame over (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }
    static Routine adopt(Handle h) { return Routine(h); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A checkable reference to a started routine. Empty or stale handles are safe.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    // True while the routine can still run (not finished, not stopped).
    bool running() const;
    void stop();

    struct Awaiter {
        std::weak_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

  private:
    std::weak_ptr<RoutineState> state_;
};

// ---- waits -------------------------------------------------------------------

enum class RoutineWait { Running, Seconds, RealSeconds, Frame, EndOfFrame, Until, Child };

struct WaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(double seconds) {
    return {RoutineWait::Seconds, seconds, {}};
}
inline WaitAwaiter waitSecondsRealtime(double seconds) {
    return {RoutineWait::RealSeconds, seconds, {}};
}
inline WaitAwaiter nextFrame() {
    return {RoutineWait::Frame, 0, {}};
}
inline WaitAwaiter endOfFrame() {
    return {RoutineWait::EndOfFrame, 0, {}};
}
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {RoutineWait::Until, 0, std::move(condition)};
}

// Anything that can say it has ended: an HTTP request, a recorder, a loader.
template <class T>
concept Completable = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};

template <Completable T>
WaitAwaiter waitDone(std::shared_ptr<T> target) {
    return waitUntil([target = std::move(target)] { return !target || target->isDone(); });
}

// ---- scheduler ---------------------------------------------------------------

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::Running;
    double until = 0;                    // for Seconds and RealSeconds
    std::int64_t readyFrame = 0;         // never resumed before this frame
    std::function<bool()> condition;     // for Until
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to end
    std::weak_ptr<RoutineState> self;
    bool finished = false;
    bool stopped = false;
};

// Owns every routine's frame and resumes them in the order they were started.
// Stopping only marks a routine; frames are freed by reap() at safe points,
// never while they may be on the stack.
class RoutineScheduler {
  public:
    struct Clock {
        double time = 0, unscaledTime = 0;
        std::int64_t frame = 0;
    };

    using ErrorHandler = std::function<void(Component* owner, const std::string& what)>;
    explicit RoutineScheduler(ErrorHandler onError) : onError_(std::move(onError)) {}
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle start(Component* owner, Routine routine, RoutineState* parent = nullptr);
    void stopAllOf(const Component* owner);
    // The routine step of the frame: resumes routines whose time, frame or condition has come.
    void resumeDue();
    // The end-of-frame step: resumes routines waiting for the end of the frame.
    void resumeEndOfFrame();
    // Frees the frames of finished and stopped routines. Call only when no routine runs.
    void reap();
    std::size_t count() const { return routines_.size(); }

    void setClock(const Clock& clock) { clock_ = clock; }
    const Clock& clock() const { return clock_; }

    // Internal: called by the awaiters and by a routine's final step.
    void suspendOn(RoutineState& state, WaitAwaiter& wait);
    // Marks the routine ended; returns the waiting parent to continue, if any.
    std::coroutine_handle<> finished(RoutineState& state);
    void resume(RoutineState& state);

  private:
    bool due(const RoutineState& s) const;
    void stop(RoutineState& s);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    ErrorHandler onError_;
    bool inEndOfFrame_ = false;
    Clock clock_;
    int depth_ = 0;
    friend class RoutineHandle;
};

}  // namespace bc

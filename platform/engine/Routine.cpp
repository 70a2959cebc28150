/*
 * Starts coroutines for components and resumes them frame by frame. start() links a coroutine's
 * promise to a shared RoutineState and runs it to its first wait; the awaiters use that link to
 * record what the routine waits for. After setClock(), resumeDue() and resumeEndOfFrame() scan the
 * list for waits that are over, while a child that ends hands control straight to its waiting
 * parent. reap() frees ended frames and has to come when no routine is on the stack.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

namespace bc {

namespace {
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

// ---- Routine -----------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return std::noop_coroutine();
    return state->scheduler->finished(*state);
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState* ps = parent.promise().state;
    if (!ps) {
        // The awaiter took the child out of its Routine and so owns the frame. With no scheduler
        // to run it, the frame is freed here and the parent goes on.
        child.destroy();
        return false;
    }
    // The parent's wait is still Running here. finished() resumes a parent only from Child, so a
    // child that ends in its first run does not resume it; returning false below does.
    RoutineHandle started = ps->scheduler->start(ps->owner, Routine::adopt(child), ps);
    if (!started.running()) return false;  // ended during its first run
    ps->wait = RoutineWait::Child;
    return true;
}

// ---- RoutineHandle -------------------------------------------------------------

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

void RoutineHandle::stop() {
    if (auto s = state_.lock()) s->scheduler->stop(*s);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto s = target.lock();
    return !s || s->finished || s->stopped;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle parent) {
    RoutineState* ps = parent.promise().state;
    auto s = target.lock();
    if (!ps || !s || s->finished || s->stopped) return false;
    s->parent = ps->self;
    ps->wait = RoutineWait::Child;
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    if (RoutineState* s = h.promise().state) s->scheduler->suspendOn(*s, *this);
}

// ---- RoutineScheduler ------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) {
        if (s->handle) s->handle.destroy();
    }
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine, RoutineState* parent) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    if (!state->handle) return {};
    state->owner = owner;
    state->scheduler = this;
    state->self = state;
    if (parent) state->parent = parent->self;
    // Must precede resume(), because the awaiters find the scheduler and this state through the
    // promise.
    state->handle.promise().state = state.get();
    routines_.push_back(state);
    resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::resume(RoutineState& state) {
    state.wait = RoutineWait::Running;
    // Nests when a running routine starts another: the inner call makes it 2, and reap() does
    // nothing until it is back at 0.
    ++depth_;
    state.handle.resume();
    --depth_;
}

void RoutineScheduler::suspendOn(RoutineState& s, WaitAwaiter& wait) {
    s.wait = wait.kind;
    // With waitSeconds(0) in frame 10 this gives 11, so a loop around such a wait cannot spin
    // within one step.
    s.readyFrame = clock_.frame + 1;
    switch (wait.kind) {
        case RoutineWait::Seconds:
            s.until = clock_.time + wait.seconds;
            break;
        case RoutineWait::RealSeconds:
            s.until = clock_.unscaledTime + wait.seconds;
            break;
        case RoutineWait::EndOfFrame:
            // A wait made in frame 10 before the end-of-frame step is due in that same step; one
            // made during it is due in frame 11, so a loop runs once a frame.
            s.readyFrame = inEndOfFrame_ ? clock_.frame + 1 : clock_.frame;
            break;
        case RoutineWait::Until:
            s.condition = std::move(wait.until);
            break;
        default:
            break;
    }
}

std::coroutine_handle<> RoutineScheduler::finished(RoutineState& s) {
    s.finished = true;
    // A child's exception is reported here and not passed on: the parent continues as after a
    // normal end. The handler must not throw, since the calling await_suspend is noexcept.
    if (s.handle.promise().error && onError_) {
        onError_(s.owner, describe(s.handle.promise().error));
    }
    auto parent = s.parent.lock();
    if (parent && !parent->stopped && !parent->finished && parent->wait == RoutineWait::Child) {
        parent->wait = RoutineWait::Running;
        return parent->handle;
    }
    return std::noop_coroutine();
}

void RoutineScheduler::stop(RoutineState& s) {
    if (s.finished || s.stopped) return;
    s.stopped = true;
    // A routine waiting for this one goes on at the next routine step.
    auto parent = s.parent.lock();
    if (parent && !parent->stopped && parent->wait == RoutineWait::Child) {
        parent->wait = RoutineWait::Frame;
        parent->readyFrame = clock_.frame + 1;
    }
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    for (auto& s : routines_) {
        if (s->owner == owner) stop(*s);
    }
}

bool RoutineScheduler::due(const RoutineState& s) const {
    if (s.finished || s.stopped || clock_.frame < s.readyFrame) return false;
    switch (s.wait) {
        case RoutineWait::Seconds:
            // The tolerance absorbs rounding in summed frame times: a wait until 2.0 is due at
            // 1.9999995 instead of one frame later.
            return clock_.time + 1e-6 >= s.until;
        case RoutineWait::RealSeconds:
            return clock_.unscaledTime + 1e-6 >= s.until;
        case RoutineWait::Frame:
            return true;
        default:
            // Until is tested in resumeDue(), EndOfFrame in resumeEndOfFrame(), and Child is ended
            // by finished() or stop().
            return false;
    }
}

void RoutineScheduler::resumeDue() {
    // Routines started during this step have already run to their first wait.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Refers to the state, not the vector slot, so it stays valid when a resumed routine
        // starts others and the vector reallocates.
        RoutineState& s = *routines_[i];
        bool go = due(s);
        if (!go && s.wait == RoutineWait::Until && !s.finished && !s.stopped &&
            clock_.frame >= s.readyFrame) {
            try {
                go = !s.condition || s.condition();
            } catch (const std::exception& e) {
                if (onError_) onError_(s.owner, e.what());
                stop(s);
            } catch (...) {
                if (onError_) onError_(s.owner, "unknown exception");
                stop(s);
            }
            if (s.stopped) continue;
            // Clear before resuming: the routine may reach another waitUntil, whose new condition
            // a later clear would erase.
            if (go) s.condition = nullptr;
        }
        if (go) resume(s);
    }
}

void RoutineScheduler::resumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (!s.finished && !s.stopped && s.wait == RoutineWait::EndOfFrame &&
            clock_.frame >= s.readyFrame) {
            resume(s);
        }
    }
    inEndOfFrame_ = false;
}

void RoutineScheduler::reap() {
    if (depth_ != 0) return;
    auto dead = [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; };
    if (std::none_of(routines_.begin(), routines_.end(), dead)) return;
    std::vector<std::shared_ptr<RoutineState>> kept;
    kept.reserve(routines_.size());
    std::vector<std::shared_ptr<RoutineState>> gone;
    for (auto& s : routines_) (dead(s) ? gone : kept).push_back(std::move(s));
    routines_ = std::move(kept);
    // The list is already rebuilt, so destructors of a frame's locals that call back into the
    // scheduler do not disturb this loop.
    for (auto& s : gone) {
        s->handle.promise().state = nullptr;
        s->handle.destroy();
        s->handle = {};
    }
}

}  // namespace bc

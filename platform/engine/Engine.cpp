#include "platform/engine/Engine.h"

#include <algorithm>

namespace bc {

namespace {
Engine* currentEngine = nullptr;
// Longest step of scaled time a slow real-time frame may take, so that a stall
// does not turn into a burst of fixed steps.
constexpr double kMaxDeltaTime = 1.0 / 3.0;
// Sums of frame steps drift by a few ulps; a wait or fixed step due within a
// microsecond of the frame's time is due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : clock_(std::move(clock)), routines_([this](Component* owner, const std::string& what) {
          reportException(owner, "routine", what);
      }) {
    currentEngine = this;
    Log::setCurrent(&log_);
}

Engine::~Engine() {
    destroyAllObjects();
    hooks_.clear();
    if (currentEngine == this) currentEngine = nullptr;
    if (&Log::current() == &log_) Log::setCurrent(nullptr);
}

Engine* Engine::current() {
    return currentEngine;
}

// ---- the frame -------------------------------------------------------------

void Engine::runFrame() {
    inFrame_ = true;

    // Time: one sample of the clock for the whole frame.
    const double now = clock_->now();
    const double unscaledDelta = std::max(0.0, now - time_.unscaledTime_);
    const double step = clock_->realtime() ? std::min(unscaledDelta, kMaxDeltaTime) : unscaledDelta;
    time_.unscaledTime_ = now;
    time_.unscaledDeltaTime_ = unscaledDelta;
    time_.deltaTime_ = step * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;
    routines_.setClock({time_.time_, time_.unscaledTime_, time_.frameCount_});

    // Input: touches, keys, finished HTTP transfers (platform hooks).
    runHooks(FramePhase::Input);

    // Functions posted from other threads (SDK callbacks, recorder results).
    mainThread_.drain([this](const std::function<void()>& fn) { guarded("posted function", fn); });

    // Fixed steps of 0.02 s, as many as scaled time owes.
    runFixedSteps();

    // Components that woke since the last frame start before their first update.
    runPendingStarts();

    // update (lists grow when hooks add components; nothing leaves them before the end).
    runList(updaters_, "update", [](Component* c) { c->update(); });

    // Routines whose seconds, frame or condition have come.
    routines_.resumeDue();
    routines_.reap();

    // lateUpdate, after every update of the frame.
    runList(lateUpdaters_, "lateUpdate", [](Component* c) { c->lateUpdate(); });

    // Render, then what reads the rendered frame (screen copies, recorder input).
    runHooks(FramePhase::Render);
    runHooks(FramePhase::AfterRender);

    // Routines waiting for the end of the frame.
    routines_.resumeEndOfFrame();
    routines_.reap();

    // Structural change last, so no walk above saw it: destroys, then the scene load.
    processDestroys();
    processSceneLoad();

    inFrame_ = false;
}

void Engine::runFixedSteps() {
    const double fixed = time_.fixedDeltaTime_;
    while (time_.fixedTime_ + fixed <= time_.time_ + kTimeEpsilon) {
        time_.fixedTime_ = static_cast<double>(++time_.fixedSteps_) * fixed;
        time_.inFixedStep_ = true;
        runList(fixedUpdaters_, "fixedUpdate", [](Component* c) { c->fixedUpdate(); });
        time_.inFixedStep_ = false;
    }
}

template <class Call>
void Engine::runList(std::vector<Component*>& list, const char* hook, Call call) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy_) {
            callHook(*c, hook, [&] { call(c); });
        }
    }
}

void Engine::listFrameHooks(Component& c) {
    if (c.hooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(&c);
    if (c.hooks_ & kHookUpdate) updaters_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdaters_.push_back(&c);
}

void Engine::unlistFrameHooks() {
    auto gone = [](Component* c) { return c->destroying_ || c->object_->destroying_; };
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(pendingStart_, gone);
}

void Engine::runPendingStarts() {
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) {
        c->startQueued_ = false;
        if (c->started_ || c->destroying_ || !c->enabled_ || !c->object_->activeInHierarchy_) {
            continue;  // queued again when it is enabled and active
        }
        c->started_ = true;
        callHook(*c, "start", [c] { c->start(); });
    }
    startBatch_.clear();
}

Engine::HookId Engine::addHook(FramePhase phase, std::function<void()> fn) {
    hooks_.push_back(
        Hook{++nextHook_, phase, std::make_shared<std::function<void()>>(std::move(fn))});
    return nextHook_;
}

void Engine::removeHook(HookId id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.fn.reset();
    }
}

void Engine::runHooks(FramePhase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add hooks and move the list
        guarded("frame hook", *fn);
    }
    if (std::any_of(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; })) {
        std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
    }
}

// ---- component lifecycle -----------------------------------------------------

void Engine::wake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    callHook(c, "awake", [&c] { c.awake(); });
    // Like a destroy asked anywhere else, one asked in awake waits for the end of the
    // frame: onEnable still runs, so onDisable and onDestroy pair with it there.
    if (c.enabled_ && c.object_->activeInHierarchy_) enable(c);
}

void Engine::enable(Component& c) {
    callHook(c, "onEnable", [&c] { c.onEnable(); });
    queueStart(c);
}

void Engine::disable(Component& c) {
    callHook(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Engine::reportException(Component* c, const char* hook, const std::string& what) {
    if (c && c->object_) {
        log_.error("Exception in " + c->typeName_ + "." + hook + " on '" + c->name() +
                   "': " + what);
    } else {
        log_.error(std::string("Exception in ") + hook + ": " + what);
    }
}

bool Engine::guarded(const std::string& where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log_.error("Exception in " + where + ": " + e.what());
    } catch (...) {
        log_.error("Exception in " + where + ": unknown exception");
    }
    return false;
}

// ---- objects -------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    o->serial_ = nextSerial_++;
    o->inBuild_ = buildDepth_ > 0;
    GameObject& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) ref.transform().setParent(&parent->transform(), false);
    return ref;
}

void Engine::collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        collectSubtree(object.transform().child(i).gameObject(), out);
    }
}

void Engine::destroy(GameObject& object) {
    if (object.destroying_) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            routines_.stopAllOf(c.get());
        }
    }
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    routines_.stopAllOf(&component);
    destroyRequested_ = true;
}

void Engine::destroyAllObjects() {
    for (auto& o : objects_) {
        if (!o->transform().parent()) destroy(*o);
    }
    processDestroys();
    routines_.reap();
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().survives_ = true;
}

void Engine::processDestroys() {
    // Lone components first.
    if (destroyRequested_) {
        destroyRequested_ = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (o->destroying_) continue;  // goes whole below
            for (std::size_t j = 0; j < o->components_.size(); ++j) {
                Component* c = o->components_[j].get();
                if (!c->destroying_) continue;
                if (c->awoken_ && c->enabled_ && o->activeInHierarchy_) disable(*c);
                if (c->awoken_) callHook(*c, "onDestroy", [c] { c->onDestroy(); });
            }
        }
        unlistFrameHooks();
        routines_.reap();
        for (auto& o : objects_) {
            if (o->destroying_) continue;
            std::erase_if(o->components_,
                          [](const std::shared_ptr<Component>& c) { return c->destroying_; });
        }
    }
    // Whole objects; hooks run here may ask for more destroys, so loop.
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        for (GameObject* root : batch) destroyNow(*root);
    }
}

void Engine::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy_) continue;
        for (std::size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->awoken_ && c->enabled_) disable(*c);
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->awoken_) callHook(*c, "onDestroy", [c] { c->onDestroy(); });
        }
    }
    // A hook may have added components or children; they go too.
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            routines_.stopAllOf(c.get());
        }
    }
    unlistFrameHooks();
    routines_.reap();
    if (Transform* parent = root.transform().parent()) parent->detachChild(&root.transform());
    root.transform().parent_ = nullptr;
    // Keep the objects alive until the list no longer holds them.
    std::vector<std::shared_ptr<GameObject>> dying;
    std::erase_if(objects_, [&](std::shared_ptr<GameObject>& o) {
        if (!o->destroying_ || std::find(subtree.begin(), subtree.end(), o.get()) == subtree.end())
            return false;
        dying.push_back(std::move(o));
        return true;
    });
    for (auto& o : dying) o->transform().children_.clear();
    dying.clear();
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroying_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

GameObject* Engine::find(std::string_view name) const {
    for (auto& o : objects_) {
        if (o->activeInHierarchy_ && !o->destroying_ && o->name_ == name) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_) {
        if (!o->destroying_) out.push_back(o.get());
    }
    return out;
}

// ---- scenes ------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log_.error("Scene '" + std::string(name) +
                   "' couldn't be loaded: no scene of that name is registered");
        return;
    }
    pendingScene_ = std::string(name);
}

bool Engine::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        loadScene(name);  // logs
        return false;
    }
    if (inFrame_) {
        loadScene(name);
        return true;
    }
    buildScene(std::string(name));
    return true;
}

void Engine::processSceneLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    buildScene(name);
}

void Engine::buildScene(const std::string& name) {
    // Everything but the survivors goes first.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (!o.transform().parent() && !o.survives_) destroy(o);
    }
    processDestroys();

    activeScene_ = name;
    auto it = scenes_.find(name);
    {
        BuildScope scope(*this);  // the new objects wake when it closes
        SceneBuilder builder = it->second;
        guarded("scene builder '" + name + "'", [&] { builder(*this); });
    }
    sceneLoaded_.invoke("sceneLoaded", name);
    processDestroys();  // copies that removed themselves on waking never start
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine), firstObject_(engine.nextSerial_) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    if (--engine_.buildDepth_ > 0) return;
    std::vector<GameObject*> made;
    for (auto& o : engine_.objects_) {
        if (o->serial_ >= firstObject_ && o->inBuild_) {
            o->inBuild_ = false;
            made.push_back(o.get());
        }
    }
    // Creation order; an object destroyed by an earlier one's awake stays asleep.
    // (Destroys only mark objects here, so every pointer in `made` stays valid.)
    for (GameObject* o : made) {
        for (std::size_t j = 0; j < o->components_.size(); ++j) {
            if (!o->activeInHierarchy_ || o->destroying_) break;
            Component* c = o->components_[j].get();
            if (!c->destroying_) engine_.wake(*c);
        }
    }
}

}  // namespace bc

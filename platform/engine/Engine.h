#pragma once
// The engine: scene objects, scenes, routines, time and the frame loop.
// One engine runs at a time (Engine::current()); app code reaches the platform
// services through services().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Services.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace bc {

// Platform steps of the frame that services hook into (see runFrame).
enum class FramePhase { Input, Render, AfterRender };

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;
    using HookId = std::uint64_t;

    explicit Engine(std::unique_ptr<FrameClock> clock = std::make_unique<SimulatedClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or nullptr.
    static Engine* current();

    Log& log() { return log_; }
    Services& services() { return services_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    FrameClock& clock() { return *clock_; }
    RoutineScheduler& routines() { return routines_; }

    // ---- the frame --------------------------------------------------------
    // One frame, in this order: input hooks, posted functions, fixed steps,
    // pending starts, update, routines, lateUpdate, render hooks, after-render
    // hooks, end-of-frame routines, deferred destroys and the scene load.
    void runFrame();
    HookId addHook(FramePhase phase, std::function<void()> fn);
    void removeHook(HookId id);

    // ---- objects ----------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    // The object's routines stop at once.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Destroys every object now, survivors too (onDisable and onDestroy run):
    // hosts call it before taking down the services the objects use.
    void destroyAllObjects();
    // Keeps the object's root (and everything under it) across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    // Active objects, in creation order.
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    GameObject* findWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;
    // Every live object, active or not, in creation order.
    std::vector<GameObject*> allObjects() const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& o : objects_) {
            if (!o->activeInHierarchy_ || o->destroying_) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->activeInHierarchy_ || o->destroying_) continue;
            for (T* t : o->getComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // ---- scenes -----------------------------------------------------------
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Deferred to the end of the frame. An unknown name logs an error and
    // changes nothing. The last request of a frame wins.
    void loadScene(std::string_view name);
    // For hosts, before the first frame (or between frames): loads at once.
    bool loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    // Told after the new scene's objects have woken and before they start.
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    // Objects made while a BuildScope lives wake together when it ends, after
    // their fields have been set (scene builders run inside one).
    class BuildScope {
      public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& engine_;
        std::size_t firstObject_;
    };

    // Runs `fn`, catching and logging anything it throws as an error naming
    // `where`. Returns false when it threw.
    bool guarded(const std::string& where, const std::function<void()>& fn);

  private:
    friend class GameObject;
    friend class Component;

    void runFixedSteps();
    void runPendingStarts();
    void runHooks(FramePhase phase);
    void processDestroys();
    void processSceneLoad();
    void buildScene(const std::string& name);
    void destroyNow(GameObject& object);
    void collectSubtree(GameObject& object, std::vector<GameObject*>& out);

    // Component lifecycle, called by GameObject.
    void wake(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void queueStart(Component& c);
    void listFrameHooks(Component& c);
    void unlistFrameHooks();  // drops components being destroyed
    template <class Call>
    void runList(std::vector<Component*>& list, const char* hook, Call call);
    void reportException(Component* c, const char* hook, const std::string& what);

    template <class Fn>
    void callHook(Component& c, const char* hook, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportException(&c, hook, e.what());
        } catch (...) {
            reportException(&c, hook, "unknown exception");
        }
    }

    Log log_;
    Services services_;
    MainThreadQueue mainThread_;
    Time time_;
    std::unique_ptr<FrameClock> clock_;
    RoutineScheduler routines_;

    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::uint64_t nextSerial_ = 0;
    // Components with each per-frame hook, in the order they were added.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> destroyQueue_;
    bool destroyRequested_ = false;
    int buildDepth_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    Event<const std::string&> sceneLoaded_;

    struct Hook {
        HookId id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> hooks_;
    HookId nextHook_ = 0;
    bool inFrame_ = false;
};

// Shorthands for app code: the running engine's services and log.
inline Engine& engine() {
    return *Engine::current();
}

}  // namespace bc

#pragma once
// A behaviour attached to a scene object. Override the hooks you need; each is
// called only while the object is active in the hierarchy and the component is
// enabled (awake and onDestroy: once, for components that were ever active).
//
//   awake      when the object first comes into being active (after a scene
//              is built, or at once for an object made at run time)
//   onEnable   after awake, and each time it becomes enabled and active again
//   start      once, before its first update, after every awake of its scene
//   fixedUpdate  each 0.02 s step of scaled time
//   update, lateUpdate  once a frame (lateUpdate after every update)
//   onDisable, onDestroy

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Routine.h"

namespace bc {

class Engine;
class GameObject;
class Transform;

// Which per-frame hooks a component class declares (itself or through a base
// below Component). The frame loop only walks components that have one.
enum HookBits : unsigned { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4 };

class Component;
template <class T>
constexpr unsigned declaredHooks() {
    unsigned bits = 0;
    // &T::update names the class that declares it: Component when T does not.
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) bits |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) bits |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) bits |= kHookLateUpdate;
    return bits;
}

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    // The object's name and the component's class, for log lines.
    const std::string& name() const;
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines owned by this component (see Routine.h).
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // A checkable reference: empty once the component has been destroyed.
    template <class T>
    std::weak_ptr<T> handle() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    // True once destroy has been asked for this component or its object.
    bool destroying() const { return destroying_; }

  protected:
    Component() = default;

  private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    unsigned hooks_ = 0;
};

}  // namespace bc

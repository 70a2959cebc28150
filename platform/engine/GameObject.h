#pragma once
// A scene object: a name, a tag, an active flag, a transform and components.
// Objects are made and destroyed through the Engine; destruction is deferred
// to the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace bc {

class Engine;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs onEnable/onDisable (and the first awake) on this object and its
    // children whose active-in-hierarchy state changes; deactivating stops
    // their routines.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    // Adds a component. On an active object outside a scene build, its awake
    // and onEnable run before this returns.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), typeid(T), declaredHooks<T>());
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive children are skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (std::size_t i = 0; i < transform_.childCount(); ++i) {
            if (T* t = transform_.child(i).gameObject().getComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // True once destroy has been asked for this object.
    bool destroying() const { return destroying_; }
    bool survivesSceneLoad() const { return survives_; }
    std::weak_ptr<GameObject> handle() { return weak_from_this(); }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void attach(std::shared_ptr<Component> c, const std::type_info& type, unsigned hooks);
    // Recomputes active-in-hierarchy for this subtree, running the hooks.
    void refreshActive(bool parentActive);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        auto mine = getComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
        for (std::size_t i = 0; i < transform_.childCount(); ++i)
            transform_.child(i).gameObject().collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    bool inBuild_ = false;  // made during a scene build: hooks wait for the build's end
    std::uint64_t serial_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}

}  // namespace bc

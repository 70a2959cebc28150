/*
 * Attaches components to a scene object and carries changes of its active flag down the hierarchy.
 * Both paths hand over to the engine, which runs awake, onEnable and onDisable. During a scene
 * build only the flags change, and the closing BuildScope wakes the objects.
 */
#include "platform/engine/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/Engine.h"

namespace bc {

namespace {
std::string demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    // Log lines name the class alone: "Exception in PubliController.update ...".
    if (out.find('<') == std::string::npos) {
        // Cuts "bc::Foo" to "Foo"; a template name stays whole, since its last "::" may lie inside
        // the arguments.
        std::size_t colons = out.rfind("::");
        if (colons != std::string::npos) out.erase(0, colons + 2);
    }
    return out;
}
}  // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::shared_ptr<Component> c, const std::type_info& type, unsigned hooks) {
    Component& ref = *c;
    ref.object_ = this;
    ref.typeName_ = demangle(type.name());
    ref.hooks_ = hooks;
    components_.push_back(std::move(c));
    // Listed even while inactive or asleep, because runList checks the state on every pass.
    engine_->listFrameHooks(ref);
    if (activeInHierarchy_ && !inBuild_ && !destroying_) engine_->wake(ref);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_.parent();
    refreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // Children depend only on this result, so an unchanged one ends the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!inBuild_) {
        // Indexes, not iterators: hooks may add components.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroying_) continue;
            if (now) {
                if (!c.awoken_) {
                    // wake runs onEnable itself when the component is enabled.
                    engine_->wake(c);
                } else if (c.enabled_) {
                    engine_->enable(c);
                }
            } else {
                if (c.awoken_ && c.enabled_) engine_->disable(c);
                c.stopAllRoutines();
            }
            // The nested call has already brought the components and children to the newer state;
            // going on would run stale hooks.
            if (activeInHierarchy_ != now) return;  // a hook flipped it back
        }
    }
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
        transform_.child(i).gameObject().refreshActive(activeInHierarchy_);
    }
}

}  // namespace bc

/*
 * Forwards a component's queries to its object and its lifecycle and routine requests to the
 * engine, so object_ must be set before these methods are used.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace bc {

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}
const std::string& Component::name() const {
    return object_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake or on an inactive object only the flag is stored, and no hook is triggered
    // here.
    if (!awoken_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled) {
        engine().enable(*this);
    } else {
        engine().disable(*this);
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    // The enabled flag is not tested, so a disabled component on an active object can still start
    // routines. A refusal returns an empty handle.
    if (!object_->activeInHierarchy() || destroying_) {
        engine().log().error("Routine of " + typeName_ + " on '" + name() +
                             "' not started: the object is inactive or being destroyed");
        return {};
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines() {
    engine().routines().stopAllOf(this);
}

}  // namespace bc

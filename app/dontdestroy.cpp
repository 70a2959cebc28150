#include "app/dontdestroy.h"

#include "platform/engine/Engine.h"

namespace bc {

void dontdestroy::awake() {
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        engine().destroy(gameObject());
    }
    engine().dontDestroyOnLoad(gameObject());
}

void dontdestroy::onDestroy() {
    // The slot never names a component that is gone (the engine itself may end).
    if (instance == this) instance = nullptr;
}

}  // namespace bc

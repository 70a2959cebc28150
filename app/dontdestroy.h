#pragma once
// Keeps its scene object for the whole run. The first one to wake becomes
// `instance`; a later copy (brought by a reloaded scene) destroys its object,
// so at most one object carrying it lives at a time.

#include "platform/engine/Component.h"

namespace bc {

class dontdestroy : public Component {
  public:
    // The survivor; empty until the first one wakes, and again once it is destroyed.
    static inline dontdestroy* instance = nullptr;

    void awake() override;
    void onDestroy() override;
};

}  // namespace bc

#pragma once
// A handler for an SDK event that runs `fn(controller, args...)` only while
// the controller lives: an SDK callback that arrives after its controller (or
// its scene) is gone does nothing.

#include <memory>
#include <utility>

namespace bc {

template <class C, class Fn>
auto mientrasViva(C& controller, Fn fn) {
    std::weak_ptr<C> self = controller.template handle<C>();
    return [self, fn](auto&&... args) {
        std::shared_ptr<C> c = self.lock();
        if (!c || c->destroying()) return;
        fn(*c, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace bc

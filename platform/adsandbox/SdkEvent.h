#pragma once
// An ad SDK's event: handlers subscribed and fired on the main thread only
// (the sandbox SDKs fire them from functions posted to the main-thread queue).
// A handler may subscribe or unsubscribe handlers while the event fires; the
// change applies from the next firing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bc {

template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    // False when `id` is not subscribed (never was, or already removed).
    bool unsubscribe(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first == id) {
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }
    std::size_t size() const { return handlers_.size(); }
    void fire(Args... args) const {
        const auto copy = handlers_;
        for (const auto& [id, handler] : copy) handler(args...);
    }

  private:
    std::vector<std::pair<Id, Handler>> handlers_;
    Id lastId_ = 0;
};

}  // namespace bc

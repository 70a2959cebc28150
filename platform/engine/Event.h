#pragma once
// A list of listeners. A listener may name an owner (any shared object, such as
// a component); it is dropped once its owner is gone. Invoking is safe against
// listeners added or removed by the listeners themselves, and an exception in
// one listener is logged and does not stop the others.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace bc {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Listener fn) { return add(std::move(fn), std::weak_ptr<void>{}, false); }
    template <class Owner>
    Id add(const std::shared_ptr<Owner>& owner, Listener fn) {
        return add(std::move(fn), std::weak_ptr<void>(owner), true);
    }
    void remove(Id id) {
        for (auto& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        compactIfIdle();
    }
    void clear() {
        for (auto& e : entries_) e.removed = true;
        compactIfIdle();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += live(e) ? 1 : 0;
        return n;
    }

    // `name` is used in the error line of a listener that throws.
    void invoke(const std::string& name, Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!live(entries_[i])) continue;
            Listener fn = entries_[i].fn;  // the entry may move while it runs
            try {
                fn(args...);
            } catch (const std::exception& e) {
                logError("Exception in listener of " + name + ": " + e.what());
            } catch (...) {
                logError("Exception in listener of " + name + ": unknown exception");
            }
        }
        --depth_;
        compactIfIdle();
    }

  private:
    struct Entry {
        Id id;
        Listener fn;
        std::weak_ptr<void> owner;
        bool owned;
        bool removed = false;
    };
    static bool live(const Entry& e) { return !e.removed && (!e.owned || !e.owner.expired()); }
    Id add(Listener fn, std::weak_ptr<void> owner, bool owned) {
        entries_.push_back(Entry{++nextId_, std::move(fn), std::move(owner), owned});
        return nextId_;
    }
    void compactIfIdle() {
        if (depth_ != 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !live(e); });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 0;
    int depth_ = 0;
};

}  // namespace bc

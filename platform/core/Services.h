#pragma once
// The platform services an engine runs with, looked up by their interface type:
//   engine.services().get<PreferenceStore>().setInt("baile", 3);
// A host (or a test) puts in each service, real or fake, before the first frame.

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace bc {

class Services {
  public:
    // Uses `service` for interface I without owning it.
    template <class I>
    void set(I* service) {
        entries_[typeid(I)] = Entry{service, nullptr};
    }
    // Owns `service` and uses it for interface I.
    template <class I, class T>
    T& own(std::unique_ptr<T> service) {
        T* raw = service.get();
        entries_[typeid(I)] =
            Entry{static_cast<I*>(raw), std::shared_ptr<void>(std::move(service))};
        return *raw;
    }
    // The service for interface I, or nullptr when none was set.
    template <class I>
    I* find() const {
        auto it = entries_.find(typeid(I));
        return it == entries_.end() ? nullptr : static_cast<I*>(it->second.service);
    }
    // The service for interface I; throws std::logic_error naming I when missing.
    template <class I>
    I& get() const {
        if (I* s = find<I>()) return *s;
        throw std::logic_error(std::string("no platform service set for ") + typeid(I).name());
    }

  private:
    struct Entry {
        void* service = nullptr;
        std::shared_ptr<void> owned;
    };
    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace bc

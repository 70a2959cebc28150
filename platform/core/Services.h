#pragma once
// The platform services an engine runs with, looked up by their interface type:
//   engine.services().get<PreferenceStore>().setInt("baile", 3);
// A host puts in a whole kit of services (hosts/kits: the fakes, or the real
// backends) before the first frame, and its start-up fails, naming the
// service, when one the app needs is missing.
//
// get or find: code asks with `get` for a service it needs; a missing one
// throws naming it, never a silent skip. `find` is for the optional services
// only, those a running app may lack by design: CameraPictureSource (absent
// when a headless run draws nothing), AudioClipLoader (the app then runs
// silent), and what the engine's own parts drive on a bare engine with no host
// (AudioMixer for sound components, Screen for cameras, EventSystem for
// scripted clicks), as the engine's tests run them.

#include <cxxabi.h>

#include <cstdlib>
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
    // Owns `service` and uses it for interface I (replacing, and releasing, any before).
    template <class I, class T>
    T& own(std::unique_ptr<T> service) {
        T* raw = service.get();
        entries_[typeid(I)] =
            Entry{static_cast<I*>(raw), std::shared_ptr<void>(std::move(service))};
        return *raw;
    }
    // Drops the service for interface I (releasing it when owned).
    template <class I>
    void remove() {
        entries_.erase(typeid(I));
    }
    // Uses every service of `kit` without owning it: `kit` must outlive their use.
    void useAll(const Services& kit) {
        for (const auto& [type, entry] : kit.entries_) entries_[type] = Entry{entry.service, nullptr};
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
        throw std::logic_error("no platform service set for " + readableName(typeid(I)));
    }

  private:
    // "bc::HttpClient" rather than the compiler's mangled name.
    static std::string readableName(const std::type_info& type) {
        int status = 0;
        char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string readable = status == 0 && name ? name : type.name();
        std::free(name);
        return readable;
    }

    struct Entry {
        void* service = nullptr;
        std::shared_ptr<void> owned;
    };
    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace bc

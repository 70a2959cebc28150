#pragma once
// The in-memory side shared by every preference store: the current entries and
// the changes not yet flushed. Stores keep one and persist `changes()`.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bc {

using PreferenceValue = std::variant<int, std::string>;

class PreferenceTable {
  public:
    using Entries = std::map<std::string, PreferenceValue, std::less<>>;

    // What a flush must write: when `clearAll` is set, storage is emptied first;
    // then each key is written (a value) or deleted (nullopt).
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<PreferenceValue>, std::less<>> entries;
        bool empty() const { return !clearAll && entries.empty(); }
    };

    const PreferenceValue* find(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    void set(std::string_view key, PreferenceValue value);
    void remove(std::string_view key);
    void removeAll();

    // An entry that is already in storage (loading at start): not a change.
    void load(std::string key, PreferenceValue value);

    const Entries& entries() const { return entries_; }
    const Changes& changes() const { return changes_; }
    // Storage now holds every change.
    void markFlushed() { changes_ = Changes{}; }

  private:
    Entries entries_;
    Changes changes_;
};

}  // namespace bc

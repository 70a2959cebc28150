/*
 * Applies each write twice: to the current entries, which reads use, and to the change set, which
 * a store replays on flush.
 */
#include "platform/prefs/PreferenceTable.h"

#include <utility>

namespace bc {

// The pointer refers into the map, so it is valid only until that entry is removed or the table
// cleared.
const PreferenceValue* PreferenceTable::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

int PreferenceTable::getInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* v = find(key);
    if (v == nullptr || !std::holds_alternative<int>(*v)) return defaultValue;
    return std::get<int>(*v);
}

std::string PreferenceTable::getString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* v = find(key);
    if (v == nullptr || !std::holds_alternative<std::string>(*v)) return std::string(defaultValue);
    return std::get<std::string>(*v);
}

void PreferenceTable::set(std::string_view key, PreferenceValue value) {
    entries_.insert_or_assign(std::string(key), value);
    changes_.entries.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceTable::remove(std::string_view key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    // After a clear-all every stored key is gone already; only set keys need undoing.
    if (changes_.clearAll) {
        // Example: removeAll, set "a", remove "a" leaves just `clearAll`.
        auto c = changes_.entries.find(key);
        if (c != changes_.entries.end()) changes_.entries.erase(c);
    } else {
        // Recorded even when the key is not in memory, since storage may hold a row that loading
        // skipped.
        changes_.entries.insert_or_assign(std::string(key), std::nullopt);
    }
}

void PreferenceTable::removeAll() {
    entries_.clear();
    // Earlier changes are moot once storage is emptied, and replaying them after the clear would
    // bring old values back.
    changes_.entries.clear();
    changes_.clearAll = true;
}

void PreferenceTable::load(std::string key, PreferenceValue value) {
    entries_.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace bc

/*
 * Passes reads and writes to a PreferenceTable and plays the part of storage with a second map,
 * `stored_`. Setters and removals change only the table; flush copies the pending changes into
 * `stored_`, which the flushed getters read.
 */
#include "platform/prefs/MemoryPreferenceStore.h"

#include "platform/core/Log.h"

namespace bc {

int MemoryPreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return table_.getInt(key, defaultValue);
}

void MemoryPreferenceStore::setInt(std::string_view key, int value) {
    table_.set(key, value);
}

std::string MemoryPreferenceStore::getString(std::string_view key,
                                             std::string_view defaultValue) const {
    return table_.getString(key, defaultValue);
}

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
    table_.set(key, std::string(value));
}

bool MemoryPreferenceStore::has(std::string_view key) const {
    return table_.has(key);
}
void MemoryPreferenceStore::remove(std::string_view key) {
    table_.remove(key);
}
void MemoryPreferenceStore::removeAll() {
    table_.removeAll();
}

bool MemoryPreferenceStore::flush() {
    // Tested before anything is touched, so a refused flush leaves `stored_`, the count and the
    // pending changes as they were.
    if (flushFails_) {
        logError("preferences: flush failed: storage refused the write (simulated)");
        return false;
    }
    const PreferenceTable::Changes& changes = table_.changes();
    // Clearing comes first because the entries were recorded after the clear; the other order
    // would wipe them.
    if (changes.clearAll) stored_.clear();
    for (const auto& [key, value] : changes.entries) {
        if (value) {
            stored_.insert_or_assign(key, *value);
        } else if (auto it = stored_.find(key); it != stored_.end()) {
            stored_.erase(it);
        }
    }
    table_.markFlushed();
    // Counts a flush with nothing pending too.
    ++flushCount_;
    return true;
}

// Fills both sides without recording a change, so the next flush has nothing to write for this
// key.
void MemoryPreferenceStore::preload(std::string_view key, int value) {
    table_.load(std::string(key), value);
    stored_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::preload(std::string_view key, std::string_view value) {
    table_.load(std::string(key), std::string(value));
    stored_.insert_or_assign(std::string(key), std::string(value));
}

// Looks only at `stored_`: after setInt("a", 5) without a flush this still gives nullopt.
std::optional<int> MemoryPreferenceStore::flushedInt(std::string_view key) const {
    auto it = stored_.find(key);
    if (it == stored_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
    return std::get<int>(it->second);
}

std::optional<std::string> MemoryPreferenceStore::flushedString(std::string_view key) const {
    auto it = stored_.find(key);
    if (it == stored_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::nullopt;
    }
    return std::get<std::string>(it->second);
}

}  // namespace bc

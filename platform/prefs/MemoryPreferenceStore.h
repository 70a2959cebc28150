#pragma once
// The fake preference store: the same semantics as the real one, with "storage"
// kept in memory so tests can see what was flushed, how often, and make a flush
// fail.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceTable.h"

namespace bc {

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    int getInt(std::string_view key, int defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key, std::string_view defaultValue) const override;
    void setString(std::string_view key, std::string_view value) override;
    bool has(std::string_view key) const override;
    void remove(std::string_view key) override;
    void removeAll() override;
    bool flush() override;

    // An entry present in storage before the test (as if flushed by an earlier run).
    void preload(std::string_view key, int value);
    void preload(std::string_view key, std::string_view value);

    // The values as last flushed; nullopt when absent there or of the other type.
    std::optional<int> flushedInt(std::string_view key) const;
    std::optional<std::string> flushedString(std::string_view key) const;
    bool flushedHas(std::string_view key) const { return stored_.count(key) != 0; }
    const PreferenceTable::Entries& flushed() const { return stored_; }
    // Successful flushes so far.
    std::size_t flushCount() const { return flushCount_; }
    // While set, flush fails as a full disk would: logged, false, changes kept.
    void setFlushFails(bool fails) { flushFails_ = fails; }

  private:
    PreferenceTable table_;
    PreferenceTable::Entries stored_;
    std::size_t flushCount_ = 0;
    bool flushFails_ = false;
};

}  // namespace bc

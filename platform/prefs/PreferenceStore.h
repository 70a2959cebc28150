#pragma once
// The persistent store of named integers and texts. A read names the default
// returned when the entry is absent; a key holds one type at a time (setting an
// integer over a text replaces it, and reading an entry as the other type gives
// the default). Writes take effect at once in memory and reach storage only when
// the store is flushed. Main thread only.

#include <string>
#include <string_view>

namespace bc {

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // True when the entry exists, whatever its type.
    virtual bool has(std::string_view key) const = 0;
    // Deletes the entry; a missing one is no error.
    virtual void remove(std::string_view key) = 0;
    virtual void removeAll() = 0;
    // Writes every change since the last successful flush to storage, all or
    // nothing. False (and an error line) when storage failed; the changes stay
    // pending and the next flush tries them again.
    virtual bool flush() = 0;
};

}  // namespace bc

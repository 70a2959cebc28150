#pragma once
// Helpers for the platform services' tests: a log that captures the lines of
// one test, and whole-file reads and writes (and the common temporary folder).

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "tests/common/TempDir.h"

namespace bc::test {

// Makes `log` the current log for the test's lifetime.
class ScopedLog {
  public:
    ScopedLog() { Log::setCurrent(&log); }
    ~ScopedLog() { Log::setCurrent(nullptr); }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

    bool contains(std::string_view text) const { return log.contains(text); }
    // Lines at the given level, joined by newlines (for failure messages too).
    std::string text(LogLevel level) const {
        std::string out;
        for (const LogLine& line : log.lines()) {
            if (line.level == level) out += line.text + "\n";
        }
        return out;
    }
    std::string errors() const { return text(LogLevel::Error); }

    Log log;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bc::test

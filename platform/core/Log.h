#pragma once
// The engine's debug log: an ordered list of lines with a level. Tests read the
// lines; hosts print them on standard error through a sink. Any thread may log.
//
// A line's text often carries what a server or a file sent, so every line is
// stored escaped: control characters become \n, \r, \t or \xNN (and C1
// controls \u0080..\u009f), and bytes that are not well-formed UTF-8 become
// \xNN. No text can then start a line of its own or drive a terminal; valid
// UTF-8 (accents, emoji) is kept as it is.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// `text` escaped as the log stores it.
std::string escapeLogText(std::string_view text);

class Log {
  public:
    void info(std::string_view text) { add(LogLevel::Info, text); }
    void warning(std::string_view text) { add(LogLevel::Warning, text); }
    void error(std::string_view text) { add(LogLevel::Error, text); }
    void add(LogLevel level, std::string_view text);

    // A copy of every line so far, oldest first.
    std::vector<LogLine> lines() const;
    std::size_t size() const;
    // True when a line at or after index `from` contains `text`.
    bool contains(std::string_view text, std::size_t from = 0) const;
    void clear();

    // Called for every new line, under the log's lock (keep it short).
    void setSink(std::function<void(const LogLine&)> sink);
    // A sink that prints "[info] text" lines on standard error.
    static void printToStderr(const LogLine& line);

    // The log of the running engine, or a process-wide fallback before one exists.
    static Log& current();
    static void setCurrent(Log* log);

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
};

inline void logInfo(std::string_view text) {
    Log::current().info(text);
}
inline void logWarning(std::string_view text) {
    Log::current().warning(text);
}
inline void logError(std::string_view text) {
    Log::current().error(text);
}

}  // namespace bc

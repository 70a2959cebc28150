/*
 * Keeps log lines in a vector behind one mutex and passes each new line to an optional sink. The
 * process-wide current log is a separate atomic pointer, which Log does not own.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

namespace bc {

namespace {
std::atomic<Log*> currentLog{nullptr};
}

void Log::add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    // The mutex is not recursive, so a sink that logs to this same log would deadlock.
    if (sink_) sink_(lines_.back());
}

std::vector<LogLine> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t Log::size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

bool Log::contains(std::string_view text, std::size_t from) const {
    std::lock_guard lock(mutex_);
    // A `from` at or past the end gives false.
    for (std::size_t i = from; i < lines_.size(); ++i) {
        if (lines_[i].text.find(text) != std::string::npos) return true;
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::setSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Log::printToStderr(const LogLine& line) {
    const char* tag = line.level == LogLevel::Info      ? "info"
                      : line.level == LogLevel::Warning ? "warning"
                                                        : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, line.text.c_str());
}

Log& Log::current() {
    // Made on first use and shared by callers whenever the pointer is null, including after
    // setCurrent(nullptr).
    static Log fallback;
    Log* log = currentLog.load();
    return log ? *log : fallback;
}

void Log::setCurrent(Log* log) {
    currentLog.store(log);
}

}  // namespace bc

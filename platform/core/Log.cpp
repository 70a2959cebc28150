/*
 * Stores log lines after making their text harmless to print, and hands each to an optional sink.
 * add() is where every line enters: it escapes, then stores and calls the sink under the one lock
 * the readers share. A separate atomic pointer selects the log that current() returns.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/core/Utf8.h"

namespace bc {

namespace {

std::atomic<Log*> currentLog{nullptr};

// Writes exactly `digits` hex digits, highest first: 0x1b with 2 digits gives 1b, 0x85 with 4
// gives 0085.
void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 0xf];
}

}  // namespace

std::string escapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c < 0x80) {  // the other C0 controls and DEL
            appendHex(out, "\\x", c, 2);
            ++i;
        } else if (const int n = utf8Sequence(text.substr(i)); n < 0) {
            appendHex(out, "\\x", c, 2);  // a raw byte: only its first, the rest is read anew
            ++i;
        } else if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            appendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);  // a C1 control
            i += 2;
        } else {
            out.append(text.substr(i, static_cast<std::size_t>(n)));
            i += static_cast<std::size_t>(n);
        }
    }
    return out;
}

void Log::add(LogLevel level, std::string_view text) {
    // Escaped before locking, so other threads do not wait for it.
    std::string line = escapeLogText(text);
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::move(line)});
    // The mutex is not recursive, so a sink must not call this same log. The line it gets is a
    // reference into lines_, good only during the call.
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

// Searches the escaped text: a raw newline in `text` never matches, its two-character form does. A
// `from` past the end gives false.
bool Log::contains(std::string_view text, std::size_t from) const {
    std::lock_guard lock(mutex_);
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
    // Waits for a sink call in progress, so the old sink is not called once this returns.
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Log::printToStderr(const LogLine& line) {
    const char* tag = line.level == LogLevel::Info      ? "info"
                      : line.level == LogLevel::Warning ? "warning"
                                                        : "error";
    std::fprintf(stderr, "[%s] %s\n", tag, line.text.c_str());
}

// The fallback is made on first use and keeps its own lines; they do not move to a log set later.
Log& Log::current() {
    static Log fallback;
    Log* log = currentLog.load();
    return log ? *log : fallback;
}

// The pointer is not owned: reset it, with nullptr for the fallback, before that log is destroyed.
void Log::setCurrent(Log* log) {
    currentLog.store(log);
}

}  // namespace bc

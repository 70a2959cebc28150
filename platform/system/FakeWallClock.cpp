/*
 * Turns a UTC date-time text into seconds since 1970 and sets a clock that stands still to it. One
 * position moves left to right through the text: small readers advance it past each field, and
 * whatever is left over at the end makes the text invalid. A bad text comes back as an empty
 * optional, which becomes false in the setter and an exception in the factory.
 */
#include "platform/system/FakeWallClock.h"

#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string>

namespace bc {

namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool number(std::string_view text, std::size_t& pos, int digits, int& out) {
    // Checked before any read, so a short text fails here and pos stays where it was.
    if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[pos + static_cast<std::size_t>(i)];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(digits);
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<double> FakeWallClock::parseUtc(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    if (!number(text, pos, 4, year) || !expect(text, pos, '-') || !number(text, pos, 2, month) ||
        !expect(text, pos, '-') || !number(text, pos, 2, day)) {
        return std::nullopt;
    }
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
        ++pos;
        if (!number(text, pos, 2, hour) || !expect(text, pos, ':') ||
            !number(text, pos, 2, minute)) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!number(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                // Each digit weighs a tenth of the one before: ".25" adds 2 * 0.1, then 5 * 0.01.
                // A dot with no digit after it is refused.
                double scale = 0.1;
                std::size_t start = pos;
                for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]));
                     ++pos) {
                    fraction += (text[pos] - '0') * scale;
                    scale /= 10;
                }
                if (pos == start) return std::nullopt;
            }
        }
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    if (pos != text.size()) return std::nullopt;

    using namespace std::chrono;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 2026-02-30 is refused; so are hour 24 and second
    // 60.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    auto days = sys_days(date).time_since_epoch().count();
    // For example, "1970-01-02 01:00" is 1 * 86400 + 1 * 3600 = 90000.
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second + fraction;
}

bool FakeWallClock::setUtc(std::string_view utcDateTime) {
    auto seconds = parseUtc(utcDateTime);
    if (!seconds) return false;
    seconds_ = *seconds;
    return true;
}

FakeWallClock FakeWallClock::at(std::string_view utcDateTime) {
    FakeWallClock clock;
    if (!clock.setUtc(utcDateTime)) {
        throw std::invalid_argument("not a UTC date-time: \"" + std::string(utcDateTime) + "\"");
    }
    return clock;
}

}  // namespace bc

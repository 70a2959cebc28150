/*
 * Reads script text into the settings of the three ad kinds. applyScriptText cuts the text into
 * items, picks the behaviours an item is for and hands each to applyItem, which checks the range
 * and stores the value. A bad item yields an error text and changes nothing, and reading goes on
 * with the next one.
 */
#include "platform/adsandbox/AdBehaviour.h"

#include <charconv>
#include <cmath>

namespace bc {

AdBehaviour& SandboxScript::of(AdKind kind) {
    return kind == AdKind::Banner ? banner : kind == AdKind::Interstitial ? interstitial : rewarded;
}

const AdBehaviour& SandboxScript::of(AdKind kind) const {
    return kind == AdKind::Banner ? banner : kind == AdKind::Interstitial ? interstitial : rewarded;
}

// applyScriptText matches kind prefixes against these names, so changing one changes the script
// format.
std::string_view kindName(AdKind kind) {
    return kind == AdKind::Banner         ? "banner"
           : kind == AdKind::Interstitial ? "interstitial"
                                          : "rewarded";
}

namespace {

// The whole text must be a finite number: "0.5s" fails because reading stops at the "s", and "inf"
// and "nan" fail the last test. `out` is left alone on failure.
bool readNumber(std::string_view s, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Sets `key` on one behaviour; an error text when the value does not read.
std::string applyItem(AdBehaviour& b, std::string_view key, std::string_view value) {
    double v = 0;
    const bool number = readNumber(value, v);
    if (key == "fill") {
        if (!number || v < 0 || v > 1) return "fill must be a number from 0 to 1";
        b.fillRate = v;
    } else if (key == "latency") {
        if (!number || v < 0) return "latency must be seconds, 0 or more";
        b.latency = v;
    } else if (key == "error") {
        // The limit of 1e9 keeps the cast below within a 32-bit int. Negative codes pass; 2.5 does
        // not.
        if (!number || v != std::floor(v) || std::fabs(v) > 1e9)
            return "error must be a whole number";
        b.errorCode = static_cast<int>(v);
    } else if (key == "close") {
        if (!number) return "close must be seconds (negative: only a tap closes)";
        b.closeAfter = v;
    } else if (key == "countdown") {
        if (!number || v < 0) return "countdown must be seconds, 0 or more";
        b.countdown = v;
    } else {
        return "unknown key (fill, latency, error, close, countdown)";
    }
    // An empty text means the value was stored.
    return {};
}

}  // namespace

// Items apply in order and a later one wins: "fill=0 banner.fill=1" leaves banners filling and the
// other two kinds empty.
std::vector<std::string> applyScriptText(SandboxScript& script, std::string_view text) {
    std::vector<std::string> errors;
    std::size_t at = 0;
    auto separator = [](char c) {
        return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n';
    };
    while (at < text.size()) {
        while (at < text.size() && separator(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !separator(text[end])) ++end;
        // Reached when only separators were left, as after a trailing comma.
        if (end == at) break;
        const std::string_view item = text.substr(at, end - at);
        at = end;
        // Splits at the first "=", so "fill=1=2" has the value "1=2", which is then refused as a
        // number.
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(std::string(item) + ": an item reads key=value");
            continue;
        }
        std::string_view key = item.substr(0, eq);
        const std::string_view value = item.substr(eq + 1);
        std::vector<AdBehaviour*> targets;
        // The dot is looked for in the key alone, so the one in "latency=0.2" is not taken for a
        // kind prefix.
        if (const std::size_t dot = key.find('.'); dot != std::string_view::npos) {
            const std::string_view kind = key.substr(0, dot);
            key = key.substr(dot + 1);
            for (AdKind k : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
                if (kind == kindName(k)) targets.push_back(&script.of(k));
            }
            if (targets.empty()) {
                errors.push_back(std::string(item) +
                                 ": the kind is banner, interstitial or rewarded");
                continue;
            }
        } else {
            targets = {&script.banner, &script.interstitial, &script.rewarded};
        }
        for (AdBehaviour* b : targets) {
            if (std::string why = applyItem(*b, key, value); !why.empty()) {
                errors.push_back(std::string(item) + ": " + why);
                // The checks depend on key and value, not on the target, so a bad item already
                // fails on the first one. Stopping here gives one error instead of three.
                break;
            }
        }
    }
    return errors;
}

}  // namespace bc

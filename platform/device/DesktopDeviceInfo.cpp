/*
 * Reads hardware figures from the /proc and /sys trees under a chosen root, and the language from
 * environment variables, all in the constructor; afterwards only the screen size changes. Small
 * helpers turn each file into trimmed text and numbers, and a source that is absent or unparsable
 * leaves a default or leads to a fallback. Memory is read before graphics memory because the
 * latter may be derived from it.
 */
#include "platform/device/DesktopDeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"

namespace bc {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads to the end of the stream rather than by file size, since files under /proc report a
    // size of zero.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return "";
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// A whole non-negative number at the start of the text, or nullopt.
std::optional<long long> leadingNumber(std::string_view text) {
    // Parsing stops at the first non-digit: "16384000 kB" gives 16384000 and "3400.12" gives 3400,
    // while "-5" and "unknown" give nullopt.
    std::string t = trim(text);
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return std::nullopt;
    return std::strtoll(t.c_str(), nullptr, 10);
}

// Negative values become 0 and values above the largest 32-bit int become that maximum, so the
// cast cannot wrap.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, 2147483647));
}

// The value of "key : value" lines whose key matches.
template <class Fn>
void forEachField(const std::string& text, std::string_view key, Fn fn) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        auto colon = line.find(':');
        // Splits at the first colon, so a value may hold more of them. The key must match whole
        // once trimmed; lines without a colon are skipped.
        if (colon == std::string::npos || trim(line.substr(0, colon)) != key) continue;
        fn(trim(line.substr(colon + 1)));
    }
}

// Accepts "cpu0" and "cpu12" but not "cpu", "cpufreq" or "cpuidle", which have no number after the
// prefix.
bool isCpuFolder(const std::string& name) {
    return name.size() > 3 && name.compare(0, 3, "cpu") == 0 &&
           std::all_of(name.begin() + 3, name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

DesktopDeviceInfo::DesktopDeviceInfo() : DesktopDeviceInfo(Sources{}) {}

DesktopDeviceInfo::DesktopDeviceInfo(Sources sources) {
    const fs::path root = sources.root.empty() ? fs::path("/") : fs::path(sources.root);
    // The leading slash is dropped because joining an absolute path would replace the root: with
    // root "/tmp/t", "/proc/meminfo" becomes "/tmp/t/proc/meminfo".
    auto at = [&](const char* absolute) { return root / fs::path(absolute).relative_path(); };
    auto env = sources.env ? sources.env : [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };

    if (auto meminfo = readText(at("/proc/meminfo"))) {
        forEachField(*meminfo, "MemTotal", [&](const std::string& v) {
            // The file gives kilobytes: 16384000 / 1024 = 16000 MB.
            if (auto kb = leadingNumber(v)) systemMemoryMB_ = clampToInt(*kb / 1024);
        });
    }

    int processors = 0;
    long long cpuinfoMHz = 0;
    if (auto cpuinfo = readText(at("/proc/cpuinfo"))) {
        forEachField(*cpuinfo, "processor", [&](const std::string&) { ++processors; });
        forEachField(*cpuinfo, "cpu MHz", [&](const std::string& v) {
            if (auto mhz = leadingNumber(v)) cpuinfoMHz = std::max(cpuinfoMHz, *mhz);
        });
    }
    processors_ = std::max(processors, 1);

    long long maxKHz = 0;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened yields an empty loop instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(at("/sys/devices/system/cpu"), ec)) {
        if (!isCpuFolder(entry.path().filename().string())) continue;
        // The hardware limit is tried first; scaling_max_freq counts only when that one gives no
        // number, as the break shows.
        for (const char* name : {"cpuinfo_max_freq", "scaling_max_freq"}) {
            auto text = readText(entry.path() / "cpufreq" / name);
            if (auto khz = text ? leadingNumber(*text) : std::nullopt) {
                maxKHz = std::max(maxKHz, *khz);
                break;
            }
        }
    }
    // The /sys figures are in kilohertz, so 3400000 becomes 3400 MHz. Zero means no core gave one,
    // and the /proc/cpuinfo maximum is used.
    frequencyMHz_ = clampToInt(maxKHz > 0 ? maxKHz / 1000 : cpuinfoMHz);

    long long vramBytes = 0;
    // Entries without the file are passed over; with several cards the largest memory wins rather
    // than the sum.
    for (const auto& entry : fs::directory_iterator(at("/sys/class/drm"), ec)) {
        auto text = readText(entry.path() / "device" / "mem_info_vram_total");
        if (auto bytes = text ? leadingNumber(*text) : std::nullopt) {
            vramBytes = std::max(vramBytes, *bytes);
        }
    }
    bool vramKnown = vramBytes > 0;
    // Needs systemMemoryMB_ already set: 16000 MB of memory gives 8000 MB here, and unknown memory
    // gives 0.
    graphicsMemoryMB_ = vramKnown ? clampToInt(vramBytes / (1024 * 1024)) : systemMemoryMB_ / 2;

    if (auto product = readText(at("/sys/class/dmi/id/product_name"))) {
        std::string name = trim(*product);
        if (!name.empty()) model_ = name;
    }

    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = env(name);
        // An empty variable counts as unset. The first non-empty one decides, even if its locale
        // is not recognised and the language becomes Unknown.
        if (!value || value->empty()) continue;
        language_ = systemLanguageFromLocale(*value);
        break;
    }

    logInfo("device: " + model_ + ", " + std::to_string(processors_) + " processors at " +
            std::to_string(frequencyMHz_) + " MHz, " + std::to_string(systemMemoryMB_) +
            " MB memory, " + std::to_string(graphicsMemoryMB_) + " MB graphics memory" +
            (vramKnown ? "" : " (assumed: half the memory)") + ", language " +
            std::string(systemLanguageName(language_)));
}

void DesktopDeviceInfo::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

}  // namespace bc

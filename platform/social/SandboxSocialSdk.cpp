/*
 * Plays the part of a social SDK on the local machine: app events go to the log and, as
 * tab-separated lines, to a file. activateApp() and logAppEvent() both end in record(), which does
 * not wait for init() to have completed. init() reports back through the main-thread queue.
 */
#include "platform/social/SandboxSocialSdk.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace bc {

namespace {

// A field of the events file: tabs and line breaks would split it.
std::string field(const std::string& text) {
    // Backslashes are escaped too, so a real tab and the text "\t" stay distinct. Parameters are
    // already JSON here, so a reader must undo this escaping before parsing them.
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes pass through unchanged instead of landing in the
    // control-character branch.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
    return text;
}

}  // namespace

SandboxSocialSdk::SandboxSocialSdk(MainThreadQueue& mainThread, std::string eventsFile)
    : mainThread_(mainThread), eventsFile_(std::move(eventsFile)) {}

void SandboxSocialSdk::init(std::function<void()> onInitComplete,
                            std::function<void(bool)> /*onHide: the sandbox never hides*/) {
    logInfo("Social SDK (sandbox): starting");
    // The task captures `this`, so it must not run once this object is gone. The flag is set
    // before the callback, which may depend on it.
    mainThread_.post([this, done = std::move(onInitComplete)] {
        initialized_ = true;
        if (done) done();
    });
}

void SandboxSocialSdk::activateApp() {
    record("fb_mobile_activate_app", std::nullopt, {});
}

void SandboxSocialSdk::logAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const std::map<std::string, std::string>& parameters) {
    record(name, valueToSum, parameters);
}

void SandboxSocialSdk::record(const std::string& name, std::optional<float> valueToSum,
                              const std::map<std::string, std::string>& parameters) {
    // "-" marks an event without a value, distinct from 0. "%g" keeps six significant digits:
    // 1234567 is written as 1.23457e+06.
    char value[32] = "-";
    if (valueToSum) std::snprintf(value, sizeof value, "%g", static_cast<double>(*valueToSum));
    std::string params = "{";
    for (const auto& [key, v] : parameters) {
        if (params.size() > 1) params += ',';
        params += jsonText(key) + ":" + jsonText(v);
    }
    params += "}";
    logInfo("Social SDK (sandbox): app event " + name + " " + value + " " + params);

    std::ofstream out(eventsFile_, std::ios::app);
    out << utcNow() << '\t' << field(name) << '\t' << value << '\t' << field(params) << '\n';
    // Output is buffered, so a failed write, as on a full disk, may show only after this flush.
    out.flush();
    if (!out) logWarning("Social SDK (sandbox): cannot append the event to " + eventsFile_);
}

}  // namespace bc

/*
 * Checks a set of services against one table of required interfaces. Each row pairs a printable
 * name with a typed lookup; missingServices walks the rows and collects the names that fail, and
 * requireServices turns a non-empty result into one exception.
 */
#include "hosts/kits/RequiredServices.h"

#include <stdexcept>

#include "platform/android/AndroidBridge.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Services.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/locale/LocaleBridge.h"
#include "platform/media/Gallery.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/ShareSheet.h"
#include "platform/media/VideoRecorder.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/settings/Settings.h"
#include "platform/social/SocialSdk.h"
#include "platform/system/Clipboard.h"
#include "platform/system/RandomSource.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WallClock.h"
#include "platform/ui/EventSystem.h"
#include "platform/webview/WebView.h"

namespace bc {

namespace {

// One row of the table. The plain function pointer hides the interface type, so rows for different
// interfaces fit in one array.
struct Required {
    const char* name;
    bool (*installed)(const Services&);
};

// The name is typed by hand and not derived from I, so the two must be kept in step.
template <class I>
constexpr Required required(const char* name) {
    return {name, [](const Services& s) { return s.find<I>() != nullptr; }};
}

// Row order is the order of the names in the error. The kits install neither Input nor
// EventSystem, so a host must set both before the check.
const Required kRequired[] = {
    required<Settings>("Settings"),
    required<PreferenceStore>("PreferenceStore"),
    required<FileSystem>("FileSystem"),
    required<DeviceInfo>("DeviceInfo"),
    required<WallClock>("WallClock"),
    required<UrlOpener>("UrlOpener"),
    required<Clipboard>("Clipboard"),
    required<RandomSource>("RandomSource"),
    required<AudioMixer>("AudioMixer"),
    required<HttpClient>("HttpClient"),
    required<LocaleBridge>("LocaleBridge"),
    required<SocialSdk>("SocialSdk"),
    required<AndroidBridge>("AndroidBridge"),
    required<VideoRecorderFactory>("VideoRecorderFactory"),
    required<RecordingClockFactory>("RecordingClockFactory"),
    required<ShareSheet>("ShareSheet"),
    required<Gallery>("Gallery"),
    required<MoviePlayer>("MoviePlayer"),
    required<Screen>("Screen"),
    required<Input>("Input"),
    required<EventSystem>("EventSystem"),
    required<WebViewFactory>("WebViewFactory"),
};

}  // namespace

// Goes through the whole table instead of stopping at the first gap, so one run shows everything
// to install.
std::vector<std::string> missingServices(const Services& services) {
    std::vector<std::string> missing;
    for (const Required& r : kRequired)
        if (!r.installed(services)) missing.emplace_back(r.name);
    return missing;
}

void requireServices(const Services& services) {
    const std::vector<std::string> missing = missingServices(services);
    if (missing.empty()) return;
    std::string names;
    // The separator goes before each name but the first: "Gallery" and "Screen" give "Gallery,
    // Screen".
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    throw std::logic_error("missing platform services: " + names);
}

}  // namespace bc

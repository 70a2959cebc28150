/*
 * Fills the kit with in-memory fakes that share one set of options. The same width and height go
 * to the fake device and the blank screen, so the two agree, and the HTTP fake reads the engine's
 * simulated time through a callback. A host can replace single services afterwards, before it
 * passes the kit to the engine.
 */
#include "hosts/kits/FakesKit.h"

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MemoryAudioClipLoader.h"
#include "platform/device/FakeDeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/facefinder/FakeFaceFinder.h"
#include "platform/files/MemoryFileSystem.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/locale/FakeLocaleBridge.h"
#include "platform/media/FakeMediaServices.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/render/MemoryScreen.h"
#include "platform/settings/Settings.h"
#include "platform/social/ConsentServices.h"
#include "platform/system/FakeClipboard.h"
#include "platform/system/FakeUrlOpener.h"
#include "platform/system/FakeWallClock.h"
#include "platform/system/SeededRandomSource.h"
#include "platform/webview/FakeWebView.h"

namespace bc {

void installFakesKit(Services& kit, Engine& engine, const FakesKitOptions& o) {
    // Asks the engine at each call, so the HTTP fake follows the frames as they run instead of
    // keeping the time of installation.
    auto seconds = [&engine] { return engine.time().unscaledTimeExact(); };
    auto device = std::make_unique<FakeDeviceInfo>();
    device->width = o.screenWidth;
    device->height = o.screenHeight;

    kit.own<Settings>(std::make_unique<Settings>());
    kit.own<AudioMixer>(std::make_unique<AudioMixer>());
    kit.own<DeviceInfo>(std::move(device));
    kit.own<WallClock>(std::make_unique<FakeWallClock>(FakeWallClock::at(o.wallClockUtc)));
    kit.own<UrlOpener>(std::make_unique<FakeUrlOpener>());
    kit.own<Clipboard>(std::make_unique<FakeClipboard>());
    kit.own<RandomSource>(std::make_unique<SeededRandomSource>(o.randomSeed));
    kit.own<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
    // The data folder comes first here, the assets second: the reverse of LocalFileSystem. Both
    // are strings, so a swap would still compile.
    kit.own<FileSystem>(std::make_unique<MemoryFileSystem>("/memory/data", o.assetsFolder));
    kit.own<LocaleBridge>(std::make_unique<FakeLocaleBridge>());
    kit.own<HttpClient>(std::make_unique<FakeHttpClient>(seconds));
    kit.own<AudioClipLoader>(std::make_unique<MemoryAudioClipLoader>());
    // The recorder, recording clock, share sheet, gallery and movie player.
    FakeMediaServices::install(kit, engine);
    // A host that draws sets its own renderer as the Screen in the engine's services instead.
    kit.own<Screen>(std::make_unique<MemoryScreen>(o.screenWidth, o.screenHeight));
    kit.own<FaceFinder>(std::make_unique<FakeFaceFinder>());
    kit.own<WebViewFactory>(std::make_unique<FakeWebViewFactory>());
    // Consent: the social SDK and the Android bridge.
    installConsentFakes(kit);
}

}  // namespace bc

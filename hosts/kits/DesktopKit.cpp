/*
 * Builds the desktop's real backends and hands each to the kit. The folders come first, because
 * several services are made from them: the assets folder feeds the file system and the clip
 * loader, the data folder the preference store and the consent services, the videos folder the
 * share sheet and the gallery. Nothing reaches the engine's services here; the caller passes the
 * filled kit on.
 */
#include "hosts/kits/DesktopKit.h"

#include <filesystem>
#include <memory>

#include "hosts/kits/SdlClipboard.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/FfmpegAudioClipLoader.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/LocalFileSystem.h"
#include "platform/files/RecordedVideos.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/locale/DesktopLocaleBridge.h"
#include "platform/media/DesktopGallery.h"
#include "platform/media/DesktopShareSheet.h"
#include "platform/media/FfmpegMoviePlayer.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/media/RealtimeRecordingClock.h"
#include "platform/media/UserVideosFolder.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/social/ConsentServices.h"
#include "platform/system/DesktopUrlOpener.h"
#include "platform/system/SystemRandomSource.h"
#include "platform/system/SystemWallClock.h"
#include "platform/webview/WebKitGtkWebView.h"

namespace bc {

// The share sheet's callbacks hold a reference to `kit` itself, so the kit object must stay where
// it is for as long as they can be called.
void installDesktopKit(Services& kit, Engine& engine, const DesktopKitOptions& o) {
    const std::string assets =
        o.settings.assetsPath.empty() ? o.defaultAssetsFolder : o.settings.assetsPath;
    // Made before everything else because the data path and the recordings folder are both asked
    // of it.
    auto files = std::make_unique<LocalFileSystem>(assets, o.settings.persistentDataPath);
    // Read back from the file system, not from the settings, whose path may be empty. With "/d"
    // here, the preference database below is "/d/prefs.db".
    const std::string data = files->persistentDataPath();
    auto device = std::make_unique<DesktopDeviceInfo>();
    // Set while the concrete type is still at hand; the kit takes it as a plain DeviceInfo.
    device->setScreenSize(o.screenWidth, o.screenHeight);
    RecorderSettings recording;
    recording.outputFolder = recordedVideosFolder(*files);
    recording.pacing = RecorderPacing::RealTime;
    const std::filesystem::path videos = userVideosFolder();
    // Sharing copies a text or opens a folder through whichever services the
    // host ends up with.
    auto share = std::make_unique<DesktopShareSheet>(
        videos, [&kit](const std::string& text) { kit.get<Clipboard>().setText(text); },
        [&kit](const std::string& folder) { kit.get<UrlOpener>().open(folder); });

    kit.own<Settings>(std::make_unique<Settings>(o.settings));
    kit.own<AudioMixer>(std::make_unique<AudioMixer>());
    kit.own<DeviceInfo>(std::move(device));
    kit.own<WallClock>(std::make_unique<SystemWallClock>());
    kit.own<UrlOpener>(std::make_unique<DesktopUrlOpener>());
    kit.own<Clipboard>(std::make_unique<SdlClipboard>());
    kit.own<RandomSource>(std::make_unique<SystemRandomSource>());
    kit.own<PreferenceStore>(std::make_unique<SqlitePreferenceStore>(data + "/prefs.db"));
    // `files` is null after this move, so whatever needs the file system's paths must be worked
    // out above.
    kit.own<FileSystem>(std::move(files));
    kit.own<LocaleBridge>(std::make_unique<DesktopLocaleBridge>());
    kit.own<HttpClient>(std::make_unique<CurlHttpClient>());
    kit.own<AudioClipLoader>(std::make_unique<FfmpegAudioClipLoader>(assets));
    kit.own<VideoRecorderFactory>(
        std::make_unique<FfmpegVideoRecorderFactory>(engine.mainThread(), recording));
    kit.own<RecordingClockFactory>(std::make_unique<RealtimeRecordingClockFactory>());
    kit.own<ShareSheet>(std::move(share));
    kit.own<Gallery>(std::make_unique<DesktopGallery>(videos));
    kit.own<MoviePlayer>(std::make_unique<FfmpegMoviePlayer>());
    kit.own<WebViewFactory>(
        std::make_unique<WebKitGtkWebViewFactory>(WebKitGtkOptions{.hostWindow = o.hostWindow}));
    // Consent: the sandbox social SDK and the desktop's Android bridge.
    installConsentDesktop(kit, engine.mainThread(), o.settings, data);
}

}  // namespace bc

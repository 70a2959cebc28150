#include "hosts/cli/RenderCommand.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#include "app/AppScenes.h"
#include "app/initScript.h"
#include "common/AppArt.h"
#include "common/SceneNames.h"
#include "hosts/cli/RenderArgs.h"
#include "hosts/cli/RenderProgress.h"
#include "hosts/cli/RenderRoad.h"
#include "hosts/cli/SamplePortrait.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/facefinder/DlibFaceFinder.h"
#include "platform/facefinder/FakeFaceFinder.h"
#include "platform/files/RecordedVideos.h"
#include "platform/gallerypicker/GalleryPicker.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageLoader.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "recording/ReplayCam.h"
#include "stage/ArteEscenario.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

// A failure of the run, said in one line (and the log's last lines).
using RenderFailure = RoadFailure;

// A temporary folder for the run, removed with it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "bailacaras-render-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw RenderFailure{"cannot make a temporary folder"};
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Before anything runs: the video can be written where asked.
void checkOutput(const fs::path& out) {
    std::error_code ec;
    const std::string cannot = "cannot write " + out.string() + ": ";
    if (fs::is_directory(out, ec)) throw RenderFailure{cannot + "it is a folder"};
    const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) throw RenderFailure{cannot + "no folder " + folder.string()};
    if (::access(folder.c_str(), W_OK) != 0 ||
        (fs::exists(out, ec) && ::access(out.c_str(), W_OK) != 0))
        throw RenderFailure{cannot + "permission denied"};
}

// The photo given, readable, as a PNG file.
std::string checkedPhoto(const std::string& given, const fs::path& folder) {
    Log own;  // the loader's reason, for the message
    Log::setCurrent(&own);
    const auto texture = loadImageFile(given, 1080);
    Log::setCurrent(nullptr);
    if (!texture) {
        const std::string why = own.lines().empty() ? "" : ": " + own.lines().back().text;
        throw RenderFailure{"cannot read the photo " + given + why};
    }
    if (fileMatchesMime(given, "image/png")) return given;
    // The photo screen's gallery offers PNG files only: another kind is handed
    // over as the PNG of the picture read.
    const std::string path = (folder / "photo.png").string();
    if (!writeFile(path, encodePng(*texture)))
        throw RenderFailure{"cannot write the photo as a PNG file"};
    return path;
}

// The photo to use: the one given, checked now (a clear error rather than a
// silent photo screen), else the sample portrait, written into `folder` on a
// thread of its own (it touches no engine object).
std::future<std::string> preparePhoto(const std::string& given, const fs::path& folder) {
    if (given.empty())
        return std::async(std::launch::async, [path = (folder / "sample-portrait.png").string()] {
            if (!writeFile(path, encodePng(*drawSamplePortrait())))
                throw RenderFailure{"cannot write the sample portrait"};
            return path;
        });
    std::promise<std::string> checked;
    checked.set_value(checkedPhoto(given, folder));
    return checked.get_future();
}

// For a texture only ever drawn: the app's copy of its pixels goes, the
// renderer's upload stays.
void keepOnlyTheUpload(const std::shared_ptr<Sprite>& sprite) {
    if (sprite && sprite->texture() && sprite->texture()->isReadable())
        sprite->texture()->apply(/*updateMipmaps=*/false, /*makeNoLongerReadable=*/true);
}

bool shown(const std::weak_ptr<GameObject>& object) {
    auto o = object.lock();
    return o && o->activeSelf();
}

void render(const RenderArgs& args, RenderProgress& progress) {
    // Every thread of the run (the helpers below, the encoder's) allocates from
    // the one heap the scenes draw from, so what one frees the others reuse,
    // rather than each holding an arena of its own.
    ::mallopt(M_ARENA_MAX, 1);
    const fs::path out = args.output;
    checkOutput(out);
    TempFolder temp;
    const fs::path data = temp.path() / "data";
    fs::create_directories(data);
    // Start-up runs on one core: the sample portrait is drawn and the face
    // finder readies itself on another meanwhile.
    std::future<std::string> photo = preparePhoto(args.photo, temp.path());
    auto finder = std::make_unique<WatchedFaceFinder>(
        args.framing.autoFit ? std::unique_ptr<FaceFinder>(std::make_unique<DlibFaceFinder>())
                             : std::make_unique<FakeFaceFinder>());
    finder->warmUp();
    // The dance choice draws every stage and frame when it first loads: they
    // are drawn here beforehand, and waited for before the photo is captured
    // (the screens until then never draw them, so no two threads share them).
    // Nothing on the road reads their pixels back, only the renderer their
    // upload: the app's copy of each goes (a sixth of the run's memory).
    std::future<void> art = std::async(std::launch::async, [] {
        for (int dance = 1; dance <= 8; ++dance) keepOnlyTheUpload(fondoBaile(dance));
        for (const auto& frame : marcosBaile()) keepOnlyTheUpload(frame);
    });

    // The app reads the phone's screen (the video's size comes from it); the
    // screen is drawn at the video's size, as a phone rendering at a lower
    // resolution would, so the recorder takes each picture as it is.
    FakeDeviceInfo phone;
    phone.width = args.screenWidth;
    phone.height = args.screenHeight;
    const ReplayCam::Tamano drawn = ReplayCam::tamanoVideo(
        phone.width, phone.height, phone.width > phone.height, calidadMaximaPara(phone));

    // What the host's services point at outlives the host (declared first).
    std::optional<FfmpegVideoRecorderFactory> recorders;
    const std::string danceScene(escenas::escenaBaile(args.dance));
    HeadlessOptions options;
    options.screenWidth = drawn.ancho;
    options.screenHeight = drawn.alto;
    options.dataFolder = data.string();
    options.echoLog = args.verbose;
    // The photo screen frames a new photo on dlib's face finder, as on the
    // desktop; framed by hand, on one that finds no face, so the photo stays
    // as loaded for the hand to move.
    WatchedFaceFinder& watched = *finder;
    options.adjustKit = [&finder](Services& kit) { kit.own<FaceFinder>(std::move(finder)); };
    HeadlessHost host(options);
    Engine& e = host.engine();
    host.device().width = phone.width;
    host.device().height = phone.height;
    // The real encoder, waited for: simulated time runs as fast as the
    // machine draws and encodes, and no frame is dropped.
    RecorderSettings recording;
    recording.outputFolder = recordedVideosFolder(host.files());
    recording.pacing = RecorderPacing::Simulated;
    e.services().set<VideoRecorderFactory>(&recorders.emplace(e.mainThread(), recording));
    registerAppScenes(e);

    RenderRoad road(host, watched);
    progress.step("start-up");
    road.startUp();
    progress.step("photo " +
                  (args.photo.empty() ? std::string("(the sample portrait)") : args.photo));
    const std::string framed = road.photo(photo.get(), args.framing);
    progress.step("framing: " + framed);
    watched.release();  // the road leaves the photo screen
    progress.step("capture");
    art.get();
    road.capture(args.saveFace);
    progress.step("dance choice: frame " + std::to_string(args.frame) + ", dance " +
                  std::to_string(args.dance) + " (" + danceScene + ")");
    road.danceChoice(args.frame, args.dance);

    const ReplayCam::Tiempos times = ReplayCam::tiemposDelBaile(args.dance);
    const double began = e.time().unscaledTimeExact();
    char text[64];
    std::snprintf(text, sizeof text, "dance (%.1f s of video)", times.parar);
    progress.step(text);
    GameObject* camObject = host.find("ReplayCam");
    ReplayCam* component = camObject ? camObject->getComponent<ReplayCam>() : nullptr;
    if (!component) road.fail("the dance scene has no recorder");
    // Checked every frame: the scene could go, and its recorder with it.
    const std::weak_ptr<ReplayCam> cam = component->handle<ReplayCam>();
    const bool ended = host.runUntil(
        [&] {
            const double t = e.time().unscaledTimeExact() - began;
            std::snprintf(text, sizeof text, "%5.1f / %.1f s", std::min<double>(t, times.parar),
                          times.parar);
            progress.advance(t / times.parar, text);
            auto c = cam.lock();
            if (!c || shown(c->panel) || shown(c->vistaError)) return true;
            // Once the recording has stopped, the encoder finishes the file in
            // real time: the frames then keep pace with it, so the result's
            // check time is as far off as on a phone; the next frame runs at
            // once when the finished file's callback is posted.
            if (t > times.parar) {
                const auto frameEnd =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(33);
                while (e.mainThread().empty() && std::chrono::steady_clock::now() < frameEnd)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return false;
        },
        times.comprobar + 2);
    progress.endBar();
    auto done = cam.lock();
    if (!done) road.fail("the dance scene went before its video was finished");
    if (!ended || !shown(done->panel) || done->ruta.empty()) road.fail("the recording failed");

    progress.step("result");
    // The user's file gets what their umask gives a new file, not the app's
    // private recording's 0600. The finished recording is the run's own: moved
    // into place when the output is on the same file system, else copied
    // through a part file renamed into place, so a failed copy leaves no
    // broken video.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto perms = static_cast<fs::perms>(0666 & ~mask);
    std::error_code ec;
    fs::permissions(done->ruta, perms, ec);
    if (!ec) fs::rename(done->ruta, out, ec);
    if (ec) {
        ec.clear();
        const fs::path part = out.string() + ".part";
        fs::copy_file(done->ruta, part, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::permissions(part, perms, ec);
        if (!ec) fs::rename(part, out, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(part, ignored);
            throw RenderFailure{"cannot write " + out.string() + ": " + ec.message()};
        }
    }
    std::printf("%s\n", fs::absolute(out).lexically_normal().c_str());
    std::fprintf(stderr, "render: wrote %s (%dx%d, %.1f s of dance %d)\n", out.c_str(),
                 done->videoWidth, done->videoHeight, times.parar, args.dance);
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& words) {
    RenderArgs args;
    try {
        args = readRenderArgs(words);
    } catch (const RenderUsageError& u) {
        std::fprintf(stderr, "bailacaras render: %s\n\n%s", u.message.c_str(), kRenderUsage);
        return 2;
    }
    if (args.help) {
        std::fputs(kRenderUsage, stdout);
        return 0;
    }
    RenderProgress progress;
    try {
        render(args, progress);
        return 0;
    } catch (const RenderFailure& f) {
        progress.endBar();
        std::fprintf(stderr, "bailacaras render: %s\n", f.message.c_str());
    } catch (const std::exception& ex) {
        progress.endBar();
        std::fprintf(stderr, "bailacaras render: failed: %s\n", ex.what());
    }
    return 1;
}

}  // namespace bc

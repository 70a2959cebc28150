#include "hosts/cli/RenderCommand.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "app/AppScenes.h"
#include "common/MusicManager.h"
#include "app/initScript.h"
#include "common/SceneNames.h"
#include "common/StoredEntries.h"
#include "hosts/cli/RenderArgs.h"
#include "hosts/cli/RenderProgress.h"
#include "hosts/cli/RenderRoad.h"
#include "hosts/cli/SamplePortrait.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/files/RecordedVideos.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageLoader.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/ui/ScriptedClicks.h"
#include "recording/ReplayCam.h"

namespace bc {

namespace fs = std::filesystem;

namespace {

// A failure of the run, said in one line (and the log's last lines).
struct RenderFailure {
    std::string message;
};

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

// The app on the headless host, driven as a user would: by its buttons' names.
class Driver {
  public:
    explicit Driver(HeadlessHost& host) : host_(host) {}

    // Clicks the named button as soon as it takes a click; false after `seconds`.
    bool tap(const std::string& name, double seconds) {
        return host_.runUntil(
            [&] {
                if (!clickObject(host_.engine(), host_.scriptedInput(), name)) return false;
                host_.runFrames(3);  // the press, the release, a scene load
                return true;
            },
            seconds);
    }
    bool has(const std::string& name) const { return host_.find(name) != nullptr; }
    bool reach(std::string_view scene, double seconds) {
        return host_.runUntil([&] { return this->scene() == scene; }, seconds);
    }
    std::string scene() const { return host_.engine().activeSceneName(); }

  private:
    HeadlessHost& host_;
};

// A dance scene without its stage starts no music: start the dance's track,
// as the stage does when it wakes, so the video has the dance's sound.
void ensureDanceMusic(Engine& e, int dance) {
    MusicManager* m = MusicManager::Instance;
    if (!m) return;
    std::shared_ptr<AudioSource> track;
    if (std::weak_ptr<AudioSource>* p = m->pista(dance)) track = p->lock();
    if (!track || (m->actual.lock() == track && track->isPlaying())) return;
    e.log().info("render: the dance scene started no music; playing track " +
                 std::to_string(dance));
    // clang-format off
    switch (dance) {
        case 1: m->PlayB1(); break;
        case 2: m->PlayB2(); break;
        case 3: m->PlayB3(); break;
        case 4: m->PlayB4(); break;
        case 5: m->PlayB5(); break;
        case 6: m->PlayB6(); break;
        case 7: m->PlayB7(); break;
        default: m->PlayB8(); break;
    }
    // clang-format on
}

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

// The photo to use: the one given, checked now (a clear error rather than a
// silent photo screen), else the sample portrait written into `folder`.
std::string preparePhoto(const std::string& given, const fs::path& folder) {
    if (given.empty()) {
        const std::string path = (folder / "sample-portrait.png").string();
        const auto png = encodePng(*drawSamplePortrait());
        FILE* f = std::fopen(path.c_str(), "wb");
        const bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
        if (f && std::fclose(f) != 0) throw RenderFailure{"cannot write the sample portrait"};
        if (!written) throw RenderFailure{"cannot write the sample portrait"};
        return path;
    }
    Log own;  // the loader's reason, for the message
    Log::setCurrent(&own);
    const auto texture = loadImageFile(given, 1080);
    Log::setCurrent(nullptr);
    if (!texture) {
        const std::string why = own.lines().empty() ? "" : ": " + own.lines().back().text;
        throw RenderFailure{"cannot read the photo " + given + why};
    }
    return given;
}

std::string lastLines(Log& log, std::size_t n) {
    const auto& lines = log.lines();
    std::string out;
    for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
        out += "  " + lines[i].text + "\n";
    return out;
}

bool shown(const std::weak_ptr<GameObject>& object) {
    auto o = object.lock();
    return o && o->activeSelf();
}

void render(const RenderArgs& args, RenderProgress& progress) {
    const fs::path out = args.output;
    checkOutput(out);
    TempFolder temp;
    const fs::path data = temp.path() / "data";
    fs::create_directories(data);
    const std::string photo = preparePhoto(args.photo, temp.path());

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
    e.sceneLoaded().add([&e, &danceScene, dance = args.dance](const std::string& scene) {
        if (scene == danceScene) ensureDanceMusic(e, dance);
    });

    const RenderRoad road = renderRoad();
    Driver app(host);
    auto fail = [&](const std::string& what) {
        throw RenderFailure{what + " (in " + app.scene() + ")\n" + lastLines(host.log(), 8)};
    };
    // Taps `button`, or, on a screen that lacks it, does what it would.
    auto tapOr = [&](const std::string& button, const std::function<void()>& instead) {
        if (app.has(button)) {
            if (!app.tap(button, 5)) fail(button + " took no tap");
            return;
        }
        e.log().info("render: no " + button + " on this screen; going on without it");
        instead();
    };

    progress.step("start-up");
    host.loadScene(escenas::kInicio);
    if (!app.reach(escenas::kSplash, 5)) fail("the splash menu did not come");
    if (!app.tap("BotonEmpezar", 5)) fail("the start button took no tap");
    if (!app.reach(escenas::kPonerCaras, 5)) fail("the photo screen did not come");

    progress.step("photo " + (args.photo.empty() ? std::string("(the sample portrait)") : photo));
    bool faceMade = false;
    if (road.handPhoto) {
        if (!road.handPhoto(e, photo)) fail("the photo screen did not take the photo");
        host.runFor(0.5);
        progress.step(args.framing.autoFit ? "framing: automatic" : "framing: by hand");
        if (road.frame && !road.frame(e, args.framing)) fail("the framing failed");
        faceMade = true;
    } else {
        e.log().info("render: the photo screen has no photo route yet; skipped");
    }
    progress.step("capture");
    tapOr("BotonSiguiente", [&] { e.loadScene(escenas::kElegirEscena); });
    if (!faceMade && road.setFaceDirectly && !road.setFaceDirectly(e, photo))
        fail("the face could not be made from the photo");
    if (!app.reach(escenas::kElegirEscena, 5)) fail("the dance choice did not come");

    progress.step("dance choice: frame " + std::to_string(args.frame) + ", dance " +
                  std::to_string(args.dance) + " (" + danceScene + ")");
    PreferenceStore& prefs = host.prefs();
    tapOr("BotonMarco" + std::to_string(args.frame), [&] {
        prefs.setInt(claves::kMarco, args.frame);  // stored as the frame choice would
        prefs.flush();
    });
    tapOr("BotonBaile" + std::to_string(args.dance), [&] {
        prefs.setInt(claves::kBaile, args.dance);  // as the dance choice's navigation would
        prefs.flush();
        e.loadScene(danceScene);
    });
    if (!app.reach(danceScene, 5)) fail("the dance scene did not come");

    const ReplayCam::Tiempos times = ReplayCam::tiemposDelBaile(args.dance);
    const double began = e.time().unscaledTimeExact();
    char text[64];
    std::snprintf(text, sizeof text, "dance (%.1f s of video)", times.parar);
    progress.step(text);
    GameObject* camObject = host.find("ReplayCam");
    ReplayCam* component = camObject ? camObject->getComponent<ReplayCam>() : nullptr;
    if (!component) fail("the dance scene has no recorder");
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
            // check time is as far off as on a phone.
            if (t > times.parar) std::this_thread::sleep_for(std::chrono::milliseconds(33));
            return false;
        },
        times.comprobar + 2);
    progress.endBar();
    auto done = cam.lock();
    if (!done) fail("the dance scene went before its video was finished");
    if (!ended || !shown(done->panel) || done->ruta.empty()) fail("the recording failed");

    progress.step("result");
    std::error_code ec;
    fs::copy_file(done->ruta, out, fs::copy_options::overwrite_existing, ec);
    if (ec) throw RenderFailure{"cannot write " + out.string() + ": " + ec.message()};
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

/*
 * Drives the app's scenes on a headless host, from start-up to the chosen dance, by clicking the
 * buttons a user would. The calls go in order, startUp, photo, capture, danceChoice, since each
 * one taps buttons on the scene the one before it reached. Waits are mostly host_.runUntil with a
 * limit in seconds, and a wait that runs out ends in a RoadFailure. The face finder works on
 * another thread, so photo() watches its atomic answer count on the real clock with no frames
 * running, then lets frames run to apply the answer.
 */
#include "hosts/cli/RenderRoad.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "common/SceneNames.h"
#include "face/EncuadreAutomatico.h"
#include "face/MoverRotarEscalar.h"
#include "face/OpenGalleryPlugin.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/gallerypicker/FakeGalleryPicker.h"
#include "platform/image/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/ui/ScriptedClicks.h"
#include "stage/MaterialMaster.h"

namespace bc {

namespace {

std::string lastLines(Log& log, std::size_t n) {
    const auto& lines = log.lines();
    std::string out;
    // Comparing first keeps the unsigned subtraction from wrapping: 10 lines with n = 8 start at
    // index 2, 3 lines start at 0.
    for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
        out += "\n  " + lines[i].text;
    return out;
}

// The photo screen's time for the framing's answer to land, in frames run.
constexpr double kSecondsForTheAnswer = 1.0;

template <class C>
C* componentOn(HeadlessHost& host, std::string_view object) {
    GameObject* o = host.find(object);
    return o ? o->getComponent<C>() : nullptr;
}

}  // namespace

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty vector writes 0 of 0 bytes, so it leaves an empty file and counts as success.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed after a short write too; it also flushes, so a
    // disk that fills up only then still gives false.
    return std::fclose(f) == 0 && written;
}

WatchedFaceFinder::~WatchedFaceFinder() {
    // Destroying a thread that is still joinable ends the program, and this one uses the members
    // about to go.
    if (warming_.joinable()) warming_.join();
}

void WatchedFaceFinder::warmUp() {
    // A finished thread stays joinable until joined, so a second call does nothing.
    if (warming_.joinable()) return;
    warming_ = std::thread([this] { prepare(); });
}

void WatchedFaceFinder::prepare() {
    // Held for the whole preparation: a find() that comes meanwhile waits here rather than using a
    // half-ready finder.
    std::lock_guard lock(using_);
    if (inner_) inner_->prepare();
}

void WatchedFaceFinder::release() {
    // Join before locking: the warm-up thread takes the same mutex, so joining it with the lock
    // held could wait forever.
    if (warming_.joinable()) warming_.join();
    std::lock_guard lock(using_);
    inner_.reset();
}

std::vector<FoundFace> WatchedFaceFinder::find(const FacePicture& picture) {
    std::vector<FoundFace> faces;
    {
        std::lock_guard lock(using_);
        if (inner_) faces = inner_->find(picture);
    }
    // Counted even when no face was found or the finder is gone, so photo() stops waiting either
    // way. The caller has not received the faces yet at this point.
    ++answered_;
    return faces;
}

void RenderRoad::fail(const std::string& what) const {
    throw RoadFailure{what + " (in " + scene() + ")" + lastLines(host_.log(), 8)};
}

std::string RenderRoad::scene() const {
    return host_.engine().activeSceneName();
}

bool RenderRoad::reach(std::string_view name, double seconds) {
    return host_.runUntil([&] { return scene() == name; }, seconds);
}

// Clicks the named button as soon as it takes a click, as a user waiting for it would.
void RenderRoad::tap(const std::string& button, double seconds) {
    ClickAttempt last;
    // The condition runs frames itself once the click is taken. `last` lives outside it so that a
    // timeout can report the latest refusal.
    const bool done = host_.runUntil(
        [&] {
            last = clickObject(host_.engine(), host_.scriptedInput(), button);
            if (!last) return false;
            host_.runFrames(3);  // the press, the release, a scene load
            return true;
        },
        seconds);
    if (!done) fail(button + " took no tap: " + last.reason);
}

void RenderRoad::startUp() {
    host_.loadScene(escenas::kInicio);
    if (!reach(escenas::kSplash, 5)) fail("the splash menu did not come");
    tap("BotonEmpezar", 5);
    if (!reach(escenas::kPonerCaras, 5)) fail("the photo screen did not come");
}

std::string RenderRoad::photo(const std::string& photoPath, const PhotoFraming& framing) {
    auto* gallery = host_.engine().services().find<FakeGalleryPicker>();
    auto* plugin = componentOn<OpenGalleryPlugin>(host_, "ControlFoto");
    auto* encuadre = componentOn<EncuadreAutomatico>(host_, "ControlFoto");
    auto* mover = componentOn<MoverRotarEscalar>(host_, "ControlFoto");
    if (!gallery) fail("the host has no headless gallery picker");
    if (!plugin || !encuadre || !mover) fail("the photo screen has no photo view to frame");
    gallery->chosenPath = photoPath;
    // Read before the tap, so an answer that lands while the photo is still loading counts as new:
    // with 0 here, 1 ends the wait.
    const int asked = finder_.answered();
    bool shown = false;
    const auto listening = plugin->fotoMostrada.add([&shown](const std::string&) { shown = true; });
    tap("BotonGaleria", 5);
    const bool came = host_.runUntil([&] { return shown; }, 5);
    // The handler refers to the local `shown`, so it is removed before fail() can throw. The
    // component is looked up again because frames have run since.
    if (auto* still = componentOn<OpenGalleryPlugin>(host_, "ControlFoto")) still->fotoMostrada.remove(listening);
    if (!came) fail("the photo view did not show the photo");

    // The face finder runs on its own thread: wait for it with the frames
    // held, then give its answer the frame that applies it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Also ends at once when no search is pending.
    while (encuadre->buscando() && finder_.answered() == asked) {
        if (std::chrono::steady_clock::now() > deadline) fail("the automatic framing never answered");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Its answer is posted right after; the photo screen then stays for a
    // fixed second from the photo, so the frames do not depend on when it landed.
    const double shownAt = host_.engine().time().unscaledTimeExact();
    auto since = [&] { return host_.engine().time().unscaledTimeExact() - shownAt; };
    if (!host_.runUntil(
            [&] {
                // Headless frames may pass faster than real time; the pause gives the finder's
                // thread time to hand over its answer before the frame budget is spent.
                if (encuadre->buscando()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !encuadre->buscando();
            },
            kSecondsForTheAnswer))
        fail("the automatic framing's answer did not come");
    // Runs what is left of the second: an answer applied after 0.1 s leaves 0.9 s of frames. The
    // result is not needed, as running out of time means the same.
    host_.runUntil([&] { return since() >= kSecondsForTheAnswer; }, kSecondsForTheAnswer);
    if (framing.autoFit)
        return encuadre->automatico() ? "automatic, on the face found"
                                      : "automatic, but no face found: the photo as loaded";

    // By hand: the photo's transform set through the gestures' component, as
    // a drag, a two-finger spread and a twist would leave it.
    auto photoView = mover->Imagen.lock();
    if (!photoView) fail("the photo view is gone");
    Transform& t = photoView->transform();
    const Vector3 p = t.localPosition();
    // Relative to where the photo stands now, not absolute: x 10 with offsetX 20 gives 30, and a
    // scale of 2 with zoom 1.5 gives 3.
    t.setLocalPosition({p.x + framing.offsetX, p.y + framing.offsetY, p.z});
    t.setLocalScale(t.localScale() * framing.zoom);
    t.rotate(Vector3(0, 0, 1), framing.rotationDegrees, Space::Self);
    host_.runFrames(2);
    char text[120];
    std::snprintf(text, sizeof text, "by hand: zoom %g, offset %g,%g, turned %g degrees",
                  framing.zoom, framing.offsetX, framing.offsetY, framing.rotationDegrees);
    return text;
}

void RenderRoad::capture(const std::string& saveFace) {
    tap("BotonCapturar", 5);
    // Next shows once the snapshot is the face material.
    if (!host_.runUntil([&] { return host_.find("BotonSiguiente") != nullptr; }, 5))
        fail("the capture made no face");
    if (!saveFace.empty()) {
        std::shared_ptr<Texture> face;
        if (MaterialMaster::instance)
            if (auto m = MaterialMaster::instance->getMaterial()) face = m->mainTexture();
        // One check covers a missing master, a missing material and a material without a texture.
        if (!face) fail("the face material has no face to save");
        // Thrown directly, not through fail(): the scene and the log say nothing about a disk
        // error.
        if (!writeFile(saveFace, encodePng(*face)))
            throw RoadFailure{"cannot write the face to " + saveFace};
    }
    tap("BotonSiguiente", 5);
    if (!reach(escenas::kElegirEscena, 5)) fail("the dance choice did not come");
}

void RenderRoad::danceChoice(int frame, int dance) {
    // The frame goes first, because the dance's button leaves this scene. Frame 2 and dance 3 tap
    // BotonMarco2, then BotonBaile3; a number without a button fails when its 5 seconds run out.
    tap("BotonMarco" + std::to_string(frame), 5);
    tap("BotonBaile" + std::to_string(dance), 5);
    if (!reach(escenas::escenaBaile(dance), 5)) fail("the dance scene did not come");
}

}  // namespace bc

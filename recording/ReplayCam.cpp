/*
 * Carries one dance's recording from the start of the scene to the player's choice about the file.
 * start() opens the recorder and its inputs and launches two timed routines: one stops the
 * recording, the other raises the error view if the panel is not showing. The recorder reports its
 * file to OnReplay, which fills `ruta`; share, save and preview do nothing until then. Back works
 * from the deletion mark and path in the preferences instead, which OnReplay sets and start()
 * resets.
 */
#include "recording/ReplayCam.h"

#include <vector>

#include "common/AppLook.h"
#include "common/StoredEntries.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioListener.h"
#include "platform/capture/AudioInput.h"
#include "platform/capture/CameraInput.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/files/RecordedVideos.h"
#include "platform/media/Gallery.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/ShareSheet.h"
#include "platform/media/VideoRecorder.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraPictureSource.h"

namespace bc {

namespace {

// An unset or expired handle is skipped, so a scene without one of the views still runs.
void mostrar(const std::weak_ptr<GameObject>& objeto, bool si) {
    if (auto o = objeto.lock()) o->setActive(si);
}

// A panel that is gone counts as hidden, which makes the failure check show the error view.
bool mostrado(const std::weak_ptr<GameObject>& objeto) {
    auto o = objeto.lock();
    return o && o->activeSelf();
}

}  // namespace

// The check must come after the stop, since the gap is the time the recorder has to deliver its
// file: 6 seconds for dance 1, but only 2.5 for dance 7 and 2 for an unlisted number.
ReplayCam::Tiempos ReplayCam::tiemposDelBaile(int baile) {
    switch (baile) {
        case 1:
        case 5:
            return {33.0f, 39.0f};
        case 2:
        case 6:
            return {22.0f, 27.0f};
        case 3:
            return {21.5f, 27.0f};
        case 4:
            return {50.0f, 55.0f};
        case 7:
            return {25.5f, 28.0f};
        case 8:
            return {46.0f, 53.0f};
        default:
            return {10.0f, 12.0f};
    }
}

// The flag, not the screen's shape, picks the side that is capped. Portrait 828x1792 with a cap of
// 360: the half is 414x896, the height becomes 896 * 360 / 414 = 779, the width 360, and the even
// step gives 360x778.
ReplayCam::Tamano ReplayCam::tamanoVideo(int anchoPantalla, int altoPantalla, bool landscape,
                                         int calidadMaxima) {
    int ancho = anchoPantalla / 2, alto = altoPantalla / 2;
    const int c = calidadMaxima;
    if (landscape) {
        if (alto > c) {
            // The width goes first because it needs the uncapped height. Multiplying before
            // dividing matters too: c / alto alone would truncate to 0.
            ancho = ancho * c / alto;
            alto = c;
        }
    } else if (ancho > c) {
        alto = alto * c / ancho;
        ancho = c;
    }
    // The encoder's 4:2:0 pictures need even sides.
    if (ancho % 2 != 0) --ancho;
    if (alto % 2 != 0) --alto;
    return {ancho, alto};
}

// Defined here, where the recorder, clock and input types are complete; the header only declares
// them, and unique_ptr needs the full type to delete.
ReplayCam::ReplayCam() = default;
ReplayCam::~ReplayCam() = default;

void ReplayCam::start() {
    Services& s = engine().services();
    PreferenceStore& prefs = s.get<PreferenceStore>();
    const DeviceInfo& device = s.get<DeviceInfo>();

    const Tamano t = tamanoVideo(device.screenWidth(), device.screenHeight(),
                                 prefs.getInt(claves::kLandscape, 0) == 1,
                                 prefs.getInt(claves::kCalidadMaxima, 360));
    videoWidth = t.ancho;
    videoHeight = t.alto;
    const int baile = prefs.getInt(claves::kBaile, 1);

    // Needs the size fields set above. If it gives up early, both routines still run: the stop
    // skips whatever is null and the check brings up the error view.
    StartRecording();
    const Tiempos tiempos = tiemposDelBaile(baile);
    startRoutine(StopIn(tiempos.parar));
    startRoutine(ComprobarFallo(tiempos.comprobar));

    // A video of an earlier dance still marked for deletion stays on the device.
    prefs.setInt(claves::kBorrar, 0);
    // "0" is also the fallback AtrasPulsado reads when no path is stored.
    prefs.setString(claves::kBorrarRuta, "0");
    prefs.flush();
}

void ReplayCam::StartRecording() {
    Services& s = engine().services();
    auto* relojes = s.find<RecordingClockFactory>();
    auto* grabadoras = s.find<VideoRecorderFactory>();
    if (!relojes || !grabadoras) {
        logError("aaa ReplayCam-92: No hay grabadora de vídeo: no se graba el baile");
        return;
    }
    recordingClock = relojes->create();
    // The callback may come after the component is gone: it checks first.
    std::weak_ptr<ReplayCam> yo = handle<ReplayCam>();
    // The size, rate and channel settings are fixed here, so later changes to `videoWidth` or
    // `videoHeight` do not reach this recorder.
    videoRecorder = grabadoras->create(
        videoWidth, videoHeight, kFrameRate, kAudioSampleRate, kCanales,
        [yo](const std::string& path) {
            if (auto c = yo.lock(); c && !c->destroying()) c->OnReplay(path);
        },
        kBitrate, kIntervaloClave);
    if (!videoRecorder) {
        logError("aaa ReplayCam-104: La grabadora no se pudo crear");
        recordingClock.reset();
        return;
    }

    Camera& camara = camaraGrabada();
    // A host that draws nothing (tests that never look) records the sound alone.
    if (s.find<CameraPictureSource>()) {
        cameraInput = std::make_unique<CameraInput>(*videoRecorder, *recordingClock, engine(),
                                                    std::vector<Camera*>{&camara});
    } else {
        logInfo("aaa ReplayCam-116: Nada dibuja la pantalla: se graba solo el sonido");
    }
    // True for a field that was never set as well as for a listener that has gone. The recorded
    // camera's own listener is used then, or one is added to its object.
    if (sceneAudioListener.expired()) {
        AudioListener* oido = camara.getComponent<AudioListener>();
        if (!oido) oido = &camara.gameObject().addComponent<AudioListener>();
        sceneAudioListener = oido->handle<AudioListener>();
    }
    audioInput =
        std::make_unique<AudioInput>(*videoRecorder, *recordingClock, *sceneAudioListener.lock());
    logInfo("aaa ReplayCam-121: Grabando " + std::to_string(videoWidth) + "x" +
            std::to_string(videoHeight));
}

// The camera field, else the scene's main camera; a scene without one (no stage
// built) gets a plain one, so the video still has its picture.
Camera& ReplayCam::camaraGrabada() {
    // Whichever camera is chosen is stored back in `mainCamera`, so a later call returns the same
    // one while it lives.
    if (auto c = mainCamera.lock()) return *c;
    Camera* camara = Camera::main();
    if (!camara) {
        GameObject& objeto = engine().createObject("Main Camera");
        objeto.setTag("MainCamera");
        objeto.transform().setPosition(Vector3(0, 0, -10));
        camara = &objeto.addComponent<Camera>();
        camara->orthographic = true;
        camara->backgroundColor = look::kMorado;
        logInfo("aaa ReplayCam-128: La escena no tiene cámara principal: se graba una propia");
    }
    mainCamera = camara->handle<Camera>();
    return *camara;
}

Routine ReplayCam::StopIn(float waitTime) {
    co_await waitSeconds(waitTime);
    StopRecording();
}

// Inputs stop before the recorder, so nothing feeds it once it is closing. The members stay set,
// and descartarGrabacion disposes the inputs again later, so their dispose() must bear a second
// call.
void ReplayCam::StopRecording() {
    if (audioInput) {
        audioInput->dispose();
        logInfo("aaa ReplayCam-133: audioInput parado");
    }
    if (cameraInput) {
        cameraInput->dispose();
        logInfo("aaa ReplayCam-137: cameraInput parado");
    }
    // Disposed but not reset: the file is reported through the recorder's callback, and dropping
    // the recorder before that would discard the video.
    if (videoRecorder) {
        videoRecorder->dispose();
        logInfo("aaa ReplayCam-141: videoRecorder parado");
    }
}

void ReplayCam::OnReplay(const std::string& path) {
    logInfo("Saved recording to: " + path);
    PreferenceStore& prefs = engine().services().get<PreferenceStore>();
    // The mark and path are flushed before the panel appears, so they are already stored if the
    // app ends without Back being pressed.
    prefs.setInt(claves::kBorrar, 1);
    prefs.setString(claves::kBorrarRuta, path);
    prefs.flush();
    ruta = path;
    mostrar(panel, true);
}

Routine ReplayCam::ComprobarFallo(float waitTime) {
    co_await waitSeconds(waitTime);
    // Nothing hides the error view again, even if the video comes later.
    if (!mostrado(panel)) mostrar(vistaError, true);
}

void ReplayCam::Compartir() {
    if (ruta.empty()) return;  // no finished video yet
    Services& s = engine().services();
    PreferenceStore& prefs = s.get<PreferenceStore>();
    const int n = prefs.getInt(claves::kNumToAsk, 2);
    // Counts presses, this one included, whether or not a share sheet exists.
    const int veces = prefs.getInt(claves::kNumTimesShared, 0) + 1;
    // With the defaults, the first share stores 1 and the second reaches 2 and prompts. Once the
    // app is rated the count goes on without prompting.
    if (veces < n || prefs.getInt(claves::kIsRated, 0) == 1) {
        prefs.setInt(claves::kNumTimesShared, veces);
        prefs.flush();
    } else {
        // The gap between two prompts alternates: 4 shares, then 2.
        prefs.setInt(claves::kNumTimesShared, 0);
        // 2 becomes 4, and 4 goes back to 2.
        prefs.setInt(claves::kNumToAsk, n < 3 ? n + 2 : 2);
        prefs.flush();
        mostrar(rateUsPanel, true);
    }
    logInfo("aaa ReplayCam-176: Compartiendo " + ruta);
    if (auto* hoja = s.find<ShareSheet>())
        hoja->createPayload().addFile(ruta).commit();
    else
        logError("aaa ReplayCam-178: No hay hoja de compartir");
}

// The deletion mark is left set, so Back still deletes the recording after a save.
void ReplayCam::Guardar() {
    if (ruta.empty()) return;
    logInfo("aaa ReplayCam-183: Guardando en la galería " + ruta);
    if (auto* galeria = engine().services().find<Gallery>())
        galeria->createSavePayload().addFile(ruta).commit();
    else
        logError("aaa ReplayCam-185: No hay galería");
}

void ReplayCam::Preview() {
    if (ruta.empty()) return;
    logInfo("aaa ReplayCam-190: Reproduciendo " + ruta);
    if (auto* reproductor = engine().services().find<MoviePlayer>())
        reproductor->play(ruta);
    else
        logError("aaa ReplayCam-191: No hay reproductor de vídeo");
}

void ReplayCam::AtrasPulsado() {
    Services& s = engine().services();
    PreferenceStore& prefs = s.get<PreferenceStore>();
    // While the recording runs nothing is marked, so nothing is deleted.
    if (prefs.getInt(claves::kBorrar, 0) != 1) return;
    // Cleared before the deletion, so a second press returns above and a failed deletion is not
    // tried again from here.
    prefs.setInt(claves::kBorrar, 0);
    prefs.flush();
    // The one deletion start-up uses too: only a recording in the app's own
    // folder is ever deleted, whatever the stored path says; it logs its failures.
    deleteRecordedVideo(s.get<FileSystem>(), prefs.getString(claves::kBorrarRuta, "0"));
}

void ReplayCam::onDestroy() {
    descartarGrabacion();
}

// Without a recorder there is nothing to undo: StartRecording makes the inputs only after it, and
// drops the clock itself when the recorder cannot be created.
void ReplayCam::descartarGrabacion() {
    if (!videoRecorder) return;
    if (audioInput) audioInput->dispose();
    if (cameraInput) cameraInput->dispose();
    // The inputs were built on references to the recorder and the clock, so they go first.
    audioInput.reset();
    cameraInput.reset();
    // Dropped before its callback, the recorder discards its file and never calls back.
    if (ruta.empty()) logInfo("aaa ReplayCam-216: Grabación sin terminar descartada");
    videoRecorder.reset();
    recordingClock.reset();
}

}  // namespace bc

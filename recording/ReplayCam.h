#pragma once
// Every dance scene records itself. When it starts, ReplayCam sizes the video
// from the screen and the stored quality cap, starts an MP4 recording of the
// main camera's picture and the listener's sound, stops it at the dance's stop
// time and, once the recorder hands back the file, marks it for deletion and
// shows the result panel: share (which counts shares and brings the rate-us
// dialog every few), save to the gallery, watch full screen, or back (which
// deletes the file). If the panel is still hidden at the dance's check time,
// the error view shows.
//
// Leaving the scene while the recording runs or finishes stops the inputs and
// drops the recorder: the recorder discards its file and never calls back.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class AudioInput;
class AudioListener;
class Camera;
class CameraInput;
class RecordingClock;
class VideoRecorder;

class ReplayCam : public Component {
  public:
    // Scene fields.
    std::weak_ptr<GameObject> panel;        // the result panel, shown when the video is finished
    std::weak_ptr<GameObject> vistaError;   // shown when the panel is still hidden at the check
    std::weak_ptr<GameObject> rateUsPanel;  // the rate-us dialog
    std::weak_ptr<AudioListener> sceneAudioListener;
    // The camera whose picture is recorded; empty: the scene's main camera when
    // the recording starts. Empty listener: the one on that camera's object.
    std::weak_ptr<Camera> mainCamera;

    int videoWidth = 1280, videoHeight = 720;  // replaced when the component starts
    std::string ruta;                          // the finished video; empty until reported

    // Recorder settings.
    static constexpr float kFrameRate = 30.0f;
    static constexpr int kCanales = 2;
    static constexpr int kBitrate = 5909760;
    static constexpr float kIntervaloClave = 3.0f;  // seconds between keyframes

    // Stop and check times, seconds from the start of the scene, by dance number.
    struct Tiempos {
        float parar;
        float comprobar;
    };
    static Tiempos tiemposDelBaile(int baile);
    // The video size for a screen: half the screen, the shorter side capped at
    // `calidadMaxima`, both sides even.
    struct Tamano {
        int ancho, alto;
    };
    static Tamano tamanoVideo(int anchoPantalla, int altoPantalla, bool landscape,
                              int calidadMaxima);

    ReplayCam();
    ~ReplayCam() override;

    void start() override;
    void onDestroy() override;

    // Result panel buttons; share, save and preview need a finished video.
    void Compartir();
    void Guardar();
    void Preview();
    void AtrasPulsado();

  private:
    void StartRecording();
    void StopRecording();
    void OnReplay(const std::string& path);
    Routine StopIn(float waitTime);
    Routine ComprobarFallo(float waitTime);
    Camera& camaraGrabada();
    // Stops the inputs and drops the recorder; its file and callback go with it.
    void descartarGrabacion();

    std::unique_ptr<RecordingClock> recordingClock;
    std::unique_ptr<VideoRecorder> videoRecorder;
    std::unique_ptr<CameraInput> cameraInput;
    std::unique_ptr<AudioInput> audioInput;
};

}  // namespace bc

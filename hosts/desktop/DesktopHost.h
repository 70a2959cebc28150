#pragma once
// The app in a window, in real time: the engine on the real clock with every
// platform service on its real backend, an SDL window that shows the software
// renderer's picture each frame, the mixer's sound on the sound card, and the
// window's mouse, touch and keys as the engine's input.
//
//   DesktopHost host(options);
//   if (!host.ok()) fail(host.error());
//   return host.run();   // until the window closes

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Services.h"
#include "platform/settings/Settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace bc {

struct AdSdks;

class Engine;
class AudioMixer;
class DesktopDeviceInfo;
class AdServer;
class FfmpegMoviePlayer;
class CairoRenderer;
class Input;
class EventSystem;
struct FaceServices;
class SdlInputSource;
class SdlAudioOutput;

struct DesktopHostOptions {
    Settings settings;
    int width = 540;  // the window's starting size
    int height = 960;
    std::string title = "bailacaras";
    // The window's icon: a picture of the assets folder ("ui/icono_app"); empty: none.
    std::string icon;
    // Registers the scenes and names the first one.
    std::function<void(Engine&)> registerScenes;
    std::string startScene;
    // Ends run() after this many frames; 0 runs until the window closes.
    long maxFrames = 0;
    bool sound = true;
};

class DesktopHost {
  public:
    explicit DesktopHost(DesktopHostOptions options);
    // Scene objects first, then the services, then the window.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // False when the window or the start scene could not be made; error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Frames until the window closes (or maxFrames); the process's exit status.
    int run();
    // One frame: events, the engine's frame, the picture on the window. False
    // once the user asked to quit.
    bool frame();

    Engine& engine() { return *engine_; }
    // The app's window (its pixels, for a test that reads them back).
    SDL_Window* window() const { return window_; }
    // Pictures shown on the window so far: a frame that changed nothing shows none.
    long presents() const { return presents_; }
    // The persistent-data folder in use.
    const std::string& dataFolder() const { return dataFolder_; }
    // The ad server address the app uses (the sandbox's when one was started).
    const std::string& adServerBaseUrl() const { return settings_.adServerBaseUrl; }

  private:
    bool openWindow();
    void buildServices();
    void pumpEvents();
    void windowResized();
    void present();
    bool drawMovie();
    void pace();

    DesktopHostOptions options_;
    std::string error_;
    bool quit_ = false;
    bool sdlStarted_ = false;
    long frames_ = 0;
    double frameSeconds_ = 1.0 / 60.0;
    std::uint64_t lastFrameTicks_ = 0;
    std::uint64_t shownPicture_ = ~std::uint64_t{0};  // the renderer's picture version on show
    bool windowStale_ = true;  // exposed or resized: the window needs the picture again
    bool showedMovie_ = false;
    std::string rendererNote_;  // why the window draws as it does, for the log
    long presents_ = 0;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Texture* movieTexture_ = nullptr;
    int movieWidth_ = 0, movieHeight_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;

    Settings settings_;
    std::string dataFolder_;
    std::unique_ptr<AdServer> adServer_;
    // The desktop kit: every real backend, owned here; the engine's services
    // point into it. Emptied before the engine goes.
    Services kit_;
    AudioMixer* mixer_ = nullptr;
    DesktopDeviceInfo* device_ = nullptr;
    FfmpegMoviePlayer* moviePlayer_ = nullptr;
    std::unique_ptr<SdlInputSource> inputSource_;
    std::unique_ptr<Engine> engine_;  // its objects use everything above
    // Services that hook into the engine go before it.
    std::unique_ptr<CairoRenderer> renderer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> eventSystem_;
    // [face services] camera, gallery picker, gestures, 2D physics: one kit call.
    std::unique_ptr<FaceServices> faceServices_;
    std::unique_ptr<SdlAudioOutput> audio_;
    std::unique_ptr<AdSdks> adSdks_;
};

}  // namespace bc

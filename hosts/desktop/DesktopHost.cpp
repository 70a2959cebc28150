#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "hosts/desktop/DisplayCheck.h"
#include "hosts/desktop/SdlAudioOutput.h"
#include "hosts/desktop/SdlInputSource.h"
#include "hosts/faceservices/FaceServices.h"
#include "hosts/kits/DesktopKit.h"
#include "hosts/kits/RequiredServices.h"
#include "platform/adsdks/AdSdks.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProgramData.h"
#include "platform/http/HttpClient.h"
#include "platform/image/ImageLoader.h"
#include "platform/input/Input.h"
#include "platform/media/FfmpegMoviePlayer.h"
#include "platform/render/CairoRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/webview/InstallWebViews.h"
#include "servers/adserver/AdServer.h"

namespace bc {

namespace {

// A frame longer than this left a backlog of sound worth dropping.
constexpr double kHitchSeconds = 0.1;

// Has to be called straight after the SDL call that failed, because SDL_GetError reports the
// latest error and a later call may replace it.
std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The name of the OpenGL renderer behind `renderer` when it is one of Mesa's
// software rasterizers; empty for anything else.
std::string softwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return {};
    }
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* raw = getString ? getString(kGlRenderer) : nullptr;
    if (!raw) return {};
    const std::string name(reinterpret_cast<const char*>(raw));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (name.find(software) != std::string::npos) return name;
    }
    return {};
}

// The same two keys that SdlInputSource::keyFromSdl turns into Key::Escape, so closing a movie and
// going back in the app answer to the same press.
bool isBackKey(const SDL_Event& e) {
    return e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
}

// A missing icon is logged by the loader and leaves the system's default.
void setWindowIcon(SDL_Window* window, const std::string& assets, const std::string& icon) {
    auto picture = icon.empty() ? nullptr : loadTextureResource(assets, icon);
    if (!picture) return;
    const int w = picture->width(), h = picture->height();
    std::vector<Color32> pixels = picture->getPixels();  // bottom row first
    std::vector<Color32> rows(pixels.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rows.data(), w, h, 32, w * static_cast<int>(sizeof(Color32)), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), settings_(options_.settings) {
    if (!openWindow()) return;
    buildServices();
    if (!ok()) return;
    if (!rendererNote_.empty()) engine_->log().info(rendererNote_);
    if (options_.registerScenes) options_.registerScenes(*engine_);
    if (!options_.startScene.empty() && !engine_->loadSceneNow(options_.startScene)) {
        error_ = "the start scene \"" + options_.startScene + "\" could not be loaded";
    }
}

DesktopHost::~DesktopHost() {
    if (engine_) {
        // Scene objects first (their onDestroy may use the services), then the
        // services that hooked into the engine, then the engine itself.
        engine_->destroyAllObjects();
        adSdks_.reset();
        faceServices_.reset();  // [face services]
        audio_.reset();
        eventSystem_.reset();
        input_.reset();
        renderer_.reset();
        kit_ = Services();  // a recording still running is discarded here
        engine_.reset();
    }
    if (movieTexture_) SDL_DestroyTexture(movieTexture_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool DesktopHost::openWindow() {
    // Touches arrive as touches; SDL need not make mouse clicks of them for us
    // (it still does, marked, and the input source drops those).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Refused before SDL looks for a display (and prints its own complaints),
    // and again if the driver it settled on shows nothing.
    const DisplayEnvironment env = processDisplayEnvironment();
    error_ = unseenWindowError(env);
    if (!error_.empty()) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = sdlError("cannot start the window system");
        return false;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    error_ = unseenWindowError(env, driver ? driver : "");
    if (!error_.empty()) return false;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = sdlError("cannot open a window");
        return false;
    }
    setWindowIcon(window_,
                  settings_.assetsPath.empty() ? programAssetsFolder() : settings_.assetsPath,
                  options_.icon);
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Mesa's software OpenGL (a virtual display, a machine without a GPU driver)
    // costs several times what SDL's own software renderer on the window's
    // plain framebuffer does, for the same picture. A driver named in
    // SDL_RENDER_DRIVER is left as asked.
    if (sdlRenderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        if (const std::string gl = softwareOpenGl(sdlRenderer_); !gl.empty()) {
            SDL_DestroyRenderer(sdlRenderer_);
            sdlRenderer_ = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            rendererNote_ = "Desktop: OpenGL here is software (" + gl +
                            "); drawing with SDL's software renderer";
        }
    }
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        error_ = sdlError("cannot draw in the window");
        return false;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        frameSeconds_ = 1.0 / mode.refresh_rate;
    }
    SDL_GetRendererOutputSize(sdlRenderer_, &pixelWidth_, &pixelHeight_);
    pixelWidth_ = std::max(1, pixelWidth_);
    pixelHeight_ = std::max(1, pixelHeight_);
    return true;
}

void DesktopHost::buildServices() {
    engine_ = std::make_unique<Engine>(std::make_unique<RealClock>());
    engine_->log().setSink(Log::printToStderr);
    Log& log = engine_->log();

    if (settings_.adServerBaseUrl.empty()) {
        adServer_ = std::make_unique<AdServer>();
        if (adServer_->start()) {
            const std::string base = adServer_->baseUrl();
            settings_.adServerBaseUrl = base;
            settings_.analyticsServerBaseUrl = base;
            settings_.houseAdPagesBaseUrl = base;
            settings_.houseAdsPolicyBaseUrl = base;
            log.info("Sandbox ad server at " + base);
        } else {
            log.error("Sandbox ad server did not start: " + adServer_->error());
        }
    }

    installDesktopKit(kit_, *engine_,
                      {.settings = settings_,
                       .screenWidth = pixelWidth_,
                       .screenHeight = pixelHeight_,
                       .defaultAssetsFolder = programAssetsFolder(),
                       .hostWindow = [this] {
                           HostWindowPlace place;
                           SDL_GetWindowPosition(window_, &place.x, &place.y);
                           SDL_GetWindowSize(window_, &place.width, &place.height);
                           place.pixelWidth = pixelWidth_;
                           place.pixelHeight = pixelHeight_;
                           return place;
                       }});
    Services& s = engine_->services();
    s.useAll(kit_);
    dataFolder_ = kit_.get<FileSystem>().persistentDataPath();
    mixer_ = &kit_.get<AudioMixer>();
    device_ = dynamic_cast<DesktopDeviceInfo*>(&kit_.get<DeviceInfo>());
    moviePlayer_ = dynamic_cast<FfmpegMoviePlayer*>(&kit_.get<MoviePlayer>());
    HttpClient& http = kit_.get<HttpClient>();

    // Finished transfers complete before the routines that wait on them run.
    engine_->addHook(FramePhase::Input, [&http] { http.poll(); });
    pollWebViews(*engine_);  // ---- web views: their callbacks, on the main thread
    // Input first: the event system's hook reads the state the input's hook builds.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    inputSource_ = std::make_unique<SdlInputSource>(pixelWidth_, pixelHeight_);
    inputSource_->setWindowSize(windowWidth, windowHeight, pixelWidth_, pixelHeight_);
    input_ = std::make_unique<Input>(*engine_, inputSource_.get());
    s.set<Input>(input_.get());
    eventSystem_ = std::make_unique<EventSystem>(*engine_, *input_);
    s.set<EventSystem>(eventSystem_.get());
    // [face services]: Ctrl (or Alt) and a drag turn and scale as two fingers would.
    faceServices_ = installFaceDesktop(*engine_, *input_, *inputSource_, settings_, dataFolder_,
                                       [] { return (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0; });
    renderer_ = std::make_unique<CairoRenderer>(*engine_, pixelWidth_, pixelHeight_);
    s.set<Screen>(renderer_.get());
    s.set<CameraPictureSource>(renderer_.get());
    try {
        requireServices(s);
    } catch (const std::logic_error& e) {
        error_ = e.what();
        return;
    }

    // Ad network SDKs: the sandboxes on the steady clock (to move into the service kits).
    // In the window a full-screen test ad takes the clicks on it, as on a phone.
    adSdks_ = installSandboxAdSdks(*engine_, settings_, SandboxTiming::Realtime, true);

    driveMixerFromEngine(*engine_, *mixer_);
    if (options_.sound) audio_ = std::make_unique<SdlAudioOutput>(*mixer_);
    log.info("Desktop: " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) +
             " window, data folder " + dataFolder_);
}

// The frame limit is tested after each frame, so maxFrames = 3 runs three frames. Closing the
// window and reaching the limit both give status 0; only a failed construction gives 1.
int DesktopHost::run() {
    if (!ok()) return 1;
    while (frame()) {
        if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) break;
    }
    return 0;
}

// Events are pumped first so this frame's input hook finds them queued. A quit seen there ends the
// call before the engine runs, and that call is not counted in frames_.
bool DesktopHost::frame() {
    if (!ok()) return false;
    pumpEvents();
    if (quit_) return false;
    engine_->runFrame();
    // Read after runFrame, so it is the step of the frame just run. It is unscaled, which keeps a
    // movie at normal speed when game time is slowed or stopped.
    const double step = engine_->time().unscaledDeltaTimeExact();
    if (audio_ && step > kHitchSeconds) audio_->catchUp();
    if (moviePlayer_->isOpen()) moviePlayer_->advance(step);
    present();
    pace();
    ++frames_;
    return !quit_;
}

void DesktopHost::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized();
                // What the window showed may be gone: show it again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    windowStale_ = true;
                }
                break;
            case SDL_DROPFILE:  // [face services] a photo for the gallery
                if (e.drop.file) faceServices_->dropFile(e.drop.file);
                SDL_free(e.drop.file);
                continue;
            default:
                break;
        }
        // A movie up front: a tap, a click or the back key closes it, and the
        // app underneath never sees that press.
        if (moviePlayer_->isOpen()) {
            const bool press =
                (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) ||
                e.type == SDL_FINGERDOWN || (e.type == SDL_KEYDOWN && isBackKey(e));
            if (press) {
                moviePlayer_->close();
                continue;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) continue;
        }
        inputSource_->handle(e);
    }
}

// Called from pumpEvents, before the engine's frame, so the renderer, the device info and the
// input source agree on the new size by the time scenes run.
void DesktopHost::windowResized() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(sdlRenderer_, &pixelWidth_, &pixelHeight_);
    pixelWidth_ = std::max(1, pixelWidth_);
    pixelHeight_ = std::max(1, pixelHeight_);
    if (renderer_->width() == pixelWidth_ && renderer_->height() == pixelHeight_) return;
    renderer_->setSize(pixelWidth_, pixelHeight_);
    device_->setScreenSize(pixelWidth_, pixelHeight_);
    inputSource_->setWindowSize(w, h, pixelWidth_, pixelHeight_);
    engine_->log().info("Desktop: window now " + std::to_string(pixelWidth_) + "x" +
                        std::to_string(pixelHeight_));
}

void DesktopHost::present() {
    // An unchanged picture is not uploaded and shown again: the window still
    // shows it. A movie moves on by itself, so it is shown every frame.
    const bool movie = moviePlayer_->isOpen();
    if (!movie && !showedMovie_ && !windowStale_ && renderer_->pictureVersion() == shownPicture_) {
        return;
    }
    windowStale_ = false;
    showedMovie_ = movie;
    shownPicture_ = renderer_->pictureVersion();
    ++presents_;
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    if (!(movie && drawMovie())) {
        const FrameView f = renderer_->frame();
        if (f.argb && f.width > 0 && f.height > 0) {
            if (!texture_ || textureWidth_ != f.width || textureHeight_ != f.height) {
                if (texture_) SDL_DestroyTexture(texture_);
                // Premultiplied 0xAARRGGBB words, rows from the top: what the
                // renderer draws, uploaded as it is. The picture is opaque.
                texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
                textureWidth_ = f.width, textureHeight_ = f.height;
                if (!texture_) engine_->log().error(sdlError("Desktop: no window texture"));
            }
            if (texture_) {
                SDL_UpdateTexture(texture_, nullptr, f.argb, f.strideWords * 4);
                SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
            }
        }
    }
    SDL_RenderPresent(sdlRenderer_);
}

// Returns true only when the movie was drawn; on false, present() falls back to the app's frame.
// The movie has its own texture, since its size and its byte order (R, G, B, A in memory) differ
// from the app's picture.
bool DesktopHost::drawMovie() {
    auto picture = moviePlayer_->picture();
    if (!picture || !picture->rgba || picture->width <= 0 || picture->height <= 0) return false;
    if (!movieTexture_ || movieWidth_ != picture->width || movieHeight_ != picture->height) {
        if (movieTexture_) SDL_DestroyTexture(movieTexture_);
        movieTexture_ =
            SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              picture->width, picture->height);
        movieWidth_ = picture->width, movieHeight_ = picture->height;
        if (!movieTexture_) return false;
    }
    SDL_UpdateTexture(movieTexture_, nullptr, picture->rgba, picture->stride);
    // As large as fits, centred, black around it.
    const double scale = std::min(static_cast<double>(pixelWidth_) / picture->width,
                                  static_cast<double>(pixelHeight_) / picture->height);
    SDL_Rect to;
    to.w = static_cast<int>(picture->width * scale);
    to.h = static_cast<int>(picture->height * scale);
    to.x = (pixelWidth_ - to.w) / 2;
    to.y = (pixelHeight_ - to.h) / 2;
    SDL_RenderCopy(sdlRenderer_, movieTexture_, nullptr, &to);
    return true;
}

// The first frame has no earlier time to measure from, so it does not wait.
void DesktopHost::pace() {
    // Vsync paces the loop where the driver honours it; where it does not
    // (software drivers, virtual displays) wait out the rest of a refresh.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastFrameTicks_ != 0) {
        const double spent = static_cast<double>(now - lastFrameTicks_) / freq;
        const double left = frameSeconds_ - spent;
        // The delay is cut down to whole milliseconds. At 60 Hz with 10 ms spent, 6.67 ms are left
        // and the wait is 6 ms. After vsync almost nothing is left and no delay is added.
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    // Taken after the wait, so the next measurement covers only the work and any vsync wait of the
    // next frame.
    lastFrameTicks_ = SDL_GetPerformanceCounter();
}

}  // namespace bc

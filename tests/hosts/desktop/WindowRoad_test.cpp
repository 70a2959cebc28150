// The whole app in its window on a real X server (ctest starts a private
// Xvfb): the main road walked with the window's own events — clicks at the
// buttons' places, a photo dropped on the window — and what the window shows
// read back from the X server. Each picture is checked against what the app
// drew (or the movie it plays) and kept as a PNG.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/AppScenes.h"
#include "hosts/desktop/DesktopHost.h"
#include "tests/hosts/desktop/XWindowPixels.h"
#include "platform/adsandbox/TestAdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/image/Color32.h"
#include "platform/image/DecodedImage.h"
#include "platform/media/FfmpegMoviePlayer.h"
#include "platform/media/MoviePlayer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

// The app's own picture, as its renderer drew it.
Shot drawnByApp(Engine& engine) {
    const Screen& screen = engine.services().get<Screen>();
    std::vector<std::uint8_t> rgba;
    screen.readRgba(rgba);
    Shot shot;
    shot.width = screen.width();
    shot.height = screen.height();
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        shot.pixels.emplace_back(rgba[i], rgba[i + 1], rgba[i + 2], 255);
    return shot;
}

// The share of pixels that differ by more than `tolerance` in a channel.
double differing(const Shot& a, const Shot& b, int tolerance = 2) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1.0;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Color32 &p = a.pixels[i], &q = b.pixels[i];
        if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
            std::abs(p.b - q.b) > tolerance) {
            ++off;
        }
    }
    return static_cast<double>(off) / static_cast<double>(a.pixels.size());
}

void keep(const Shot& shot, const std::string& name) {
    const fs::path folder = BC_WINDOW_SHOTS_DIR;
    fs::create_directories(folder);
    std::vector<const Color32*> rows;
    for (int y = 0; y < shot.height; ++y) rows.push_back(&shot.at(0, y));
    std::string error;
    const std::vector<std::uint8_t> png =
        image_detail::encodePngRows(rows.data(), shot.width, shot.height, false, error);
    ASSERT_FALSE(png.empty()) << error;
    std::ofstream(folder / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class WindowRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (ctest runs this under Xvfb)";
        if (!fs::exists(photo())) GTEST_SKIP() << "no image corpus at " << BC_TESTDATA_DIR;
        dir_ = fs::temp_directory_path() /
               ("bc-window-road-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        DesktopHostOptions o;
        o.settings.persistentDataPath = (dir_ / "data").string();
        o.settings.assetsPath = BC_ASSETS_DIR;
        o.width = kWidth;
        o.height = kHeight;
        o.sound = false;
        o.registerScenes = registerAppScenes;
        o.startScene = "0_Inicio";
        host_ = std::make_unique<DesktopHost>(std::move(o));
        ASSERT_TRUE(host_->ok()) << host_->error();
    }
    void TearDown() override {
        host_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    Engine& engine() { return host_->engine(); }
    static std::string photo() { return std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png"; }

    // Frames, in real time, until `done` holds; false after `seconds`.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!host_->frame()) return false;
            if (done()) return true;
        }
        return false;
    }
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }

    // An active object of that name with a button one can press now.
    Button* pressable(const std::string& name) {
        GameObject* o = engine().find(name);
        if (!o || !o->activeInHierarchy()) return nullptr;
        Button* b = o->getComponent<Button>();
        return b && b->interactable() ? b : nullptr;
    }

    // A left click at a screen point (pixels, origin bottom-left), as the
    // window receives it.
    void clickAt(Vector2 screen) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(screen.x);
        e.motion.y = kHeight - 1 - static_cast<int>(screen.y);
        push(e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(screen.x);
        e.button.y = kHeight - 1 - static_cast<int>(screen.y);
        e.button.clicks = 1;
        push(e);
        ASSERT_TRUE(host_->frame());
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
        ASSERT_TRUE(host_->frame());
    }

    // Waits for the button, then clicks its middle.
    void click(const std::string& name, double within = 10) {
        ASSERT_TRUE(runUntil([&] { return pressable(name) != nullptr; }, within))
            << name << " never became pressable";
        const RectTransform::Corners c =
            engine().find(name)->getComponent<RectTransform>()->getScreenCorners();
        clickAt(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    }

    // What the window shows now, once the app's picture is up on it.
    Shot shown() {
        host_->frame();
        return readWindowPixels(host_->window());
    }

    // The splash menu up, past the first seconds in which its buttons are locked.
    void waitForTheSplashMenu() {
        ASSERT_TRUE(runUntil([&] { return engine().find("BotonEmpezar") != nullptr; }, 20));
        runFor(2.5);
        ASSERT_TRUE(runUntil([&] { return pressable("BotonEmpezar") != nullptr; }, 5));
    }

    // What the window shows once it has caught up with the app's picture (a
    // window uncovered a moment ago is drawn again at its next exposure), or
    // after `seconds` whatever it shows.
    Shot settled(double seconds = 3) {
        Shot shot;
        runUntil(
            [&] {
                shot = readWindowPixels(host_->window());
                return differing(shot, drawnByApp(engine())) < 0.001;
            },
            seconds);
        return shot;
    }

    TestAdOverlay* fullScreenAd() {
        for (TestAdOverlay* o : engine().findObjectsOfType<TestAdOverlay>()) {
            if (o->fullScreen()) return o;
        }
        return nullptr;
    }

    fs::path dir_;
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(WindowRoad, TheMainRoadAsTheWindowShowsIt) {
    waitForTheSplashMenu();
    Shot splash = settled();
    ASSERT_EQ(splash.width, kWidth) << "the window could not be read from the X server";
    EXPECT_LT(differing(splash, drawnByApp(engine())), 0.001)
        << "the window shows the app's picture";
    keep(splash, "window-splash");

    // Start: the photo screen, and the first interstitial of the run over it.
    click("BotonEmpezar");
    ASSERT_TRUE(runUntil([&] { return fullScreenAd() != nullptr; }, 15))
        << "no test interstitial came up after start";
    runFor(0.3);
    Shot ad = settled();
    EXPECT_LT(differing(ad, drawnByApp(engine())), 0.001);
    EXPECT_GT(differing(ad, splash), 0.5);
    keep(ad, "window-interstitial");
    // The ad takes the clicks on it: one where the home button lies below
    // reaches no button of the app.
    ASSERT_NE(pressable("BotonInicio"), nullptr);
    const RectTransform::Corners home =
        engine().find("BotonInicio")->getComponent<RectTransform>()->getScreenCorners();
    clickAt(Vector2((home[0].x + home[2].x) / 2, (home[0].y + home[2].y) / 2));
    runFor(0.3);
    EXPECT_EQ(engine().activeSceneName(), "0_PonerCaras");
    ASSERT_NE(fullScreenAd(), nullptr);
    TestAdOverlay* overlay = fullScreenAd();
    const Rect close = overlay->closeButton();
    runUntil([&] { return overlay->countdownLeft() <= 0; }, 10);
    clickAt(Vector2(close.x + close.width / 2, close.y + close.height / 2));
    ASSERT_TRUE(runUntil([&] { return fullScreenAd() == nullptr; }, 5))
        << "a click on its close button closes the test ad";

    // A photo dropped on the window, then the gallery button: it shows, framed.
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup(photo().c_str());
    push(drop);
    click("BotonGaleria");
    ASSERT_TRUE(runUntil(
        [&] {
            GameObject* vista = engine().find("FotoVista");
            return vista && vista->activeInHierarchy();
        },
        10));
    runFor(1.5);  // the automatic framing answers from its thread
    Shot photoScreen = settled();
    EXPECT_LT(differing(photoScreen, drawnByApp(engine())), 0.001);
    keep(photoScreen, "window-photo-dropped");

    // Capture, next, a dance: the stage with the face on every dancer.
    click("BotonCapturar");
    click("BotonSiguiente");
    click("BotonBaile3", 15);
    runFor(6);
    Shot dance = settled();
    EXPECT_LT(differing(dance, drawnByApp(engine())), 0.001);
    keep(dance, "window-dance");

    // The dance ends in its result panel; "watch again" plays the video full screen.
    click("BotonVerVideo", 40);
    auto& player = engine().services().get<MoviePlayer>();
    ASSERT_TRUE(player.isOpen());
    runFor(2);
    Shot movie = shown();
    EXPECT_GT(differing(movie, drawnByApp(engine())), 0.3) << "the movie covers the app";
    // The movie fills the window as large as it fits (the video is half the
    // screen's size, so twice its size here), each pixel its picture's nearest.
    auto* ffmpeg = dynamic_cast<FfmpegMoviePlayer*>(&player);
    ASSERT_NE(ffmpeg, nullptr);
    const auto picture = ffmpeg->picture();
    ASSERT_TRUE(picture && picture->rgba);
    ASSERT_EQ(picture->width * 2, kWidth);
    ASSERT_EQ(picture->height * 2, kHeight);
    Shot decoded;
    decoded.width = kWidth;
    decoded.height = kHeight;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* row = picture->rgba + static_cast<std::ptrdiff_t>(y / 2) * picture->stride;
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = row + 4 * (x / 2);
            decoded.pixels.emplace_back(p[0], p[1], p[2], 255);
        }
    }
    EXPECT_LT(differing(movie, decoded), 0.01) << "the window shows the movie's picture";
    keep(movie, "window-replay");
    // A click closes it and the app's picture comes back.
    clickAt(Vector2(kWidth / 2, kHeight / 2));
    EXPECT_FALSE(player.isOpen());
    EXPECT_LT(differing(settled(), drawnByApp(engine())), 0.001) << "the app's picture is back";
}

TEST_F(WindowRoad, AHouseInterstitialShowsInItsWebViewOverTheWindow) {
    // More apps asks the house network first: its page opens in a web view,
    // a window of its own over the app's below the close button's strip.
    waitForTheSplashMenu();
    click("BotonMasApps");
    ASSERT_TRUE(runUntil([&] { return engine().log().contains("CallFromJS[ua="); }, 20))
        << "the house page never loaded";
    ASSERT_NE(pressable("BotonCerrarInterstitial"), nullptr);
    runFor(0.5);
    Shot house = shown();
    ASSERT_EQ(house.width, kWidth);
    const Shot app = drawnByApp(engine());
    auto band = [](const Shot& s, int from, int to) {
        Shot b;
        b.width = s.width;
        b.height = to - from;
        b.pixels.assign(s.pixels.begin() + static_cast<std::ptrdiff_t>(from) * s.width,
                        s.pixels.begin() + static_cast<std::ptrdiff_t>(to) * s.width);
        return b;
    };
    EXPECT_LT(differing(band(house, 0, 40), band(app, 0, 40)), 0.01) << "the app's strip on top";
    EXPECT_GT(differing(band(house, 200, 800), band(app, 200, 800)), 0.5)
        << "the page covers the app below it";
    keep(house, "window-house-interstitial");

    click("BotonCerrarInterstitial");
    ASSERT_TRUE(runUntil([&] { return engine().log().contains("InterstitialCerrado Nuestra"); }, 5));
    runFor(0.5);
    // The page's window covered nine tenths of the app's: gone, the window
    // shows the app's picture again (a stray small difference, seen twice
    // under a heavily loaded machine, is kept as pictures to look at).
    const Shot after = settled();
    const double off = differing(after, drawnByApp(engine()));
    EXPECT_LT(off, 0.1) << "the page's window is gone";
    if (off >= 0.001) {
        keep(after, "failed-window-after-house-ad");
        keep(drawnByApp(engine()), "failed-app-after-house-ad");
    }
}

}  // namespace
}  // namespace bc

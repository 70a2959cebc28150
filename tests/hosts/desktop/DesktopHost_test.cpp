/*
 * Drives a DesktopHost through whole runs, from options to shutdown, with SDL events queued by
 * hand in place of a user. A test fills its options, usually through options(), pushes events, and
 * calls frame() so that the host takes them from SDL's queue and passes them to the scene. Watcher
 * notes what reached the scene in a Seen that the test owns, while presents() tells whether the
 * window was given a picture. The order matters: environment variables are set before the host is
 * built, and Seen is declared before the host because the scene writes to it during shutdown.
 */
#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/VideoRecorder.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/system/Clipboard.h"

namespace bc {
namespace {

// What the scene saw, kept outside it so it outlives the host.
struct Seen {
    int clicks = 0;
    Vector2 clickAt;
    bool keyEscape = false;
    int screenWidth = 0;
    // Stays false if onDestroy never runs, so the check after shutdown also proves that the scene
    // was torn down.
    bool servicesAtDestroy = false;
};

struct Watcher : Component {
    Seen* seen = nullptr;
    void update() override {
        auto& input = engine().services().get<Input>();
        if (input.getMouseButtonDown(0)) {
            ++seen->clicks;
            seen->clickAt = input.mousePosition();
        }
        if (input.getKeyDown(Key::Escape)) seen->keyEscape = true;
        // Written on each update, so a value still at 0 means that no update ever ran; the
        // no-display test relies on this.
        seen->screenWidth = engine().services().get<Screen>().width();
    }
    void onDestroy() override {
        auto& s = engine().services();
        seen->servicesAtDestroy = s.find<PreferenceStore>() && s.find<Screen>() &&
                                  s.find<VideoRecorderFactory>() && s.find<Clipboard>();
        // This write happens during teardown, so prefs.db can hold it after the host is gone only
        // if the store still works at that point.
        s.get<PreferenceStore>().setInt("closed", 1);
        s.get<PreferenceStore>().flush();
    }
};

// SDL copies the event into its queue, so callers may change and push the same struct again.
// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error. A failed ASSERT leaves this helper, not the calling test.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's display-less drivers: a window and sound card that exist only in memory.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running at the same time out of each other's
        // folders; tests within one process reuse the path after TearDown has emptied it.
        dir_ = std::filesystem::temp_directory_path() /
               ("bc-desktop-host-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    DesktopHostOptions options(Seen& seen) {
        DesktopHostOptions o;
        o.settings.persistentDataPath = (dir_ / "data").string();
        o.width = 200;
        o.height = 300;
        // Both lambdas hold a reference to seen, and Watcher keeps its address, so seen must
        // outlive the host built from these options.
        o.registerScenes = [&seen](Engine& e) {
            e.registerScene("watch", [&seen](Engine& e) {
                e.createObject("watcher").addComponent<Watcher>().seen = &seen;
            });
        };
        o.startScene = "watch";
        return o;
    }

    std::filesystem::path dir_;
};

TEST_F(DesktopHostTest, RunsTheSceneOnRealServicesWithWindowInputUntilQuit) {
    Seen seen;
    {
        // The inner scope destroys the host before the last two checks, which look at what its
        // shutdown left behind.
        DesktopHost host(options(seen));
        ASSERT_TRUE(host.ok()) << host.error();
        EXPECT_EQ(host.dataFolder(), (dir_ / "data").string());
        // No server address set: the sandbox one on loopback.
        EXPECT_EQ(host.adServerBaseUrl().rfind("http://127.0.0.1:", 0), 0u);
        ASSERT_TRUE(host.frame());
        EXPECT_EQ(seen.screenWidth, 200);

        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 20;
        // SDL counts y down from the top and the app counts it up from the bottom: in a window 300
        // high, y 0 becomes 300 - 1 - 0 = 299.
        click.button.y = 0;
        push(click);
        click.type = SDL_MOUSEBUTTONUP;
        push(click);
        SDL_Event esc{};
        esc.type = SDL_KEYDOWN;
        esc.key.keysym.sym = SDLK_ESCAPE;
        push(esc);
        // Press, release and key are all queued before this frame. The second frame shows that one
        // press is not counted again: clicks must still be 1.
        ASSERT_TRUE(host.frame());
        ASSERT_TRUE(host.frame());
        EXPECT_EQ(seen.clicks, 1);
        EXPECT_FLOAT_EQ(seen.clickAt.x, 20);
        EXPECT_FLOAT_EQ(seen.clickAt.y, 299);  // the top row, counted from the bottom
        EXPECT_TRUE(seen.keyEscape);

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        EXPECT_FALSE(host.frame());
        EXPECT_EQ(host.run(), 0);  // a quit asked for stays asked for
    }
    // The scene went before the services it uses; its last write is on disk.
    EXPECT_TRUE(seen.servicesAtDestroy);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "prefs.db"));
}

TEST_F(DesktopHostTest, TheWindowHasItsTitleAndItsIconFromTheAssets) {
    Seen seen;
    DesktopHostOptions o = options(seen);
    o.sound = false;
    o.title = "Baila Caras";
    o.icon = "ui/icono_app";
    o.settings.assetsPath = BC_ASSETS_DIR;
    // The window opens before the engine and its log: its lines go to the one before.
    Log& early = Log::current();
    // Marks where the log ends now, so that the later search skips lines left by earlier tests in
    // this process.
    const std::size_t from = early.size();
    DesktopHost host(o);
    ASSERT_TRUE(host.ok()) << host.error();
    // SDL numbers windows from 1 for the whole process; this host's is the one alive.
    SDL_Window* window = nullptr;
    // SDL returns null for the ids of destroyed windows, so the loop passes over those of earlier
    // tests and stops at the first live one.
    for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Baila Caras");
    EXPECT_FALSE(early.contains("icono_app", from)) << "the icon loads";
}

TEST_F(DesktopHostTest, MaxFramesEndsTheRunAndAnUnknownStartSceneIsAnError) {
    Seen seen;
    DesktopHostOptions o = options(seen);
    o.maxFrames = 3;
    o.sound = false;
    {
        DesktopHost host(o);
        ASSERT_TRUE(host.ok()) << host.error();
        EXPECT_EQ(host.run(), 0);
        EXPECT_EQ(host.engine().time().frameCount(), 3);
    }
    // The first host is already destroyed here, and the same options serve again with just the
    // scene name changed.
    o.startScene = "nowhere";
    DesktopHost host(o);
    EXPECT_FALSE(host.ok());
    EXPECT_NE(host.error().find("nowhere"), std::string::npos);
    EXPECT_EQ(host.run(), 1);
}

// Turns its camera's background blue at each click.
struct Painter : Component {
    void update() override {
        if (engine().services().get<Input>().getMouseButtonDown(0)) {
            gameObject().getComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
        }
    }
};

TEST_F(DesktopHostTest, TheWindowShowsAPictureOnlyWhenItChangedOrWasUncovered) {
    Seen seen;
    DesktopHostOptions o = options(seen);
    o.sound = false;
    o.registerScenes = [](Engine& e) {
        e.registerScene("paint", [](Engine& e) {
            GameObject& c = e.createObject("Main Camera");
            c.addComponent<Camera>().backgroundColor = Color(1, 0, 0, 1);
            c.addComponent<Painter>();
        });
    };
    o.startScene = "paint";
    DesktopHost host(o);
    ASSERT_TRUE(host.ok()) << host.error();
    // A failed ASSERT inside the lambda ends the lambda alone; the test goes on to its next check.
    auto frames = [&host](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(host.frame());
    };
    frames(2);
    // The baseline is taken after two frames, once the first picture has been shown; the later
    // counts are relative to it.
    const long shown = host.presents();
    EXPECT_GE(shown, 1);
    frames(5);
    EXPECT_EQ(host.presents(), shown) << "nothing changed: nothing shown again";

    // A click turns the picture blue; an uncovered window needs it again.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    long expected = shown;
    // The click changes the picture, so presents() goes to shown + 1. The exposure changes nothing
    // in the scene, so the step to shown + 2 can come from the uncovering alone.
    for (const SDL_Event& e : {click, exposed}) {
        push(e);
        frames(1);
        EXPECT_EQ(host.presents(), ++expected) << "shown again after event " << e.type;
        frames(3);
        EXPECT_EQ(host.presents(), expected) << "and then no more";
    }
    const FrameView f = host.engine().services().get<Screen>().frame();
    // The mask drops the alpha byte, leaving red, green, blue: the starting red would read
    // 0xFF0000 and the new blue reads 0x0000FF.
    EXPECT_EQ(f.argb[0] & 0xFFFFFF, 0x0000FFu) << "the new colour";
}

TEST_F(DesktopHostTest, WithNoDisplayItRefusesToStartAndSaysHowToRunHeadless) {
    struct Env {
        const char* name;
        const char* value;  // nullptr: unset
    };
    const std::vector<std::vector<Env>> cases = {
        {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
        // A display named that cannot be reached: SDL would fall back to drawing nowhere.
        {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", ":9999"}, {"WAYLAND_DISPLAY", nullptr}},
    };
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    // An empty optional means the variable was unset, which differs from set but empty; the loop
    // at the end restores either state.
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
    Seen seen;
    for (const auto& env : cases) {
        // Must come before the host is built, and replaces the dummy video driver that SetUp
        // chose, which would otherwise let the window open.
        for (const Env& e : env) e.value ? setenv(e.name, e.value, 1) : unsetenv(e.name);
        DesktopHostOptions o = options(seen);
        o.sound = false;
        DesktopHost host(o);
        EXPECT_FALSE(host.ok());
        EXPECT_NE(host.error().find("bailacaras flow"), std::string::npos) << host.error();
        EXPECT_EQ(host.run(), 1);
    }
    // The environment belongs to the whole process, so later tests would inherit these changes.
    // saved has the order of names, so one index serves both.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
    }
    EXPECT_EQ(seen.screenWidth, 0) << "no scene ran";
}

// A short real MP4 in `folder`: 64x64, ten frames at 30 per second.
std::string makeMovie(const std::filesystem::path& folder) {
    // Declared before the factory and the recorder so that it is destroyed after them.
    MainThreadQueue queue;
    RecorderSettings settings;
    settings.outputFolder = folder;
    settings.pacing = RecorderPacing::Simulated;
    FfmpegVideoRecorderFactory factory(queue, settings);
    auto recorder = factory.create(
        64, 64, 30, 48000, 2, [](const std::string&) {}, 500000, 1);
    std::vector<std::uint8_t> red(64 * 64 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    for (int f = 0; f < 10; ++f) {
        // Timestamps are in nanoseconds: frame 0 is at 0 and frame 9 at 299,999,997, just under
        // 0.3 seconds.
        recorder->commitFrame(red.data(), 64, 64, 64 * 4, std::int64_t{f} * 33'333'333);
    }
    // The order counts: dispose ends the recording, the wait lets the encoder finish, and draining
    // the queue runs the completion that keeps the file.
    recorder->dispose();
    dynamic_cast<FfmpegVideoRecorder&>(*recorder).waitUntilDone(std::chrono::seconds(20));
    // The recording is kept once its completion has run (before the recorder goes).
    queue.drain([](const std::function<void()>& fn) { fn(); });
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".mp4") return entry.path().string();
    }
    // An empty path tells the caller that no MP4 was left in the folder; the test asserts on it
    // before playing.
    return {};
}

TEST_F(DesktopHostTest, AMovieUpFrontClosesOnAClickTheAppNeverSees) {
    const std::string movie = makeMovie(dir_);
    ASSERT_FALSE(movie.empty());
    Seen seen;
    DesktopHostOptions o = options(seen);
    o.sound = false;
    DesktopHost host(o);
    ASSERT_TRUE(host.ok()) << host.error();
    auto& player = host.engine().services().get<MoviePlayer>();
    ASSERT_TRUE(player.play(movie));
    const long before = host.presents();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.frame());
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(host.presents(), before + 3) << "a movie is shown every frame";

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    push(click);
    click.type = SDL_MOUSEBUTTONUP;
    push(click);
    // Read after the events are queued but before a frame handles them, so the count covers just
    // the closing of the movie.
    const long withMovie = host.presents();
    ASSERT_TRUE(host.frame());
    ASSERT_TRUE(host.frame());
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(seen.clicks, 0);
    EXPECT_EQ(host.presents(), withMovie + 1) << "the app's picture comes back, once";

    // With the movie gone, clicks reach the app again.
    click.type = SDL_MOUSEBUTTONDOWN;
    push(click);
    ASSERT_TRUE(host.frame());
    // The total since the host started: the click that closed the movie added nothing, so this
    // press is the first one counted.
    EXPECT_EQ(seen.clicks, 1);
}

}  // namespace
}  // namespace bc

/*
 * Runs the headless host as a whole: with fakes on a simulated clock, with a preference database
 * on disk, with an ad server on loopback, and with scripted clicks on a rendered button. The tests
 * place small components or buttons in the engine, let the host run frames, and then read the
 * outcome through the host's accessors. Writer and Fetcher reach their services through the
 * engine, so the tests also cover how the host wires those up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "hosts/headless/HeadlessHost.h"
#include "platform/http/HttpClient.h"
#include "platform/prefs/MemoryPreferenceStore.h"

namespace bc {
namespace {

struct Writer : Component {
    void start() override {
        auto& prefs = engine().services().get<PreferenceStore>();
        prefs.setInt("baile", 3);
        prefs.flush();
    }
};

TEST(HeadlessHost, RunsScenesOnTheSimulatedClockWithFakes) {
    HeadlessHost host;
    host.registerScene("menu", [](Engine& e) { e.createObject("writer").addComponent<Writer>(); });
    ASSERT_TRUE(host.loadScene("menu"));
    double wallBefore = host.wallClock().nowSeconds();
    host.runFor(2.0);
    // Two simulated seconds at 30 frames per second are 60 frames; loading the scene adds none to
    // the count.
    EXPECT_EQ(host.engine().time().frameCount(), 60);
    EXPECT_NEAR(host.wallClock().nowSeconds() - wallBefore, 2.0, 1e-4);
    EXPECT_EQ(host.prefs().getInt("baile", 0), 3);
    ASSERT_NE(host.memoryPrefs(), nullptr);
    // Looks at the flushed value separately from the current one, which is why Writer calls
    // flush().
    EXPECT_EQ(host.memoryPrefs()->flushedInt("baile"), 3);
    EXPECT_NE(host.find("writer"), nullptr);
    // Ten more frames take a third of a second, well within the limit of 1.0.
    EXPECT_TRUE(host.runUntil([&] { return host.engine().time().frameCount() == 70; }, 1.0));
}

TEST(HeadlessHost, RealPreferenceDatabaseSurvivesARestart) {
    // The process id keeps test programs running at the same time out of each other's database.
    auto dir = std::filesystem::temp_directory_path() / ("bc-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    HeadlessOptions options;
    options.preferenceDatabase = (dir / "prefs.db").string();
    options.dataFolder = dir.string();
    {
        // The inner scope destroys this host before the next one opens the same database, which is
        // what makes it a restart.
        HeadlessHost host(options);
        host.prefs().setString("borrarRuta", "/tmp/v.mp4");
        host.prefs().flush();
        // Set after the flush, so the next host must not see it.
        host.prefs().setString("borrarRuta", "not flushed");
    }
    {
        HeadlessHost host(options);
        EXPECT_EQ(host.prefs().getString("borrarRuta", "0"), "/tmp/v.mp4");
        EXPECT_EQ(host.memoryPrefs(), nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bc

namespace bc {
namespace {

// A status of 0 means no answer yet. Status and body are set without a suspension between them, so
// a test that sees a status between frames can also read the body.
struct Fetcher : Component {
    std::string body;
    long status = 0;
    void start() override { startRoutine(fetch()); }
    Routine fetch() {
        auto& settings = engine().services().get<Settings>();
        auto request =
            engine().services().get<HttpClient>().get(settings.adServerBaseUrl + "get_app_cliente");
        co_await waitDone(request);
        status = request->status();
        body = request->text();
    }
};

TEST(HeadlessHost, SandboxAdServerAnswersOverRealHttpOnLoopback) {
    HeadlessOptions options;
    options.sandboxAdServer = true;
    HeadlessHost host(options);
    ASSERT_NE(host.adServer(), nullptr);
    EXPECT_EQ(host.fakeHttp(), nullptr);
    EXPECT_EQ(host.settings().adServerBaseUrl.rfind("http://127.0.0.1:", 0), 0u);
    auto& fetcher = host.engine().createObject("fetcher").addComponent<Fetcher>();
    // The answer arrives over a real socket after an unknown number of frames, so the test waits
    // for a condition, with a limit.
    EXPECT_TRUE(host.runUntil([&] { return fetcher.status != 0; }, 10.0));
    EXPECT_EQ(fetcher.status, 200);
    ASSERT_GE(fetcher.body.size(), 2u);
    EXPECT_EQ(fetcher.body.front(), '[');
    EXPECT_NE(fetcher.body.find("ubicaciones"), std::string::npos);
}

}  // namespace
}  // namespace bc

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedClicks.h"

namespace bc {
namespace {

TEST(HeadlessHost, RendersAndDeliversScriptedClicksToButtons) {
    HeadlessHost host;
    int clicks = 0;
    host.registerScene("menu", [&](Engine& e) {
        GameObject& canvas = createUiObject(e, "Canvas");
        canvas.addComponent<Canvas>();
        GameObject& start = createUiObject(e, "Start", &canvas);
        // No position is set: the button stays in the middle, where the pixel is sampled below.
        start.getComponent<RectTransform>()->setSizeDelta({200, 80});
        start.addComponent<Image>().color = Color(1, 0, 0, 1);
        start.addComponent<Button>().onClick.add([&] { ++clicks; });
    });
    host.loadScene("menu");
    host.runFrames(1);
    EXPECT_EQ(host.screen().width(), 540);
    std::vector<std::uint8_t> rgba;
    host.screen().readRgba(rgba);
    // Offset of the red byte at row 480, column 270, with 540 pixels per row and four bytes per
    // pixel.
    const std::size_t centre = (480u * 540u + 270u) * 4u;
    EXPECT_GT(rgba[centre], 200) << "the red button is drawn in the middle of the screen";
    ASSERT_TRUE(clickObject(host.engine(), host.scriptedInput(), "Start"));
    // The click is handled while frames run. The count must then be exactly 1, so a click
    // delivered twice would fail as well.
    host.runFrames(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bc

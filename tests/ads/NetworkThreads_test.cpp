// SDK callbacks fired from the three networks' own threads at random moments
// while scenes load and the app asks for ads: the controllers and the
// mediation controller see them only on the main thread. Run under
// ThreadSanitizer in CI, where any access from an SDK thread to app state is
// a reported race.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "tests/ads/NetworksWorld.h"

namespace bc::test {
namespace {

TEST(NetworkThreads, CallbacksFromSdkThreadsReachTheAppOnlyOnTheMainThread) {
    NetworksWorld w(SandboxTiming::Realtime);
    // Short real-time latencies, different per network, half the loads filling.
    NetworksWorld::script(w.admob(), "latency=0.003 fill=0.5 close=0.02 countdown=0.01");
    NetworksWorld::script(w.facebook(), "latency=0.005 fill=0.5 close=0.03 countdown=0.01");
    NetworksWorld::script(w.ludora(), "latency=0.007 fill=0.5 close=0.01 countdown=0.01");
    const std::string pace = ",\"ignorarTiempos\":true";
    w.replyConfig(configJson({
        placement("Banner-1", "banner", {"Admob", "Facebook", "Ludora", "Nuestra"}),
        placement("Inter-1", "interstitial", {"Ludora", "Admob", "Facebook", "Nuestra"}, pace),
        placement("Inter-2", "interstitial", {"Facebook", "Admob", "Nuestra"}, pace),
        placement("Incentivado-1", "incentivado", {"Admob", "Facebook", "Nuestra"}),
    }));
    w.build([](PubliController& p) {
        p.escenasConBanners = "A,B";
        p.escenasSinInters = "";
    });
    w.engine.registerScene("A", [](Engine& e) { e.createObject("a"); });
    w.engine.registerScene("B", [](Engine& e) { e.createObject("b"); });
    w.startUp();
    ASSERT_TRUE(w.configured());

    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    int events = 0;
    auto seen = [&] {
        if (std::this_thread::get_id() != main) ++offMain;
        ++events;
    };
    w.publi->OnInterstitialOpened.add(
        [&](PubliController&, const InterstitialEventArgs&) { seen(); });
    w.publi->OnInterstitialClosed.add(
        [&](PubliController&, const InterstitialEventArgs&) { seen(); });
    w.publi->OnIncentivadoCargado.add(
        [&](PubliController&, const IncentivadoEventArgs&) { seen(); });
    w.publi->DarRecompensaIncentivado.add(
        [&](PubliController&, const IncentivadoEventArgs&) { seen(); });

    std::mt19937 random(20270103);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < 600 && std::chrono::steady_clock::now() < deadline; ++frame) {
        switch (random() % 8) {
            case 0:
                w.engine.loadScene(frame % 2 ? "A" : "B");
                break;
            case 1:
                w.publi->cargarBanner(0);
                break;
            case 2:
                PubliController::cargarInter(static_cast<int>(random() % 2));
                break;
            case 3:
                w.publi->cargarIncentivado();
                break;
            case 4:
                w.publi->mostrarIncentivado(0);
                break;
            case 5:
                w.publi->OcultarBanners();
                break;
            default:
                break;
        }
        w.engine.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
    }
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_GT(events, 0);
    EXPECT_GT(w.admob().calls().size(), 10u);
    EXPECT_GT(w.facebook().calls().size(), 10u);
    EXPECT_GT(w.ludora().calls().size(), 10u);
}

}  // namespace
}  // namespace bc::test

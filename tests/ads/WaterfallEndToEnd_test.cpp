// The whole mediation end to end: the sandbox ad server's configuration over
// loopback, the three network controllers on the sandbox SDKs (their own SDK
// threads, stepped with the frames), scripted fills, and the banner and
// interstitial requests that scene loads make, with their pacing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/PubliController.h"
#include "ads/construirControladoresRed.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/adsandbox/TestAdOverlay.h"

namespace bc::test {
namespace {

void script(AdSandbox& sandbox, std::string_view text) {
    SandboxScript s = sandbox.script();
    ASSERT_TRUE(applyScriptText(s, text).empty()) << text;
    sandbox.setScript(s);
}

int banners(AdSandbox& sandbox) {
    TestAdOverlay* o = sandbox.overlayIfAny();
    return o ? o->bannersShown() : 0;
}

// The lines of the log that tell the waterfalls' story, from `from` on.
std::vector<std::string> story(const Log& log, std::size_t from) {
    const std::pair<const char*, const char*> keep[] = {
        {"== ", ""},
        {"aaa11: Cargando Inter ", "inter request "},
        {"aaa11: Lanzando Banner ", "banner asks "},
        {"aaa11: Lanzando Inter ", "inter asks "},
        {"aaa PubliController-330: InterstitialOpened ", "opened "},
        {"aaa PubliController-340: InterstitialCerrado ", "closed "},
        {"La cascada ha terminado", "waterfall used up"},
        {"aaa PubliController-123: No hay ningún manejador de red para ", "no controller for "},
    };
    std::vector<std::string> out;
    const auto& lines = log.lines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        for (const auto& [prefix, shown] : keep) {
            if (lines[i].text.rfind(prefix, 0) == 0) {
                out.push_back(*shown ? shown + lines[i].text.substr(std::string(prefix).size())
                                     : lines[i].text);
            }
        }
    }
    return out;
}

TEST(WaterfallEndToEnd, TheServersConfigurationScriptedFillsAndPacingAcrossSceneLoads) {
    HeadlessOptions options;
    options.render = false;
    options.sandboxAdServer = true;
    options.adSdkTiming = SandboxTiming::Stepped;
    HeadlessHost host(options);
    AdSdks& sdks = host.adSdks();
    // AdMob's first banner fails and it never fills an interstitial; Ludora's
    // interstitials close after 2 seconds.
    script(sdks.admobSandbox(), "banner.error=2 interstitial.fill=0 latency=0.3");
    script(sdks.vendorAdsSandbox(), "interstitial.close=2");

    host.registerScene("Inicio", [](Engine& e) {
        PubliController& p = e.createObject("PubliController").addComponent<PubliController>();
        p.ordenPorDefectoBanners = {"Admob-Facebook-Nuestra"};
        p.ordenPorDefectoInters = {"Admob-Ludora-Facebook-Nuestra", "Nuestra-Admob"};
        p.ordenPorDefectoIncentivados = {"Admob-Facebook-Ludora-Nuestra"};
        p.escenasConBanners = "Menu,Elegir";
        p.escenasSinInters = "Inicio,Menu,Fotos";
        construirControladoresRed(e, p);
    });
    for (const char* name : {"Menu", "Elegir", "Fotos"})
        host.registerScene(name, [name](Engine& e) { e.createObject(name); });
    ASSERT_TRUE(host.loadScene("Inicio"));
    ASSERT_TRUE(host.runUntil([] { return PubliController::manejadoresRedes.has_value(); }, 10));
    host.runFor(1);  // the first interstitials load

    const std::size_t from = host.log().lines().size();
    auto visit = [&](const char* scene, double seconds) {
        host.log().info(std::string("== ") + scene);
        host.engine().loadScene(scene);
        host.runFor(seconds);
        host.log().info("== banners on screen: Admob " +
                        std::to_string(banners(sdks.admobSandbox())) + ", Facebook " +
                        std::to_string(banners(sdks.audienceNetworkSandbox())) + ", Ludora " +
                        std::to_string(banners(sdks.vendorAdsSandbox())));
    };
    visit("Menu", 1);
    script(sdks.admobSandbox(), "banner.error=0");
    visit("Elegir", 3);
    visit("Fotos", 1);
    // The per-showing gaps are 30, 45, 60: the first request passes (the clock
    // starts at 0) and steps to 45 s, the next passing one to 60 s.
    visit("Elegir", 3);  // 7 s after the first passing interstitial
    host.runFor(46);
    visit("Elegir", 3);  // past 45 s
    visit("Elegir", 1);  // within the next 60 s

    EXPECT_THAT(story(host.log(), from),
                ::testing::ElementsAreArray({
                    "== Menu",
                    "banner asks Admob",
                    "banner asks Facebook",  // AdMob's error moved the waterfall on
                    "== banners on screen: Admob 0, Facebook 1, Ludora 0",
                    "== Elegir",
                    "banner asks Admob",
                    "inter request 0",
                    "inter asks Admob",
                    "inter asks Ludora",  // AdMob had no fill
                    "opened Ludora",      // before it shows
                    "opened Ludora",      // the SDK's start
                    "closed Ludora",
                    "== banners on screen: Admob 1, Facebook 0, Ludora 0",
                    "== Fotos",
                    "== banners on screen: Admob 0, Facebook 0, Ludora 0",
                    "== Elegir",
                    "banner asks Admob",
                    "inter request 0",  // refused by pacing: no network asked
                    "== banners on screen: Admob 1, Facebook 0, Ludora 0",
                    "== Elegir",
                    "banner asks Admob",
                    "inter request 0",
                    "inter asks Admob",
                    "inter asks Ludora",
                    "opened Ludora",
                    "opened Ludora",
                    "closed Ludora",
                    "== banners on screen: Admob 1, Facebook 0, Ludora 0",
                    "== Elegir",
                    "banner asks Admob",
                    "inter request 0",  // refused again
                    "== banners on screen: Admob 1, Facebook 0, Ludora 0",
                }));
}

}  // namespace
}  // namespace bc::test

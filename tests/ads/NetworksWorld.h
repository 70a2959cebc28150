#pragma once
// The ads world with the three real network controllers on the fake SDKs:
// the start-up builder's objects in a scene, with a scripted "Nuestra" in the
// house ads' place so a waterfall that reaches the house ads can be seen.
//
//   NetworksWorld w;
//   w.replyConfig(configJson({placement("Inter-1", "interstitial", {"Admob", "Nuestra"})}));
//   w.build();
//   w.startUp();
//   w.admob().setScript(...);

#include <memory>

#include "ads/QorAdmobController.h"
#include "ads/QorFacebookController.h"
#include "ads/QorLudoraAdsController.h"
#include "ads/construirControladoresRed.h"
#include "platform/adsandbox/TestAdOverlay.h"
#include "platform/adsdks/AdSdks.h"
#include "tests/ads/AdsWorld.h"

namespace bc::test {

struct NetworksWorld : AdsWorld {
    // Inline: the fakes; Stepped or Realtime: the sandboxes on their SDK threads.
    explicit NetworksWorld(SandboxTiming timing = SandboxTiming::Inline)
        : sdks(timing == SandboxTiming::Inline ? installFakeAdSdks(engine, settings)
                                               : installSandboxAdSdks(engine, settings, timing)) {}

    std::unique_ptr<AdSdks> sdks;
    ScriptedNetworkController* nuestra = nullptr;

    ~NetworksWorld() {
        engine.destroyAllObjects();
        sdks.reset();
    }

    // Loads a scene holding the mediation controller, the builder's controllers
    // and the scripted house ads; `configure` sets the mediation controller.
    void build(const std::function<void(PubliController&)>& configure = {},
               const std::string& scene = "Main") {
        engine.registerScene(scene, [this, configure](Engine& e) {
            PubliController& p = e.createObject("Publi").addComponent<PubliController>();
            p.ordenPorDefectoBanners = {"Admob-Nuestra", "Admob-Nuestra"};
            p.ordenPorDefectoInters = {"Admob-Nuestra", "Admob-Nuestra"};
            construirControladoresRed(e, p);
            GameObject& casa = e.createObject("Nuestra");
            nuestra = &casa.addComponent<ScriptedNetworkController>("Nuestra", calls);
            nuestra->banner.otherwise = nuestra->inter.otherwise = nuestra->incentivado.otherwise =
                true;
            p.controladoresRedes[3] = casa.handle();
            if (configure) configure(p);
            if (!publi) publi = &p;
        });
        engine.loadSceneNow(scene);
    }

    // "opened Admob", "closed Ludora" ... as the mediation controller raises them.
    void recordInterstitialEvents() {
        auto events = events_;
        publi->OnInterstitialOpened.add([events](PubliController&, const InterstitialEventArgs& a) {
            events->push_back("opened " + a.Red);
        });
        publi->OnInterstitialClosed.add([events](PubliController&, const InterstitialEventArgs& a) {
            events->push_back("closed " + a.Red);
        });
    }
    const std::vector<std::string>& events() const { return *events_; }

    // Frames for `seconds` of simulated time (1/30 s each).
    void run(double seconds) { frames(static_cast<int>(seconds * 30 + 0.5)); }

    AdSandbox& admob() { return sdks->admobSandbox(); }
    AdSandbox& facebook() { return sdks->audienceNetworkSandbox(); }
    AdSandbox& ludora() { return sdks->vendorAdsSandbox(); }
    // Sets one network's script from its text form.
    static void script(AdSandbox& sandbox, std::string_view text) {
        SandboxScript s = sandbox.script();
        applyScriptText(s, text);
        sandbox.setScript(s);
    }

    QorAdmobController& admobController() {
        return *engine.find("QorAdmobController")->getComponent<QorAdmobController>();
    }
    QorFacebookController& facebookController() {
        return *engine.find("QorFacebookController")->getComponent<QorFacebookController>();
    }
    QorLudoraAdsController& ludoraController() {
        return *engine.find("QorLudoraAdsController")->getComponent<QorLudoraAdsController>();
    }

    // The SDK calls whose text contains `what`, in order.
    static std::vector<std::string> callsWith(const AdSandbox& sandbox, std::string_view what) {
        std::vector<std::string> out;
        for (const std::string& c : sandbox.calls())
            if (c.find(what) != std::string::npos) out.push_back(c);
        return out;
    }
    static int bannersOnScreen(AdSandbox& sandbox) {
        TestAdOverlay* o = sandbox.overlayIfAny();
        return o ? o->bannersShown() : 0;
    }
    std::shared_ptr<std::vector<std::string>> events_ =
        std::make_shared<std::vector<std::string>>();

    static bool fullScreenShown(AdSandbox& sandbox) {
        TestAdOverlay* o = sandbox.overlayIfAny();
        return o && o->fullScreen();
    }
};

}  // namespace bc::test

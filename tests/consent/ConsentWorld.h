#pragma once
// The consent part on the headless host with fakes: a start-up scene holding
// the mediation controller (its configuration answered from the sandbox
// server's data), one stand-in network controller per network, and the
// install analytics and the consent popup. The analytics server answers
// "recibido" unless a test says otherwise.
//
//   ConsentWorld w;
//   w.bridge().locale = {"IE", "en"};
//   w.build();
//   w.startUp();
//   EXPECT_TRUE(w.panelShown());

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ads/ConstruirPubli.h"
#include "ads/PubliController.h"
#include "consent/ConstruirConsentimiento.h"
#include "consent/QorAnaliticaController.h"
#include "consent/QorGDPRPopup.h"
#include "tests/consent/StandInNetwork.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/android/FakeAndroidBridge.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/social/FakeSocialSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bc::test {

// The networks stand in as flows' ad_networks do: named, with no ad to give.
using PoliticaRed = StandInNetwork;

struct Red {
    std::string key, nombre, link;
};

inline const std::vector<Red> kRedes = {
    {"Admob", "Google Admob", "https://policies.google.test/technologies/ads"},
    {"Facebook", "Facebook Audience Network", "https://facebook.test/ads/policies"},
    {"Ludora", "Ludora", "https://ludora.test/privacy"},
    {"Nuestra", "Zenkaro", "https://zenkaro.test/privacy"},
};

inline HeadlessOptions sinPantalla() {
    HeadlessOptions o;
    o.render = false;
    return o;
}

class ConsentWorld {
  public:
    static constexpr const char* kAnalytics = "https://analytics.test/analytic-recieve";

    explicit ConsentWorld(HeadlessOptions options = sinPantalla()) : host(options) {
        host.settings().adServerBaseUrl = "https://ads.test/";
        host.settings().analyticsServerBaseUrl = "https://analytics.test/";
        std::ifstream in(std::string(BC_SOURCE_DIR) +
                         "/servers/adserver/data/get_app_cliente.json");
        const std::string config((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        http().reply("https://ads.test/get_app_cliente", {.body = "[" + config + "]"});
        http().reply(kAnalytics, {.body = "recibido"});
    }
    ~ConsentWorld() {
        host.engine().destroyAllObjects();
        QorGDPRPopup::abrirPagina = nullptr;
        PubliController::inicializarPopup = nullptr;
        QorAnaliticaController::reiniciarEstadoDeClase();
    }

    FakeAndroidBridge& bridge() {
        return *dynamic_cast<FakeAndroidBridge*>(host.engine().services().find<AndroidBridge>());
    }
    FakeSocialSdk& social() {
        return *dynamic_cast<FakeSocialSdk*>(host.engine().services().find<SocialSdk>());
    }
    FakeHttpClient& http() { return *host.fakeHttp(); }
    MemoryPreferenceStore& prefs() { return *host.memoryPrefs(); }

    // Builds and loads the scene; `extra` adds objects after the consent part.
    void build(std::vector<Red> redes = kRedes, std::function<void(Engine&)> extra = {}) {
        host.registerScene("Inicio", [redes, extra](Engine& e) {
            PubliController& publi = construirPubli(e);
            for (const Red& r : redes) {
                GameObject& o = e.createObject(r.key);
                o.addComponent<PoliticaRed>(r.key, r.nombre, r.link);
                publi.controladoresRedes.push_back(o.handle());
            }
            construirConsentimiento(e);
            if (extra) extra(e);
        });
        host.loadScene("Inicio");
    }
    // Frames enough for every start, the configuration and the registration.
    void startUp() { host.runFor(0.5); }

    bool panelShown() const { return host.find("PanelGDPR") != nullptr; }
    std::string text(const std::string& object) {
        for (GameObject* o : host.engine().allObjects()) {
            if (o->name() == object) {
                if (Text* t = o->getComponentInChildren<Text>(true)) return t->text;
            }
        }
        return "<no " + object + ">";
    }
    GameObject* object(const std::string& name) {
        for (GameObject* o : host.engine().allObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    std::vector<std::string> registrations() {
        std::vector<std::string> out;
        for (const std::string& url : http().requestedUrls())
            if (url.rfind(kAnalytics, 0) == 0) out.push_back(url);
        return out;
    }

    HeadlessHost host;
};

}  // namespace bc::test

#pragma once
// The headless host at 1080 x 1920 with a scene holding the mediation
// controller and the house network's controller (built as the start-up scene
// builds it), scripted replies for the configuration and the catalogue, the
// fake web views, and every ad event recorded in order.
//
//   HouseAdsWorld w;
//   w.campaigns = R"([{"_id":"c1","id_app":7,"recursos":[...]}])";
//   w.startUp();
//   w.nuestra->mostrarInterstitial(0);

#include <stdexcept>
#include <string>
#include <vector>

#include "ads/PubliController.h"
#include "hosts/headless/HeadlessHost.h"
#include "houseads/ConstruirNuestra.h"
#include "houseads/QorNuestraController.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/system/FakeWallClock.h"
#include "platform/webview/FakeWebView.h"

namespace bc::test {

inline constexpr const char* kAds = "https://ads.test/";
inline constexpr const char* kPages = "https://pages.test/";

// One resource object of a catalogue.
inline std::string recurso(const std::string& id, const std::string& url, const std::string& tipo) {
    return R"({"id":")" + id + R"(","url":")" + url + R"(","tipo":")" + tipo +
           R"(","plataforma":"Android"})";
}

struct HouseAdsWorld {
    HeadlessHost host{{.screenWidth = 1080, .screenHeight = 1920, .render = false}};
    // The configuration object (wrapped as the server sends it) and the catalogue body.
    std::string config =
        R"({"tiempo_entre_inter":0,"tiempo_entre_inters":[0],"categories":["a","b"],)"
        R"("ubicaciones":[)"
        R"({"id_ubicacion":"App-Banner-1","nombre_ubicacion":"banner","orden_redes":["Nuestra"]},)"
        R"({"id_ubicacion":"App-Inter-1","nombre_ubicacion":"interstitial","orden_redes":["Nuestra","Otra"]},)"
        R"({"id_ubicacion":"App-Premio-1","nombre_ubicacion":"incentivado","orden_redes":["Nuestra","Otra"]}]})";
    std::string campaigns = "[]";
    FakeHttpReply campaignsReply;  // its body is `campaigns` unless set

    PubliController* publi = nullptr;
    QorNuestraController* nuestra = nullptr;
    std::vector<std::string> events;

    HouseAdsWorld() {
        host.settings().adServerBaseUrl = kAds;
        host.settings().houseAdPagesBaseUrl = kPages;
        host.settings().houseAdsPolicyBaseUrl = "https://zenkaro.test/";
        host.wallClock().set(1'800'000'000);
    }

    FakeWebViewFactory& views() { return *host.webViews(); }
    Engine& engine() { return host.engine(); }

    // Builds the scene and runs until the catalogue request has been answered.
    void startUp() {
        host.fakeHttp()->reply(std::string(kAds) + "get_app_cliente", {.body = "[" + config + "]"});
        FakeHttpReply r = campaignsReply;
        if (r.body.empty()) r.body = campaigns;
        host.fakeHttp()->reply(std::string(kAds) + "get_campanas_cliente", r);
        host.registerScene("Main", [this](Engine& e) {
            publi = &e.createObject("PubliController").addComponent<PubliController>();
            publi->ordenPorDefectoInters = {"Nuestra"};
            publi->escenasConBanners = "";
            publi->escenasSinInters = "Main,Otra";
            nuestra = &construirNuestra(e);
            publi->controladoresRedes.push_back(nuestra->gameObject().handle());
        });
        host.loadScene("Main");
        publi->OnInterstitialOpened.add([this](PubliController&, const InterstitialEventArgs& a) {
            events.push_back("abierto " + a.Red);
        });
        publi->OnInterstitialClosed.add([this](PubliController&, const InterstitialEventArgs& a) {
            events.push_back("cerrado " + a.Red);
        });
        publi->OnIncentivadoCargado.add([this](PubliController&, const IncentivadoEventArgs& a) {
            events.push_back("cargado " + a.Red);
        });
        publi->DarRecompensaIncentivado.add(
            [this](PubliController&, const IncentivadoEventArgs& a) {
                events.push_back("recompensa " + a.Red);
            });
        host.runFrames(6);
    }

    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    // The last view made, and the address it was asked to load.
    FakeWebViewState& lastView() {
        if (views().views().empty()) throw std::logic_error("no web view was made");
        return *views().views().back();
    }
    std::string lastLoad() {
        const auto& loads = lastView().loads;
        return loads.empty() ? std::string() : loads.back();
    }
    GameObject& child(int i) { return nuestra->gameObject().transform().child(i).gameObject(); }
    // Moves the wall clock by whole seconds and runs a frame.
    void seconds(int n) {
        host.wallClock().advance(n);
        host.runFrames(1);
    }
    void back() {
        host.scriptedInput().pressKey(Key::Escape);
        host.runFrames(2);
    }
};

}  // namespace bc::test

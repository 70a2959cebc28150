#pragma once
// A headless engine with the platform the ad code needs (scripted HTTP, a wall
// clock that moves only when told, an in-memory store, a fake locale) and a
// scene holding a PubliController and one scripted network controller per key.
//
//   AdsWorld w;
//   w.replyConfig(configJson({placement("Inter-1", "interstitial", {"Admob"})}));
//   w.build({"Admob", "Nuestra"});
//   w.startUp();                    // frames until the reply has been applied
//   PubliController::cargarInter(0);

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/PubliController.h"
#include "platform/engine/Engine.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/locale/FakeLocaleBridge.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/settings/Settings.h"
#include "platform/system/FakeWallClock.h"
#include "tests/ads/ScriptedNetworkController.h"

namespace bc::test {

inline std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// One placement object of the reply; `extra` adds members (",\"ignorarTiempos\":true").
inline std::string placement(const std::string& id, const std::string& tipo,
                             const std::vector<std::string>& orden, const std::string& extra = "") {
    std::string keys;
    for (const auto& k : orden) keys += (keys.empty() ? "" : ",") + quoted(k);
    return "{\"id_ubicacion\":" + quoted(id) + ",\"nombre_ubicacion\":" + quoted(tipo) +
           ",\"resolucion_ubicacion\":\"720x1080px\",\"orden_redes\":[" + keys +
           "],\"descripcion\":\"test\"" + extra + "}";
}

// A whole configuration object; `head` replaces the pacing and category members.
inline std::string configJson(const std::vector<std::string>& placements,
                              const std::string& head =
                                  "\"tiempo_entre_inter\":60,\"tiempo_entre_inters\":[0],"
                                  "\"categories\":[\"\"]") {
    std::string list;
    for (const auto& p : placements) list += (list.empty() ? "" : ",") + p;
    return "{\"id\":3,\"nombre\":\"Bailacaras\"," + head + ",\"ubicaciones\":[" + list + "]}";
}

// As the ad server sends it: one extra character at each end.
inline std::string wrapped(const std::string& object) {
    return "[" + object + "]";
}

struct AdsWorld {
    static constexpr const char* kBase = "https://ads.test/";

    // The services first: they outlive the engine, whose teardown still runs hooks.
    FakeWallClock clock{1'800'000'000};
    FakeHttpClient http;
    MemoryPreferenceStore prefs;
    FakeLocaleBridge locale;
    Settings settings;
    Engine engine;

    AdCalls calls = makeAdCalls();
    PubliController* publi = nullptr;
    std::map<std::string, ScriptedNetworkController*> redes;

    AdsWorld() {
        settings.adServerBaseUrl = kBase;
        Services& s = engine.services();
        s.set<WallClock>(&clock);
        s.set<HttpClient>(&http);
        s.set<PreferenceStore>(&prefs);
        s.set<LocaleBridge>(&locale);
        s.set<Settings>(&settings);
        engine.addHook(FramePhase::Input, [this] { http.poll(); });
        PubliController::inicializarPopup = [this] { calls->push_back("popup"); };
    }
    ~AdsWorld() { PubliController::inicializarPopup = nullptr; }

    void replyConfig(const std::string& object) { reply({.body = wrapped(object)}); }
    void reply(FakeHttpReply r) {
        http.reply(std::string(kBase) + "get_app_cliente", std::move(r));
    }

    // Registers and loads `scene`: the mediation controller on "Publi", then one
    // scripted controller per key on an object of that name, listed in that order.
    void build(const std::vector<std::string>& keys,
               const std::function<void(PubliController&)>& configure = {},
               const std::string& scene = "Main") {
        engine.registerScene(scene, [this, keys, configure](Engine& e) {
            GameObject& o = e.createObject("Publi");
            PubliController& p = o.addComponent<PubliController>();
            p.ordenPorDefectoInters = {"Admob-Nuestra", "Admob-Nuestra"};
            for (const auto& key : keys) {
                GameObject& n = e.createObject(key);
                redes[key] = &n.addComponent<ScriptedNetworkController>(key, calls);
                p.controladoresRedes.push_back(n.handle());
            }
            if (configure) configure(p);
            if (!publi) publi = &p;
        });
        engine.loadSceneNow(scene);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame();
    }
    // Frames enough for the controller to start, the request to end and the reply to apply.
    void startUp() { frames(3); }

    bool configured() const { return PubliController::manejadoresRedes.has_value(); }
    bool logged(const std::string& text) { return engine.log().contains(text); }
    std::size_t errorCount() {
        std::size_t n = 0;
        for (const auto& l : engine.log().lines()) n += l.level == LogLevel::Error ? 1 : 0;
        return n;
    }
    std::vector<std::string> takeCalls() {
        std::vector<std::string> out = std::move(*calls);
        calls->clear();
        return out;
    }
};

}  // namespace bc::test

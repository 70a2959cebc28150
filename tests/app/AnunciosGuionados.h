#pragma once
// The app's own mediation controller with scripted network controllers in its
// table, for tests of the screens' ad requests. The start-up scene is built as
// the app builds it, then one scripted controller per key takes the table, in
// that order; by default each shows every ad it is asked for.
//
//   AppRig rig;
//   AnunciosGuionados ads(rig);   // before the rig opens the start-up scene
//   rig.open(escenas::kInicio);

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ads/PubliController.h"
#include "app/AppScenes.h"
#include "common/SceneNames.h"
#include "tests/ads/ScriptedNetworkController.h"
#include "tests/app/AppTestSupport.h"

namespace bc::test {

// A scripted controller that also runs `alMostrarInter`, when set, as an
// interstitial is asked of it: a test looks at the screen at that moment.
class ControladorGuionado : public ScriptedNetworkController {
  public:
    using ScriptedNetworkController::ScriptedNetworkController;
    std::function<void()> alMostrarInter;
    void mostrarInterstitial(int indice) override {
        if (alMostrarInter) alMostrarInter();
        ScriptedNetworkController::mostrarInterstitial(indice);
    }
};

// The log lines containing `text`.
inline int lineas(AppRig& rig, std::string_view text) {
    int n = 0;
    for (const LogLine& l : rig.host.log().lines()) n += l.text.find(text) != std::string::npos;
    return n;
}

struct AnunciosGuionados {
    AdCalls calls = makeAdCalls();
    std::map<std::string, ControladorGuionado*> redes;

    explicit AnunciosGuionados(AppRig& rig,
                               std::vector<std::string> keys = {"Admob", "Ludora", "Facebook",
                                                                "Nuestra"}) {
        rig.engine().registerScene(std::string(escenas::kInicio), [this, keys](Engine& e) {
            construirInicio(e);
            auto* publi = e.find("PubliController")->getComponent<PubliController>();
            // The scripted controllers take the table in place of the app's own.
            publi->controladoresRedes.clear();
            for (const std::string& key : keys) {
                GameObject& o = e.createObject(key + "Controller");
                auto& c = o.addComponent<ControladorGuionado>(key, calls);
                c.banner.otherwise = c.inter.otherwise = true;
                redes[key] = &c;
                publi->controladoresRedes.push_back(o.handle());
            }
        });
    }

    // The calls recorded since the last take.
    std::vector<std::string> take() {
        std::vector<std::string> out = std::move(*calls);
        calls->clear();
        return out;
    }
    // The interstitial calls among those since the last take ("Admob shows inter 0").
    std::vector<std::string> inters() {
        std::vector<std::string> out;
        for (std::string& c : take())
            if (c.find(" inter ") != std::string::npos) out.push_back(std::move(c));
        return out;
    }
    // How many of `calls` equal `what`.
    static int count(const std::vector<std::string>& calls, const std::string& what) {
        int n = 0;
        for (const auto& c : calls) n += c == what ? 1 : 0;
        return n;
    }
};

}  // namespace bc::test
